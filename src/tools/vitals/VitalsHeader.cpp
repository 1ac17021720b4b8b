// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/VitalsHeader.h"

#include <QGridLayout>
#include <algorithm>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include "shell/NavigationSection.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsTabContent.h"
#include "toolkit/PaintedWidgets.h"

using namespace ToolWidgets;

namespace vitals_header {

namespace {

// The QPointer is null once the view model is destroyed, so the sound is then simply skipped.
void pop(const QPointer<VitalsViewModel>& model) {
    if (model) model->play(Theme::SoundName::pop);
}

// Range buttons switch between bold when selected and medium otherwise.
QFont rangeFont(bool selected) { return Typography::system(10, selected ? QFont::Bold : QFont::Medium); }

}  // namespace

HeaderBar::HeaderBar(VitalsViewModel& vm, std::function<void()> refreshMetrics, QWidget* parent)
    : QWidget(parent), m_vm(&vm) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_grid = new QGridLayout;
    m_grid->setContentsMargins(24, 12, 24, 12);
    m_grid->setHorizontalSpacing(14);
    // Only column 0, holding the title and subtitle, stretches, so spare width goes to the texts
    // and the controls stay pushed to the right.
    m_grid->setColumnStretch(0, 1);

    m_titleLine = new QWidget;
    auto* titleLine = new QHBoxLayout(m_titleLine);
    titleLine->setContentsMargins(0, 0, 0, 0);
    titleLine->setSpacing(8);
    m_title = fitted(NavigationSections::title(NavigationSection::vitals), Typography::system(18, QFont::Bold), contrastText());
    // The tooltip gives the full title, since the title elides when the header is narrow.
    m_title->setToolTip(m_title->text());
    titleLine->addWidget(m_title, 1);
    // The status pill: a dot and its word.
    m_pill = new RoundedBox(Qt::transparent, Qt::transparent, 999);
    auto* statusRow = new QHBoxLayout(m_pill);
    statusRow->setContentsMargins(6, 3, 6, 3);
    statusRow->setSpacing(4);
    m_dot = new RoundedBox(Qt::transparent, Qt::transparent, 3);
    m_dot->setFixedSize(6, 6);
    statusRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    // Its first word is there before the first refresh, so that the line is laid out for it at once.
    m_pillText = paletteText(vitals_rules::statusPill(vm.selectedHistoryRange()).label, Typography::system(8.5, QFont::Black),
                             Qt::transparent);
    statusRow->addWidget(m_pillText);
    m_pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleLine->addWidget(m_pill);
    // The buttons' lambdas capture this guarded pointer rather than the reference, so a click
    // after the view model is gone does nothing.
    QPointer<VitalsViewModel> model(&vm);
    // The badge is built with the text for one issue so it has a size from the start; refresh
    // restyles it with the real count.
    m_badge = paintedButton("exclamationmark.triangle.fill", vitals_rules::alertBadgeText(1), Typography::system(9.5, QFont::Bold),
                          hex("FF9500"), hex("FF9500", 0.18), 999, 7, 2.5, [model] {
                              if (model) model->setSelectedTab(SubsystemTab::insights);
                              pop(model);
                          });
    m_badge->setToolTip("Jump to Worth a Look tab");
    // The badge comes and goes with the anomalies: its room is kept either way, so that the
    // header keeps its lines and nothing below moves under the pointer.
    QSizePolicy badgePolicy = m_badge->sizePolicy();
    badgePolicy.setRetainSizeWhenHidden(true);
    m_badge->setSizePolicy(badgePolicy);
    titleLine->addWidget(m_badge);
    m_subtitle = fitted(QString(), Typography::system(11), secondaryText());

    auto* picker = new RoundedBox(whiteOrBlack(0.06, 0.04), Qt::transparent, 999);
    m_picker = picker;
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(2, 2, 2, 2);
    pickerRow->setSpacing(2);
    for (HistoryTimeRange range : allHistoryTimeRanges()) {
        // Sized for the bold (selected) face, so that choosing a range moves nothing.
        QPushButton* b = paintedButton(QString(), rawValue(range), rangeFont(true), secondaryText(), Qt::transparent, 999, 7, 3.5,
                                     [model, range] {
                                         if (model) model->setHistoryRange(range);
                                     });
        // The range is stored on the button so that refresh can tell which button is the selected
        // one.
        b->setProperty("range", int(range));
        m_ranges.append(b);
        pickerRow->addWidget(b);
    }
    picker->setToolTip(vitals_content::historyRangeTooltip());
    m_share = paintedButton("camera.viewfinder", "Share Snapshot", Typography::system(11, QFont::DemiBold), hex("007AFF"),
                          hex("007AFF", 0.12), 7, 9, 5.5, [model] {
                              if (model) model->setShowingSnapshotModal(true);
                              pop(model);
                          });
    m_share->setToolTip("Export 1200x630 Performance Snapshot Card");
    const QColor grey = isDark() ? QColor::fromRgbF(0.16f, 0.16f, 0.16f) : QColor::fromRgbF(0.94f, 0.94f, 0.94f);
    m_refresh = paintedButton("arrow.clockwise", "Refresh", Typography::system(11, QFont::DemiBold), contrastText(), grey, 7,
                            10, 5.5, [model, refreshMetrics] {
                                // The model refreshes first, then the caller's metrics callback
                                // (if one was given) runs, then the sound plays.
                                if (model) model->refresh();
                                if (refreshMetrics) refreshMetrics();
                                pop(model);
                            });
    // The pieces are placed into the grid for the width the widget has now; resizeEvent places
    // them again whenever the width changes.
    arrange();
    outer->addLayout(m_grid);
    outer->addWidget(panelDivider(faintHairline()));
}

