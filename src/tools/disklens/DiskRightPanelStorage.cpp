// The Storage tab of the right panel: the disk's capacity, the choice of folder to analyse, the
// quick-win folders present on this machine and the kind filter as chips.

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/cleaners/CleanerWidgets.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanel.h"
#include "tools/disklens/InspectorRules.h"

using namespace CleanerWidgets;
namespace I = InspectorRules;

namespace {

QColor cardFill() { return pick(Color::hex(u"252525"), Qt::white); }

// The capacity bar: a track and a gradient fill as wide as the used share, at least 4 points.
class CapacityBar : public QWidget {
public:
    explicit CapacityBar(double fraction) : m_fraction(fraction) {
        setFixedHeight(8);
        setObjectName("capacityBar");
    }
    void setFraction(double fraction) {
        if (fraction == m_fraction) return;
        m_fraction = fraction;
        update();
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(pick(white(0.12), black(0.08)));
        p.drawRoundedRect(rect(), 5, 5);
        const double w = std::max(4.0, width() * m_fraction);
        QLinearGradient gradient(0, 0, w, 0);
        gradient.setColorAt(0, Color::hex(u"C47B2B"));
        gradient.setColorAt(1, Color::hex(u"E67E22"));
        p.setBrush(gradient);
        p.drawRoundedRect(QRectF(0, 0, w, height()), 5, 5);
    }

private:
    double m_fraction;
};

QWidget* capacityStat(const QString& label, const QString& value, const QColor& color, const QString& valueName) {
    auto* cell = new QWidget;
    auto* col = new QVBoxLayout(cell);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(1);
    col->addWidget(text(label, Typography::system(9), secondaryText()));
    auto* shown = text(value, Typography::rounded(11.5, QFont::Bold), color);
    shown->setObjectName(valueName);
    col->addWidget(shown);
    return cell;
}

QPushButton* rowButton(const QString& objectName, const QColor& fill, double radius) {
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(objectName);
    button->setStyleSheet(QString("QPushButton#%1{background:%2;border:none;border-radius:%3px;}")
                              .arg(objectName, css(fill))
                              .arg(radius));
    return button;
}

}  // namespace

