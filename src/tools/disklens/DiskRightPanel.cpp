#include "tools/disklens/DiskRightPanel.h"

#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QPointer>
#include <QScrollArea>
#include <QTimer>
#include <QVariantAnimation>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Motion.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerWidgets.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/LiveItemPreviewView.h"

using namespace CleanerWidgets;
namespace I = InspectorRules;

// The two-tab switcher: a grey track with a pill that glides to the active tab.
class RightPanelTabSwitcher : public QWidget {
public:
    std::function<void(DiskRightPanelTab)> choose;

    RightPanelTabSwitcher() {
        setFixedHeight(3 + 6 + 16 + 6 + 3);
        setCursor(Qt::PointingHandCursor);
        m_glide.setParent(this);
        QObject::connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_pill = v.toDouble();
            update();
        });
    }
    void setActive(DiskRightPanelTab tab) {
        const double target = tab == DiskRightPanelTab::details ? 0 : 1;
        if (m_active == tab && m_glide.state() != QAbstractAnimation::Running) {
            m_pill = target;
            update();
            return;
        }
        m_active = tab;
        m_glide.stop();
        Motion::configure(m_glide, m_pill, target, Motion::spring(0.25, 0.8));
        m_glide.start();
    }
    QRectF buttonRect(int index) const {
        const double w = (width() - 6 - 4) / 2.0;
        return QRectF(3 + index * (w + 4), 3, w, height() - 6);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const bool dark = isDark();
        p.setPen(Qt::NoPen);
        p.setBrush(dark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor::fromRgbF(0.9f, 0.9f, 0.9f));
        p.drawRoundedRect(rect(), 9, 9);
        const QRectF a = buttonRect(0), b = buttonRect(1);
        const QRectF pill(a.left() + (b.left() - a.left()) * m_pill, a.top(), a.width(), a.height());
        p.setBrush(Color::withOpacity(Qt::black, dark ? 0.3 : 0.08));
        p.drawRoundedRect(pill.translated(0, 1), 7, 7);
        p.setBrush(dark ? QColor::fromRgbF(0.24f, 0.24f, 0.24f) : QColor(Qt::white));
        p.drawRoundedRect(pill, 7, 7);
        for (DiskRightPanelTab tab : DiskRightPanelTabs::allCases()) {
            const int i = tab == DiskRightPanelTab::details ? 0 : 1;
            const bool active = tab == m_active;
            const QColor ink = active ? primaryText() : secondaryText();
            const QFont font = Typography::system(11.5, active ? QFont::Bold : QFont::Medium);
            const QString title = DiskRightPanelTabs::rawValue(tab);
            const double tw = QFontMetricsF(font).horizontalAdvance(title);
            const QRectF r = buttonRect(i);
            const double x = r.center().x() - (tw + 17) / 2;
            platform::drawSymbol(p, QRectF(x, r.center().y() - 5.5, 11, 11), DiskRightPanelTabs::iconName(tab), ink);
            p.setFont(font);
            p.setPen(ink);
            p.drawText(QRectF(x + 17, r.top(), tw + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        for (DiskRightPanelTab tab : DiskRightPanelTabs::allCases()) {
            if (buttonRect(tab == DiskRightPanelTab::details ? 0 : 1).contains(event->position()) && choose) choose(tab);
        }
    }

private:
    DiskRightPanelTab m_active = DiskRightPanelTab::details;
    double m_pill = 0;
    QVariantAnimation m_glide;
};


DiskRightPanel::DiskRightPanel(DiskLensViewModel* viewModel, std::function<void(const DiskNode::Ptr&)> onQuickLook,
                               RightPanelServices services, QWidget* parent)
    : QWidget(parent), m_vm(viewModel), m_onQuickLook(std::move(onQuickLook)), m_services(std::move(services)) {
    setMinimumWidth(280);
    setMaximumWidth(360);
    setObjectName("DiskRightPanel");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);  // the leading edge line
    column->setSpacing(0);
    m_tabs = new RightPanelTabSwitcher;
    QPointer<DiskLensViewModel> vm = m_vm;
    m_tabs->choose = [vm](DiskRightPanelTab tab) {
        if (!vm) return;
        vm->setActiveRightTab(tab);
        vm->play(Theme::SoundName::pop);
    };
    auto* tabRow = new QHBoxLayout;
    tabRow->setContentsMargins(14, 12, 14, 10);
    tabRow->addWidget(m_tabs);
    column->addLayout(tabRow);
    column->addWidget(divider(hairline()));
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet("QScrollArea{background:transparent;}");
    column->addWidget(m_scroll, 1);
    m_dockSlot = slot(column);

    for (auto signal : {&DiskLensViewModel::selectionChanged, &DiskLensViewModel::treeChanged,
                        &DiskLensViewModel::activeRightTabChanged, &DiskLensViewModel::stagedChanged,
                        &DiskLensViewModel::sizesChanged, &DiskLensViewModel::fileTypeFilterChanged})
        connect(m_vm, signal, this, &DiskRightPanel::refresh);
    rebuild();
}

DiskNode::Ptr DiskRightPanel::inspectedNode() const {
    if (m_vm->selectedNode()) return m_vm->selectedNode();
    return m_vm->currentNode();
}

void DiskRightPanel::refresh() {
    if (m_rebuildQueued) return;
    m_rebuildQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_rebuildQueued = false;
        if (contentKey() == m_builtKey) {
            refreshMetrics();
            refreshFigures();
            return;
        }
        rebuild();
    });
}