namespace {

// A piece's width as laid out: its own hint, or the minimum its look set.
int widthOf(const QWidget* w) { return std::max(w->sizeHint().width(), w->minimumWidth()); }

}  // namespace

HeaderBar::Widths HeaderBar::widths() const {
    // The title and subtitle elide rather than ask for room, so their texts are measured.
    const int spacing = m_titleLine->layout()->spacing();
    Widths w;
    // The badge's room counts whether it shows or not (see its size policy).
    w.titleLine = m_title->fontMetrics().horizontalAdvance(m_title->text()) + spacing + widthOf(m_pill) + spacing +
                  widthOf(m_badge);
    w.subtitle = m_subtitle->fontMetrics().horizontalAdvance(m_subtitle->text());
    w.picker = widthOf(m_picker);
    // The two buttons and the grid gap between them count as one block.
    w.buttons = widthOf(m_share) + m_grid->horizontalSpacing() + widthOf(m_refresh);
    const QMargins margins = m_grid->contentsMargins();
    w.margins = margins.left() + margins.right();
    return w;
}

HeaderBar::Arrangement HeaderBar::arrangementFor(int width) const {
    const Widths w = widths();
    const int gap = m_grid->horizontalSpacing();
    if (width >= w.margins + std::max(w.titleLine, w.subtitle) + gap + w.picker + gap + w.buttons)
        return Arrangement::oneLine;
    // With the same figures, two lines need 48 + max(300 + 14 + 220, 250 + 14 + 200) = 582, so a
    // width of 700 gives two lines and anything under 582 gives three.
    if (width >= w.margins + std::max(w.titleLine + gap + w.buttons, w.subtitle + gap + w.picker))
        return Arrangement::twoLines;
    return Arrangement::threeLines;
}

void HeaderBar::arrange() {
    const Arrangement wanted = arrangementFor(width());
    // An unchanged arrangement leaves the grid alone, so repeated resizes and refreshes cost only
    // the measuring.
    if (wanted == m_arrangement) return;
    m_arrangement = wanted;
    // Every piece that moves is taken out before the new layout is added, so none is left sitting
    // in two cells.
    for (QWidget* piece : {m_titleLine, static_cast<QWidget*>(m_subtitle), m_picker, static_cast<QWidget*>(m_share),
                           static_cast<QWidget*>(m_refresh)})
        m_grid->removeWidget(piece);
    m_grid->addWidget(m_titleLine, 0, 0);
    switch (wanted) {
        case Arrangement::oneLine:
            // The title above the subtitle, the controls beside both.
            m_grid->setVerticalSpacing(3);
            m_grid->addWidget(m_subtitle, 1, 0);
            // The picker and both buttons span both rows and are centred vertically against the
            // title and subtitle pair.
            m_grid->addWidget(m_picker, 0, 1, 2, 1, Qt::AlignVCenter);
            m_grid->addWidget(m_share, 0, 2, 2, 1, Qt::AlignVCenter);
            m_grid->addWidget(m_refresh, 0, 3, 2, 1, Qt::AlignVCenter);
            break;
        case Arrangement::twoLines:
            // The buttons beside the title, the range picker beside the subtitle.
            m_grid->setVerticalSpacing(6);
            m_grid->addWidget(m_subtitle, 1, 0);
            m_grid->addWidget(m_share, 0, 2, Qt::AlignVCenter);
            m_grid->addWidget(m_refresh, 0, 3, Qt::AlignVCenter);
            // The picker spans columns 1 to 3 under the buttons and is pushed to the right edge.
            m_grid->addWidget(m_picker, 1, 1, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
            break;
        case Arrangement::threeLines:
            // A subtitle too long to share a line: the picker below the buttons, the subtitle below
            // both across the whole header.
            m_grid->setVerticalSpacing(6);
            m_grid->addWidget(m_share, 0, 2, Qt::AlignVCenter);
            m_grid->addWidget(m_refresh, 0, 3, Qt::AlignVCenter);
            m_grid->addWidget(m_picker, 1, 1, 1, 3, Qt::AlignRight | Qt::AlignVCenter);
            // The subtitle spans all four columns on its own third row.
            m_grid->addWidget(m_subtitle, 2, 0, 1, 4);
            break;
    }
    // The header's height changes with its lines: the screen lays it out again.
    updateGeometry();
}

void HeaderBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // The base resize runs first, so width() already holds the new size when arrange measures.
    arrange();
}