QWidget* DiskRightPanel::buildStorage() {
    QPointer<DiskLensViewModel> vm = m_vm;
    const bool dark = isDark();
    auto* root = new QWidget;
    auto* column = new QVBoxLayout(root);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);

    // 1. Capacity.
    const DiskFigures figures = m_services.diskFigures ? m_services.diskFigures() : DiskFigures{};
    const I::Capacity cap = I::capacity(figures.totalBytes, figures.freeBytes, figures.usedBytes);
    auto* capacityCard = new QFrame;
    capacityCard->setObjectName("capacity");
    capacityCard->setStyleSheet("QFrame#capacity{background:" + css(cardFill()) + ";border-radius:10px;}");
    auto* capColumn = new QVBoxLayout(capacityCard);
    capColumn->setContentsMargins(12, 12, 12, 12);
    capColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(text(QStringLiteral("DISK CAPACITY"), Typography::system(9.5, QFont::Bold), secondaryText()));
    header->addStretch();
    auto* percent = text(cap.header, Typography::rounded(10.5, QFont::Bold), Color::hex(u"C47B2B"));
    percent->setObjectName("capacityHeader");
    header->addWidget(percent);
    capColumn->addLayout(header);
    capColumn->addWidget(new CapacityBar(cap.fraction));
    auto* figuresRow = new QHBoxLayout;
    figuresRow->setSpacing(8);
    auto separator = [] {
        auto* line = new QFrame;
        line->setFixedSize(1, 24);
        line->setStyleSheet("background:" + css(hairline()) + ";");
        return line;
    };
    figuresRow->addWidget(capacityStat(QStringLiteral("Used"), cap.used, Color::hex(u"C47B2B"), "capacityUsed"), 1);
    figuresRow->addWidget(separator());
    figuresRow->addWidget(capacityStat(QStringLiteral("Free"), cap.free, Color::appGreen(), "capacityFree"), 1);
    figuresRow->addWidget(separator());
    figuresRow->addWidget(capacityStat(QStringLiteral("Total"), cap.total, primaryText(), "capacityTotal"), 1);
    capColumn->addLayout(figuresRow);
    column->addWidget(capacityCard);

    // 2. Scan location.
    auto* location = new QVBoxLayout;
    location->setSpacing(8);
    location->addWidget(text(QStringLiteral("SCAN LOCATION"), Typography::system(9.5, QFont::Bold), secondaryText()));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    auto* home = plainButton("house.fill"_sym, QStringLiteral("Home (~)"), Typography::system(10.5, QFont::DemiBold),
                             Qt::white, dark ? white(0.12) : Color::hex(u"1F2421"), 7, 6, 6, [vm] {
                                 if (!vm) return;
                                 vm->analyzeDirectory(vm->homeDirectory(), false);
                                 vm->play(Theme::SoundName::pop);
                             });
    auto services = m_services;
    QPointer<QWidget> self = this;
    auto* choose = plainButton("folder.badge.plus"_sym, QStringLiteral("Choose..."),
                               Typography::system(10.5, QFont::DemiBold), primaryText(),
                               dark ? white(0.08) : black(0.05), 7, 6, 6, [vm, services, self] {
                                   if (!vm || !services.chooseFolder) return;
                                   const QString folder = services.chooseFolder(self);
                                   if (!folder.isEmpty() && vm) vm->analyzeDirectory(folder, false);
                               });
    choose->setObjectName("chooseFolder");
    chips->addWidget(home, 1);
    chips->addWidget(choose, 1);
    location->addLayout(chips);
    column->addLayout(location);

    // 3. Quick wins.
    const auto wins = m_services.quickWins ? m_services.quickWins() : QList<I::QuickWin>{};
    if (!wins.isEmpty()) {
        auto* quick = new QVBoxLayout;
        quick->setSpacing(8);
        quick->addWidget(text(QStringLiteral("QUICK WINS HOTSPOTS"), Typography::system(9.5, QFont::Bold), secondaryText()));
        auto* cards = new QVBoxLayout;
        cards->setSpacing(5);
        for (const auto& win : wins) {
            const QColor color = Color::hex(win.colorHex);
            auto* button = rowButton("quickWin", cardFill(), 8);
            auto* row = new QHBoxLayout(button);
            row->setContentsMargins(7, 7, 7, 7);
            row->setSpacing(8);
            auto* tile = new QLabel;
            tile->setFixedSize(26, 26);
            tile->setAlignment(Qt::AlignCenter);
            tile->setPixmap(platform::symbolPixmap(win.icon, 14, color, tile->devicePixelRatioF()));
            tile->setStyleSheet("background:" + css(Color::withOpacity(color, dark ? 0.22 : 0.12)) + ";border-radius:6px;");
            row->addWidget(tile);
            auto* texts = new QVBoxLayout;
            texts->setSpacing(1);
            texts->addWidget(text(win.title, Typography::system(11, QFont::DemiBold), primaryText()));
            texts->addWidget(text(win.subtitle, Typography::system(9), secondaryText()));
            row->addLayout(texts, 1);
            row->addWidget(symbol("chevron.forward"_sym, 9, Color::withOpacity(secondaryText(), 0.5)));
            button->setMinimumHeight(40);
            const QString path = win.path;
            connect(button, &QPushButton::clicked, button, [vm, path] {
                if (!vm) return;
                vm->analyzeDirectory(path, false);
                vm->play(Theme::SoundName::pop);
            });
            cards->addWidget(button);
        }
        quick->addLayout(cards);
        column->addLayout(quick);
    }

    // 4. Filter by type.
    auto* filters = new QVBoxLayout;
    filters->setSpacing(8);
    filters->addWidget(text(QStringLiteral("FILTER BY TYPE"), Typography::system(9.5, QFont::Bold), secondaryText()));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(8);
    int index = 0;
    for (DiskFileType kind : DiskFileTypes::allCases()) {
        const bool selected = m_vm->fileTypeFilter() == kind;
        auto* button = rowButton(selected ? "kindChipOn" : "kindChip", selected ? Color::hex(u"0A84FF") : cardFill(), 7);
        auto* row = new QHBoxLayout(button);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(5);
        row->addWidget(symbol(DiskFileTypes::iconName(kind), 9.5, selected ? QColor(Qt::white) : DiskFileTypes::badgeColor(kind)));
        row->addWidget(text(DiskFileTypes::rawValue(kind), Typography::system(10.5, selected ? QFont::Bold : QFont::Medium),
                            selected ? QColor(Qt::white) : primaryText()));
        row->addStretch();
        button->setMinimumHeight(28);
        button->setAccessibleName(DiskFileTypes::rawValue(kind));
        connect(button, &QPushButton::clicked, button, [vm, kind] {
            if (!vm) return;
            vm->setFileTypeFilter(kind);
            vm->play(Theme::SoundName::pop);
        });
        grid->addWidget(button, index / 2, index % 2);
        ++index;
    }
    filters->addLayout(grid);
    column->addLayout(filters);
    return root;
}

void DiskRightPanel::refreshMetrics() {
    // New disk figures change the capacity card's texts and bar, never a widget: whatever the
    // user is doing in the panel (a text selection, a hover, a pressed button) stays.
    if (!m_content) return;
    const DiskFigures figures = m_services.diskFigures ? m_services.diskFigures() : DiskFigures{};
    const I::Capacity cap = I::capacity(figures.totalBytes, figures.freeBytes, figures.usedBytes);
    const std::pair<const char*, QString> texts[] = {
        {"capacityHeader", cap.header}, {"capacityUsed", cap.used}, {"capacityFree", cap.free}, {"capacityTotal", cap.total}};
    for (const auto& [name, value] : texts) {
        if (auto* label = m_content->findChild<QLabel*>(QLatin1String(name)); label && label->text() != value)
            label->setText(value);
    }
    if (auto* bar = m_content->findChild<QWidget*>(QStringLiteral("capacityBar")))
        static_cast<CapacityBar*>(bar)->setFraction(cap.fraction);
}
