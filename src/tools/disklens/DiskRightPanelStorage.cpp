// SPDX-License-Identifier: GPL-3.0-or-later
// The Storage tab of the right panel: the disk's capacity, the choice of folder to analyse, the
// quick-win folders present on this machine and the kind filter as chips. Built once; new figures,
// folders present and the kind chosen change the same widgets.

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
#include "toolkit/ToolWidgets.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/disklens/DiskRightPanelParts.h"
#include "tools/disklens/InspectorRules.h"

using namespace ToolWidgets;
using namespace DiskLensLook;
namespace I = InspectorRules;

// The constructor makes this many rows once. refresh then hides each row past the number of quick
// wins returned.
constexpr int kQuickWinRows = 5;  // not a cut: every quick-win folder there can be

namespace {

QColor cardFill() { return pick(Color::hex(u"252525"), Qt::white); }

}  // namespace

// The capacity bar: a track and a gradient fill as wide as the used share, at least 4 points.
class RightPanelCapacityBar : public QWidget {
public:
    // The bar starts at the given fraction and keeps a fixed height of 8 px. The constructor of
    // RightPanelStorage passes 0, and showCapacity sets the real value.
    explicit RightPanelCapacityBar(double fraction) : m_fraction(fraction) {
        setFixedHeight(8);
        setObjectName("capacityBar");
    }
    void setFraction(double fraction) {
        // An unchanged fraction returns without scheduling a repaint.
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
        // The fill has a floor of 4 px so that a nearly empty disk still shows a sliver. For
        // example, a width of 300 at a fraction of 0.005 gives 1.5, which becomes 4. The gradient
        // spans only the fill, so its whole colour range shows at any width.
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

namespace {

// The object name doubles as the id in styleRowButton's selector.
QPushButton* rowButton(const QString& objectName) {
    auto* button = new QPushButton;
    button->setFlat(true);
    button->setCursor(Qt::PointingHandCursor);
    button->setObjectName(objectName);
    return button;
}

// The selector names the button's type and id. That way the fill and radius apply only to the
// button itself and do not cascade to the labels laid out inside it.
void styleRowButton(QPushButton* button, const QColor& fill, double radius) {
    setSheet(button, QString("QPushButton#%1{background:%2;border:none;border-radius:%3px;}")
                         .arg(button->objectName(), css(fill))
                         .arg(radius));
}

}  // namespace

// The constructor builds all four sections once, with empty or placeholder looks. The refresh call
// at its end gives them their fonts, colours, icons and visibility.
RightPanelStorage::RightPanelStorage(RightPanelContext context) : m_context(std::move(context)) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(14);
    // Every heading is collected in m_headings so that refresh can restyle all of them together.
    const auto heading = [this](const QString& title) {
        auto* label = newLabel();
        label->setText(title);
        m_headings << label;
        return label;
    };

    // 1. Capacity.
    m_capacity = new QFrame;
    m_capacity->setObjectName("capacity");
    auto* capColumn = new QVBoxLayout(m_capacity);
    capColumn->setContentsMargins(12, 12, 12, 12);
    capColumn->setSpacing(10);
    auto* header = new QHBoxLayout;
    header->addWidget(heading(QStringLiteral("DISK CAPACITY")));
    header->addStretch();
    m_capacityHeader = newLabel(QStringLiteral("capacityHeader"));
    header->addWidget(m_capacityHeader);
    capColumn->addLayout(header);
    m_bar = new RightPanelCapacityBar(0);
    capColumn->addWidget(m_bar);
    auto* figuresRow = new QHBoxLayout;
    figuresRow->setSpacing(8);
    // Each entry points at the member the loop must fill, so one loop creates m_used, m_free and
    // m_total.
    const struct {
        QString title;
        QLabel** value;
        const char* name;
    } stats[] = {{QStringLiteral("Used"), &m_used, "capacityUsed"},
                 {QStringLiteral("Free"), &m_free, "capacityFree"},
                 {QStringLiteral("Total"), &m_total, "capacityTotal"}};
    for (const auto& stat : stats) {
        // A separator goes before every cell but the first, which gives Used | Free | Total.
        if (stat.value != &m_used) {
            auto* line = new QFrame;
            line->setFixedSize(1, 24);
            m_separators << line;
            figuresRow->addWidget(line);
        }
        auto* cell = new QWidget;
        auto* col = new QVBoxLayout(cell);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(1);
        auto* title = newLabel();
        title->setText(stat.title);
        m_statTitles << title;
        col->addWidget(title);
        *stat.value = newLabel(QString::fromLatin1(stat.name));
        col->addWidget(*stat.value);
        // A stretch of 1 makes the three cells share the row's width equally.
        figuresRow->addWidget(cell, 1);
    }
    capColumn->addLayout(figuresRow);
    column->addWidget(m_capacity);

    // 2. Scan location.
    const QPointer<DiskLensViewModel> vm = m_context.vm;
    auto* location = new QVBoxLayout;
    location->setSpacing(8);
    location->addWidget(heading(QStringLiteral("SCAN LOCATION")));
    auto* chips = new QHBoxLayout;
    chips->setSpacing(6);
    // The button is created with no text and a default font. setPlainLook in refresh gives it its
    // icon, title and colours.
    m_home = plainButton(QString(), QString(), QFont(), Qt::white, Qt::transparent, 7, 6, 6, [vm] {
        if (!vm) return;
        vm->analyzeDirectory(vm->homeDirectory(), false);
        vm->play(Theme::SoundName::pop);
    });
    const RightPanelServices services = m_context.services;
    const QPointer<QWidget> parent = m_context.dialogParent;
    m_choose = plainButton(QString(), QString(), QFont(), Qt::white, Qt::transparent, 7, 6, 6, [vm, services, parent] {
        // The view model is checked again after the chooser returns, because it may be gone by
        // then. An empty folder from the chooser starts no analysis.
        if (!vm || !services.chooseFolder) return;
        const QString folder = services.chooseFolder(parent);
        if (!folder.isEmpty() && vm) vm->analyzeChosenFolder(folder);
    });
    m_choose->setObjectName("chooseFolder");
    chips->addWidget(m_home, 1);
    chips->addWidget(m_choose, 1);
    location->addLayout(chips);
    column->addLayout(location);

    // 3. Quick wins: a row for each folder there can be, shown while that folder is present.
    m_quickWins = new QWidget;
    auto* quick = new QVBoxLayout(m_quickWins);
    quick->setContentsMargins(0, 0, 0, 0);
    quick->setSpacing(8);
    quick->addWidget(heading(QStringLiteral("QUICK WINS HOTSPOTS")));
    auto* cards = new QVBoxLayout;
    cards->setSpacing(5);
    // Each row captures only its index. A click reads m_winPaths[i] at that moment, so after a
    // refresh the row opens whatever folder now fills that slot. An index past the current list
    // does nothing.
    for (int i = 0; i < kQuickWinRows; ++i) {
        QuickWinRow r{};
        r.button = rowButton("quickWin");
        auto* row = new QHBoxLayout(r.button);
        row->setContentsMargins(7, 7, 7, 7);
        row->setSpacing(8);
        r.tile = new QLabel;
        r.tile->setFixedSize(26, 26);
        r.tile->setAlignment(Qt::AlignCenter);
        row->addWidget(r.tile);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(1);
        r.title = newLabel(QStringLiteral("quickWinTitle"));
        r.subtitle = newLabel(QStringLiteral("quickWinSubtitle"));
        texts->addWidget(r.title);
        texts->addWidget(r.subtitle);
        row->addLayout(texts, 1);
        r.chevron = newLabel();
        row->addWidget(r.chevron);
        r.button->setMinimumHeight(40);
        connect(r.button, &QPushButton::clicked, r.button, [this, vm, i] {
            if (!vm || i >= m_winPaths.size()) return;
            vm->analyzeDirectory(m_winPaths[i], false);
            vm->play(Theme::SoundName::pop);
        });
        cards->addWidget(r.button);
        m_winRows << r;
    }
    quick->addLayout(cards);
    column->addWidget(m_quickWins);

    // 4. Filter by type.
    auto* filters = new QVBoxLayout;
    filters->setSpacing(8);
    filters->addWidget(heading(QStringLiteral("FILTER BY TYPE")));
    auto* grid = new QGridLayout;
    grid->setVerticalSpacing(6);
    grid->setHorizontalSpacing(8);
    // The chips are made in the order of allCases. refresh relies on that same order to pair
    // m_kinds[i] with allCases()[i].
    for (DiskFileType kind : DiskFileTypes::allCases()) {
        KindChip chip{};
        chip.button = rowButton("kindChip");
        auto* row = new QHBoxLayout(chip.button);
        row->setContentsMargins(8, 6, 8, 6);
        row->setSpacing(5);
        chip.glyph = newLabel();
        row->addWidget(chip.glyph);
        chip.title = newLabel();
        chip.title->setText(DiskFileTypes::rawValue(kind));
        row->addWidget(chip.title);
        row->addStretch();
        chip.button->setMinimumHeight(28);
        chip.button->setAccessibleName(DiskFileTypes::rawValue(kind));
        connect(chip.button, &QPushButton::clicked, chip.button, [vm, kind] {
            if (!vm) return;
            vm->setFileTypeFilter(kind);
            vm->play(Theme::SoundName::pop);
        });
        const int index = int(m_kinds.size());
        // The chips fill a two-column grid row by row. Indices 0 and 1 go on row 0, and index 2
        // starts row 1 at column 0.
        grid->addWidget(chip.button, index / 2, index % 2);
        m_kinds << chip;
    }
    filters->addLayout(grid);
    column->addLayout(filters);
    // This first refresh applies the looks and hides the quick-win rows that have no folder.
    refresh();
}

// Each call reads the appearance, the quick wins and the filter afresh. Every widget change goes
// through the compare-first setters, so calling it again with nothing changed touches no widget's
// text, sheet or pixmap.
void RightPanelStorage::refresh() {
    const bool dark = isDark();
    for (QLabel* label : m_headings) setLook(label, Typography::system(9.5, QFont::Bold), secondaryText());
    showCapacity();

    setPlainLook(m_home, "house.fill"_sym, QStringLiteral("Home (~)"), Typography::system(10.5, QFont::DemiBold),
                 Qt::white, dark ? white(0.12) : Color::hex(u"1F2421"), 7, 6, 6);
    setPlainLook(m_choose, "folder.badge.plus"_sym, QStringLiteral("Choose..."), Typography::system(10.5, QFont::DemiBold),
                 primaryText(), dark ? white(0.08) : black(0.05), 7, 6, 6);

    // Without a quickWins service the list is empty, and the whole quick-wins section is hidden.
    const auto wins = m_context.services.quickWins ? m_context.services.quickWins() : QList<I::QuickWin>{};
    // The paths are replaced before the rows are restyled, so the click handlers already see the
    // new list.
    m_winPaths.clear();
    for (const auto& win : wins) m_winPaths << win.path;
    m_quickWins->setVisible(!wins.isEmpty());
    for (int i = 0; i < m_winRows.size(); ++i) {
        const QuickWinRow& r = m_winRows[i];
        // If three folders are present, rows 0 to 2 show and rows 3 and 4 are hidden and skipped.
        r.button->setVisible(i < wins.size());
        if (i >= wins.size()) continue;
        const I::QuickWin& win = wins[i];
        const QColor color = Color::hex(win.colorHex);
        styleRowButton(r.button, cardFill(), 8);
        // The tile's symbol always uses 14 points, so its key holds only the icon name and the
        // colour.
        const QString tileKey = QStringLiteral("%1|%2").arg(win.icon).arg(color.rgba());
        if (r.tile->property("symbol").toString() != tileKey) {
            r.tile->setProperty("symbol", tileKey);
            r.tile->setPixmap(platform::symbolPixmap(win.icon, 14, color, r.tile->devicePixelRatioF()));
        }
        // The tile is a tint of the folder's own colour. It is stronger on a dark appearance
        // (0.22) than on a light one (0.12).
        setSheet(r.tile, "background:" + css(Color::withOpacity(color, dark ? 0.22 : 0.12)) + ";border-radius:6px;");
        setLook(r.title, Typography::system(11, QFont::DemiBold), primaryText());
        setText(r.title, win.title);
        setLook(r.subtitle, Typography::system(9), secondaryText());
        setText(r.subtitle, win.subtitle);
        setSymbol(r.chevron, "chevron.forward"_sym, 9, Color::withOpacity(secondaryText(), 0.5));
    }

    // Without a view model, the chip for DiskFileType::all is the one shown as selected.
    const DiskFileType filter = m_context.vm ? m_context.vm->fileTypeFilter() : DiskFileType::all;
    for (int i = 0; i < m_kinds.size(); ++i) {
        const KindChip& chip = m_kinds[i];
        const DiskFileType kind = DiskFileTypes::allCases()[i];
        const bool selected = filter == kind;
        chip.button->setProperty("selected", selected);
        // The selected chip gets a blue fill with a white glyph and a bold title. The other chips
        // get the card fill, their kind's badge colour and a medium-weight title.
        styleRowButton(chip.button, selected ? Color::hex(u"0A84FF") : cardFill(), 7);
        setSymbol(chip.glyph, DiskFileTypes::iconName(kind), 9.5,
                  selected ? QColor(Qt::white) : DiskFileTypes::badgeColor(kind));
        setLook(chip.title, Typography::system(10.5, selected ? QFont::Bold : QFont::Medium),
                selected ? QColor(Qt::white) : primaryText());
    }
}

void RightPanelStorage::showCapacity() {
    // Without a diskFigures service, a default DiskSpace is passed to I::capacity. This method can
    // also run on its own when only the disk figures change.
    const I::Capacity cap = I::capacity(m_context.services.diskFigures ? m_context.services.diskFigures() : DiskSpace{});
    setSheet(m_capacity, "QFrame#capacity{background:" + css(cardFill()) + ";border-radius:10px;}");
    const QColor amber = Color::hex(u"C47B2B");
    setLook(m_capacityHeader, Typography::rounded(10.5, QFont::Bold), amber);
    setText(m_capacityHeader, cap.header);
    m_bar->setFraction(cap.fraction);
    // setFraction returns early when the fraction is unchanged, so the bar is repainted here
    // regardless.
    m_bar->update();  // its track follows the appearance
    for (QLabel* title : m_statTitles) setLook(title, Typography::system(9), secondaryText());
    for (QFrame* line : m_separators) setSheet(line, "background:" + css(hairline()) + ";");
    const QFont font = Typography::rounded(11.5, QFont::Bold);
    // Each figure gets its label, its text and its colour. The used figure is amber like the bar,
    // the free figure is green and the total uses the primary text colour.
    const std::tuple<QLabel*, QString, QColor> values[] = {
        {m_used, cap.used, amber}, {m_free, cap.free, Color::appGreen()}, {m_total, cap.total, primaryText()}};
    for (const auto& [label, value, color] : values) {
        setLook(label, font, color);
        setText(label, value);
    }
}