QString DiskRightPanel::contentKey() const {
    const auto node = inspectedNode();
    QStringList parts{QString::number(int(m_vm->activeRightTab())), QString::number(isDark()),
                      QString::number(int(m_vm->deletionMode())), QString::number(int(m_vm->fileTypeFilter()))};
    if (node) {
        // Sizes are not part of the key: a re-total changes texts in place (refreshFigures).
        parts << node->id << QString::number(quintptr(node.get())) << QString::number(I::showsShareChip(*node))
              << QString::number(node->children.size()) << QString::number(m_vm->isStaged(node->id));
        for (const auto& child : I::largestInside(*node)) parts << child->id;
    }
    return parts.join(QChar(0x1f));
}

void DiskRightPanel::rebuild() {
    m_builtKey = contentKey();
    setStyleSheet(QString("QWidget#DiskRightPanel{background:%1;border-left:1px solid %2;}")
                      .arg(css(pick(Color::hex(u"141414"), Color::hex(u"F8F8F8"))), css(hairline())));
    m_tabs->setActive(m_vm->activeRightTab());
    const auto node = inspectedNode();
    const bool inspector = m_vm->activeRightTab() == DiskRightPanelTab::details;

    // The preview is kept while the same item is inspected, so it loads once per item.
    LiveItemPreviewView* kept = nullptr;
    if (m_preview && inspector && node && m_previewId == node->id) {
        kept = m_preview;
        kept->setParent(nullptr);
    }
    m_preview = kept;
    if (!kept) m_previewId.clear();

    auto* holder = new QWidget;
    holder->setStyleSheet("background:transparent;");
    auto* column = new QVBoxLayout(holder);
    column->setContentsMargins(14, 14, 14, 14);
    column->setSpacing(14);
    column->addWidget(inspector ? buildInspector(node) : buildStorage());
    column->addStretch();
    m_content = holder;
    const int scrollY = m_scroll->verticalScrollBar() ? m_scroll->verticalScrollBar()->value() : 0;
    delete m_scroll->takeWidget();
    m_scroll->setWidget(holder);
    m_scroll->verticalScrollBar()->setValue(scrollY);

    clearLayout(m_dockSlot);
    m_dock = nullptr;
    if (inspector && node) {
        m_dockSlot->addWidget(divider(hairline()));
        auto* dockHolder = new QWidget;
        auto* dockRow = new QVBoxLayout(dockHolder);
        dockRow->setContentsMargins(12, 12, 12, 12);
        m_dock = buildDock(node);
        dockRow->addWidget(m_dock);
        showIn(m_dockSlot, dockHolder);
        showAll(m_dockSlot);
    }
}
