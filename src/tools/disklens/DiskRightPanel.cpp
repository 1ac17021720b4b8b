// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskRightPanel.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>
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
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanelParts.h"
#include "tools/disklens/InspectorRules.h"
#include "tools/disklens/LiveItemPreviewView.h"

using namespace ToolWidgets;
namespace I = InspectorRules;

// The two-tab switcher: a grey track with a pill that glides to the active tab.
class RightPanelTabSwitcher : public QWidget {
public:
    // Called with the pressed tab. It may be left unset, and then presses do nothing.
    std::function<void(DiskRightPanelTab)> choose;

    // 3 px track inset, 6 px padding, 16 px content, 6 px padding and 3 px inset give 34 px;
    // buttonRect takes the 3 px insets back off the height.
    RightPanelTabSwitcher() {
        setFixedHeight(3 + 6 + 16 + 6 + 3);
        setCursor(Qt::PointingHandCursor);
        m_glide.setParent(this);
        // The animation's value is the pill's position, from 0 under the first button to 1 under
        // the second, and each step repaints.
        QObject::connect(&m_glide, &QVariantAnimation::valueChanged, this, [this](const QVariant& v) {
            m_pill = v.toDouble();
            update();
        });
    }
    // Snaps only when the tab is unchanged and no glide runs. Otherwise the spring restarts from
    // the pill's current position, so a press during a glide turns it around without a jump.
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
    // Splits the width left after the two 3 px insets and the 4 px gap. For example, a width of
    // 300 gives w = 145, with button 0 at x = 3 and button 1 at x = 152.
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
        // The pill's left is interpolated between the two buttons' lefts. With the widths above,
        // m_pill = 0.5 puts it at 77.5.
        const QRectF pill(a.left() + (b.left() - a.left()) * m_pill, a.top(), a.width(), a.height());
        p.setBrush(Color::withOpacity(Qt::black, dark ? 0.3 : 0.08));
        // The shadow is the same shape drawn 1 px lower before the pill, so only its bottom edge
        // shows.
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
            // The 11 px icon plus a 6 px gap make 17 px, and icon and title are centred together
            // in the button.
            const double x = r.center().x() - (tw + 17) / 2;
            platform::drawSymbol(p, QRectF(x, r.center().y() - 5.5, 11, 11), DiskRightPanelTabs::iconName(tab), ink);
            p.setFont(font);
            p.setPen(ink);
            p.drawText(QRectF(x + 17, r.top(), tw + 2, r.height()), Qt::AlignVCenter | Qt::AlignLeft, title);
        }
    }
    // Every tab whose rect holds the press is offered. The rects do not overlap, so at most one is
    // chosen.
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
    : QWidget(parent), m_vm(viewModel), m_services(std::move(services)) {
    setMinimumWidth(280);
    setMaximumWidth(360);
    setObjectName("DiskRightPanel");
    setAttribute(Qt::WA_StyledBackground);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(1, 0, 0, 0);  // the leading edge line
    column->setSpacing(0);
    m_tabs = new RightPanelTabSwitcher;
    // The tab callback holds only a guarded pointer, so a press after the view model is gone does
    // nothing.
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
    m_tabLine = divider(hairline());
    column->addWidget(m_tabLine);

    // One context is shared by the inspector, the storage page and the dock. Each asks this panel
    // for the item inspected, so all three show the same item.
    RightPanelContext context{vm, m_services, std::move(onQuickLook), [this] { return inspectedNode(); }, this};
    m_scroll = new QScrollArea;
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setStyleSheet("QScrollArea{background:transparent;}");
    m_content = new QWidget;
    auto* pages = new QVBoxLayout(m_content);
    pages->setContentsMargins(14, 14, 14, 14);
    pages->setSpacing(14);
    m_inspector = new RightPanelInspector(context);
    m_storage = new RightPanelStorage(context);
    pages->addWidget(m_inspector);
    pages->addWidget(m_storage);
    pages->addStretch();
    m_scroll->setWidget(m_content);
    m_content->setAutoFillBackground(false);  // shows the panel behind it; no sheet its menus would inherit
    column->addWidget(m_scroll, 1);

    m_dockLine = divider(hairline());
    column->addWidget(m_dockLine);
    m_dockHolder = new QWidget;
    auto* dockRow = new QVBoxLayout(m_dockHolder);
    dockRow->setContentsMargins(12, 12, 12, 12);
    m_dock = new RightPanelDock(context);
    dockRow->addWidget(m_dock);
    column->addWidget(m_dockHolder);

    // Every listed change, however many fire together, goes through refresh and ends in a single
    // applyState.
    for (auto signal : {&DiskLensViewModel::selectionChanged, &DiskLensViewModel::treeChanged,
                        &DiskLensViewModel::activeRightTabChanged, &DiskLensViewModel::stagedChanged,
                        &DiskLensViewModel::sizesChanged, &DiskLensViewModel::fileTypeFilterChanged,
                        &DiskLensViewModel::filteredChildrenChanged, &DiskLensViewModel::verdictsChanged})
        connect(m_vm, signal, this, &DiskRightPanel::refresh);
    qApp->installEventFilter(this);
    applyState();
}