void HeaderBar::refresh(const SystemMetrics& metrics, qsizetype issues) {
    // Once the view model is gone the header keeps its last look.
    if (!m_vm) return;
    // The pill's word and colour depend only on the selected history range.
    const auto pill = vitals_rules::statusPill(m_vm->selectedHistoryRange());
    m_pill->setColors(hex(pill.colorHex, 0.16), Qt::transparent);
    m_dot->setColors(hex(pill.colorHex), Qt::transparent);
    m_pillText->setText(pill.label);
    QPalette palette = m_pillText->palette();
    palette.setColor(QPalette::WindowText, hex(pill.colorHex));
    m_pillText->setPalette(palette);
    // The badge's accessible name is read before the restyle, so a change in its text can be
    // noticed below.
    const QString badgeBefore = m_badge->accessibleName();
    // Hiding the badge keeps its room because of the retaining size policy set in the constructor.
    m_badge->setVisible(issues > 0);
    if (issues > 0)
        setButtonLook(m_badge, vitals_rules::alertBadgeText(issues), Typography::system(9.5, QFont::Bold), hex("FF9500"),
                      hex("FF9500", 0.18));
    const QString subtitle = vitals_rules::headerSubtitle(metrics);
    const bool subtitleChanged = subtitle != m_subtitle->text();
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(subtitle);
    // The lines are weighed again only when a text that decides them changed (the subtitle moves
    // once a minute with the uptime); a resize weighs them on its own.
    if (subtitleChanged || badgeBefore != m_badge->accessibleName()) arrange();
    for (QPushButton* b : m_ranges) {
        const bool selected = HistoryTimeRange(b->property("range").toInt()) == m_vm->selectedHistoryRange();
        // Each button keeps its own label, read back from its accessible name; only the font, text
        // colour and fill follow the selection.
        setButtonLook(b, b->accessibleName(), rangeFont(selected), selected ? QColor(Qt::white) : secondaryText(),
                      selected ? hex("007AFF") : QColor(Qt::transparent));
    }
}

PillBar::PillBar(VitalsViewModel& vm, QWidget* parent) : QWidget(parent), m_vm(&vm) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The bar sits in a fully rounded box whose fill and hairline depend on the theme.
    auto* box = new RoundedBox(isDark() ? hex("121214") : hex("E5E5EA"), whiteOrBlack(0.08, 0.06), 999);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    QPointer<VitalsViewModel> model(&vm);
    for (SubsystemTab tab : subsystem_tabs::allCases()) {
        // The first look is built as if the overview were selected, with no issues and no battery;
        // refresh replaces it with the real state.
        const auto look = vitals_rules::pillLook(tab, SubsystemTab::overview, 0, false);
        QPushButton* pill = paintedButton(look.icon, look.title, Typography::system(11.5, QFont::Bold), secondaryText(),
                                        Qt::transparent, 999, 8, 6, [model, tab] {
                                            if (model) model->setSelectedTab(tab);
                                            pop(model);
                                        });
        pill->setProperty("tab", int(tab));
        m_pills.append(pill);
        row->addWidget(pill);
    }
    // The box only as wide as its pills, with a stretch after it, keeps the bar at the left edge.
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    outer->addWidget(box);
    outer->addStretch(1);
}

void PillBar::refresh(bool hasBattery, qsizetype issues) {
    if (!m_vm) return;
    for (QPushButton* pill : m_pills) {
        const SubsystemTab tab = SubsystemTab(pill->property("tab").toInt());
        const auto look = vitals_rules::pillLook(tab, m_vm->selectedTab(), issues, hasBattery);
        const bool selected = tab == m_vm->selectedTab();
        // An empty text or fill hex from the rules means the default secondary text colour or no
        // fill at all.
        const QColor fg = look.textHex.isEmpty() ? secondaryText() : hex(look.textHex);
        const QColor fill = look.fillHex.isEmpty() ? QColor(Qt::transparent) : hex(look.fillHex, look.fillOpacity);
        // Pills keep one size and switch between bold when selected and medium otherwise.
        setButtonLook(pill, look.title, Typography::system(11.5, selected ? QFont::Bold : QFont::Medium), fg, fill);
        pill->setToolTip(look.title);
    }
}

}  // namespace vitals_header
