#include "tools/vitals/VitalsHeader.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;

namespace vitals_header {

namespace {

void pop(const QPointer<VitalsViewModel>& model) {
    if (model) model->play(Theme::SoundName::pop);
}

QFont rangeFont(bool selected) { return Typography::system(10, selected ? QFont::Bold : QFont::Medium); }

}  // namespace

HeaderBar::HeaderBar(VitalsViewModel& vm, std::function<void()> refreshMetrics, QWidget* parent)
    : QWidget(parent), m_vm(&vm) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(14);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    QLabel* title = fitted("System Vitals & Monitor", Typography::system(18, QFont::Bold), primaryText());
    title->setToolTip(title->text());
    titleLine->addWidget(title, 1);
    // The status pill: a dot and its word.
    m_pill = new RoundedBox(Qt::transparent, Qt::transparent, 999);
    auto* statusRow = new QHBoxLayout(m_pill);
    statusRow->setContentsMargins(6, 3, 6, 3);
    statusRow->setSpacing(4);
    m_dot = new RoundedBox(Qt::transparent, Qt::transparent, 3);
    m_dot->setFixedSize(6, 6);
    statusRow->addWidget(m_dot, 0, Qt::AlignVCenter);
    m_pillText = text(QString(), Typography::system(8.5, QFont::Black), Qt::transparent);
    statusRow->addWidget(m_pillText);
    m_pill->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    titleLine->addWidget(m_pill);
    QPointer<VitalsViewModel> model(&vm);
    m_badge = plainButton("exclamationmark.triangle.fill", vitals_rules::alertBadgeText(1), Typography::system(9.5, QFont::Bold),
                          hex("FF9500"), hex("FF9500", 0.18), 999, 7, 2.5, [model] {
                              if (model) model->setSelectedTab(SubsystemTab::insights);
                              pop(model);
                          });
    m_badge->setToolTip("Jump to Worth a Look tab");
    titleLine->addWidget(m_badge);
    left->addLayout(titleLine);
    m_subtitle = fitted(QString(), Typography::system(11), softText());
    left->addWidget(m_subtitle);
    row->addLayout(left, 1);

    auto* picker = new RoundedBox(whiteOrBlack(0.06, 0.04), Qt::transparent, 999);
    auto* pickerRow = new QHBoxLayout(picker);
    pickerRow->setContentsMargins(2, 2, 2, 2);
    pickerRow->setSpacing(2);
    for (HistoryTimeRange range : allHistoryTimeRanges()) {
        // Sized for the bold (selected) face, so that choosing a range moves nothing.
        QPushButton* b = plainButton(QString(), rawValue(range), rangeFont(true), softText(), Qt::transparent, 999, 7, 3.5,
                                     [model, range] {
                                         if (model) model->setHistoryRange(range);
                                     });
        b->setProperty("range", int(range));
        m_ranges.append(b);
        pickerRow->addWidget(b);
    }
    picker->setToolTip("Historical samples are collected while the vitals screen or the companion is open");
    row->addWidget(picker);
    QPushButton* share = plainButton("camera.viewfinder", "Share Snapshot", Typography::system(11, QFont::DemiBold),
                                     hex("007AFF"), hex("007AFF", 0.12), 7, 9, 5.5, [model] {
                                         if (model) model->setShowingSnapshotModal(true);
                                         pop(model);
                                     });
    share->setToolTip("Export 1200x630 Performance Snapshot Card");
    row->addWidget(share);
    const QColor grey = isDark() ? QColor::fromRgbF(0.16f, 0.16f, 0.16f) : QColor::fromRgbF(0.94f, 0.94f, 0.94f);
    row->addWidget(plainButton("arrow.clockwise", "Refresh", Typography::system(11, QFont::DemiBold), primaryText(), grey, 7,
                               10, 5.5, [model, refreshMetrics] {
                                   if (model) model->refresh();
                                   if (refreshMetrics) refreshMetrics();
                                   pop(model);
                               }));
    outer->addLayout(row);
    outer->addWidget(divider(hairline()));
}

void HeaderBar::refresh(const SystemMetrics& metrics) {
    if (!m_vm) return;
    const auto pill = vitals_rules::statusPill(m_vm->selectedHistoryRange());
    m_pill->setColors(hex(pill.colorHex, 0.16), Qt::transparent);
    m_dot->setColors(hex(pill.colorHex), Qt::transparent);
    m_pillText->setText(pill.label);
    QPalette palette = m_pillText->palette();
    palette.setColor(QPalette::WindowText, hex(pill.colorHex));
    m_pillText->setPalette(palette);
    const qsizetype anomalies = m_vm->activeAnomalies().size();
    m_badge->setVisible(anomalies > 0);
    if (anomalies > 0)
        setButtonLook(m_badge, vitals_rules::alertBadgeText(anomalies), Typography::system(9.5, QFont::Bold), hex("FF9500"),
                      hex("FF9500", 0.18));
    const QString subtitle = vitals_rules::headerSubtitle(metrics);
    m_subtitle->setText(subtitle);
    m_subtitle->setToolTip(subtitle);
    for (QPushButton* b : m_ranges) {
        const bool selected = HistoryTimeRange(b->property("range").toInt()) == m_vm->selectedHistoryRange();
        setButtonLook(b, b->accessibleName(), rangeFont(selected), selected ? QColor(Qt::white) : softText(),
                      selected ? hex("007AFF") : QColor(Qt::transparent));
    }
}

PillBar::PillBar(VitalsViewModel& vm, QWidget* parent) : QWidget(parent), m_vm(&vm) {
    auto* outer = new QHBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* box = new RoundedBox(isDark() ? hex("121214") : hex("E5E5EA"), whiteOrBlack(0.08, 0.06), 999);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(2);
    QPointer<VitalsViewModel> model(&vm);
    for (SubsystemTab tab : subsystem_tabs::allCases()) {
        const auto look = vitals_rules::pillLook(tab, SubsystemTab::overview, 0, false);
        QPushButton* pill = plainButton(look.icon, look.title, Typography::system(11.5, QFont::Bold), softText(),
                                        Qt::transparent, 999, 8, 6, [model, tab] {
                                            if (model) model->setSelectedTab(tab);
                                            pop(model);
                                        });
        pill->setProperty("tab", int(tab));
        m_pills.append(pill);
        row->addWidget(pill);
    }
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    outer->addWidget(box);
    outer->addStretch(1);
}

void PillBar::refresh(bool hasBattery) {
    if (!m_vm) return;
    for (QPushButton* pill : m_pills) {
        const SubsystemTab tab = SubsystemTab(pill->property("tab").toInt());
        const auto look = vitals_rules::pillLook(tab, m_vm->selectedTab(), m_vm->activeAnomalies().size(), hasBattery);
        const bool selected = tab == m_vm->selectedTab();
        const QColor fg = look.textHex.isEmpty() ? softText() : hex(look.textHex);
        const QColor fill = look.fillHex.isEmpty() ? QColor(Qt::transparent) : hex(look.fillHex, look.fillOpacity);
        setButtonLook(pill, look.title, Typography::system(11.5, selected ? QFont::Bold : QFont::Medium), fg, fill);
        pill->setToolTip(look.title);
    }
}

}  // namespace vitals_header