// The selected item, falling back to the folder on view when nothing is selected.
DiskNode::Ptr DiskRightPanel::inspectedNode() const {
    if (m_vm->selectedNode()) return m_vm->selectedNode();
    return m_vm->currentNode();
}

LiveItemPreviewView* DiskRightPanel::preview() const { return m_inspector->preview(); }

// Null while the dock is hidden, that is, on the storage tab or with nothing inspected.
QWidget* DiskRightPanel::dock() const { return m_dockHolder->isHidden() ? nullptr : m_dock; }

void DiskRightPanel::refresh() {
    // Coalesces a burst of signals: the first queues one applyState for the next event-loop turn,
    // and later ones return until it has run.
    if (m_updateQueued) return;
    m_updateQueued = true;
    QTimer::singleShot(0, this, [this] {
        m_updateQueued = false;
        applyState();
    });
}

// Only the storage page's capacity is redrawn; the inspector is left as it is.
void DiskRightPanel::refreshMetrics() { m_storage->showCapacity(); }

bool DiskRightPanel::eventFilter(QObject* watched, QEvent* event) {
    // A switch of appearance repaints every piece in the new colours, in place. The panel's own
    // style sheet keeps the application's new palette from reaching it, so it listens to the
    // application itself.
    if (watched == qApp && event->type() == QEvent::ApplicationPaletteChange && isDark() != m_styledDark) refresh();
    return QWidget::eventFilter(watched, event);
}

void DiskRightPanel::applyState() {
    // Stored before restyling so eventFilter can skip palette changes that keep the same mode.
    m_styledDark = isDark();
    DiskLensLook::setSheet(this, QString("QWidget#DiskRightPanel{background:%1;border-left:1px solid %2;}")
                                       .arg(css(pick(Color::hex(u"141414"), Color::hex(u"F8F8F8"))), css(hairline())));
    for (QFrame* line : {m_tabLine, m_dockLine}) DiskLensLook::setSheet(line, "background:" + css(hairline()) + ";border:none;");
    // Restarts or snaps the pill to the view model's tab. A press calls setActiveRightTab, and
    // this call comes back through refresh.
    m_tabs->setActive(m_vm->activeRightTab());
    m_tabs->update();
    const auto node = inspectedNode();
    const bool inspector = m_vm->activeRightTab() == DiskRightPanelTab::details;
    // The page shown is brought up to date first, so it never shows the old item for a frame.
    if (inspector) {
        m_inspector->inspect(node);
        m_dock->inspect(node);
    } else {
        // The storage page refreshes only while it is the tab shown.
        m_storage->refresh();
    }
    m_storage->setVisible(!inspector);
    m_inspector->setVisible(inspector);
    // With nothing inspected there is nothing to act on, so the dock and its line hide, even on
    // the details tab.
    m_dockLine->setVisible(inspector && node);
    m_dockHolder->setVisible(inspector && node);
}
