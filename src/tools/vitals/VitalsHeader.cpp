#include "tools/vitals/VitalsHeader.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/DADIvideViewModel.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "tools/vitals/VitalsWidgets.h"

using namespace vitals_ui;

namespace vitals_header {

namespace {

void pop() { Theme::playHaptic(Theme::SoundName::pop); }

QWidget* rangePicker(DADIvideViewModel& vm) {
    auto* box = new RoundedBox(whiteOrBlack(0.06, 0.04), Qt::transparent, 999);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(2, 2, 2, 2);
    row->setSpacing(2);
    QPointer<DADIvideViewModel> model(&vm);
    for (HistoryTimeRange range : allHistoryTimeRanges()) {
        const bool selected = range == vm.selectedHistoryRange();
        QPushButton* b = plainButton(QString(), rawValue(range), Typography::system(10, selected ? QFont::Bold : QFont::Medium),
                                     selected ? QColor(Qt::white) : softText(), selected ? hex("007AFF") : Qt::transparent,
                                     999, 7, 3.5, [model, range] {
                                         if (model) model->setHistoryRange(range);
                                     });
        row->addWidget(b);
    }
    box->setToolTip("Historical samples are collected while Harborstead is running");
    return box;
}

}  // namespace

QWidget* headerBar(DADIvideViewModel& vm, const SystemMetrics& metrics, std::function<void()> refreshMetrics) {
    auto* bar = new QWidget;
    auto* outer = new QVBoxLayout(bar);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* row = new QHBoxLayout;
    row->setContentsMargins(24, 12, 24, 12);
    row->setSpacing(14);

    auto* left = new QVBoxLayout;
    left->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    titleLine->addWidget(text("System Vitals & Monitor", Typography::system(18, QFont::Bold), primaryText()));
    const auto pill = vitals_rules::statusPill(vm.selectedHistoryRange());
    titleLine->addWidget(capsule(QString(), QFont(), hex(pill.colorHex), hex(pill.colorHex, 0.16), 6, 2.5));
    {
        // The status pill: a dot and its word.
        QWidget* status = titleLine->itemAt(titleLine->count() - 1)->widget();
        auto* statusRow = qobject_cast<QHBoxLayout*>(status->layout());
        auto* dot = new RoundedBox(hex(pill.colorHex), Qt::transparent, 3);
        dot->setFixedSize(6, 6);
        statusRow->addWidget(dot, 0, Qt::AlignVCenter);
        statusRow->addWidget(text(pill.label, Typography::system(8.5, QFont::Black), hex(pill.colorHex)));
    }
    QPointer<DADIvideViewModel> model(&vm);
    if (!vm.activeAnomalies().isEmpty()) {
        QPushButton* badge = plainButton("exclamationmark.triangle.fill",
                                         vitals_rules::alertBadgeText(vm.activeAnomalies().size()),
                                         Typography::system(9.5, QFont::Bold), hex("FF9500"), hex("FF9500", 0.18), 999, 7,
                                         2.5, [model] {
                                             if (model) model->setSelectedTab(SubsystemTab::insights);
                                             pop();
                                         });
        badge->setToolTip("Jump to Worth a Look tab");
        titleLine->addWidget(badge);
    }
    titleLine->addStretch(1);
    left->addLayout(titleLine);
    QLabel* subtitle = text(vitals_rules::headerSubtitle(metrics), Typography::system(11), softText());
    subtitle->setMinimumWidth(0);
    subtitle->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    left->addWidget(subtitle);
    row->addLayout(left, 1);

    row->addWidget(rangePicker(vm));
    QPushButton* share = plainButton("camera.viewfinder", "Share Snapshot", Typography::system(11, QFont::DemiBold),
                                     hex("007AFF"), hex("007AFF", 0.12), 7, 9, 5.5, [model] {
                                         if (model) model->setShowingSnapshotModal(true);
                                         pop();
                                     });
    share->setToolTip("Export 1200x630 Performance Snapshot Card");
    row->addWidget(share);
    const QColor grey = isDark() ? QColor::fromRgbF(0.16f, 0.16f, 0.16f) : QColor::fromRgbF(0.94f, 0.94f, 0.94f);
    row->addWidget(plainButton("arrow.clockwise", "Refresh", Typography::system(11, QFont::DemiBold), primaryText(), grey, 7,
                               10, 5.5, [model, refreshMetrics] {
                                   if (model) model->refresh();
                                   if (refreshMetrics) refreshMetrics();
                                   pop();
                               }));
    outer->addLayout(row);
    outer->addWidget(divider(hairline()));
    return bar;
}

QWidget* subsystemPillBar(DADIvideViewModel& vm, bool hasBattery) {
    auto* box = new RoundedBox(isDark() ? hex("121214") : hex("E5E5EA"), whiteOrBlack(0.08, 0.06), 999);
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(4, 4, 4, 4);
    row->setSpacing(4);
    QPointer<DADIvideViewModel> model(&vm);
    for (SubsystemTab tab : subsystem_tabs::allCases()) {
        const auto look = vitals_rules::pillLook(tab, vm.selectedTab(), vm.activeAnomalies().size(), hasBattery);
        const bool selected = tab == vm.selectedTab();
        const QColor fg = look.textHex.isEmpty() ? softText() : hex(look.textHex);
        const QColor fill = look.fillHex.isEmpty() ? QColor(Qt::transparent) : hex(look.fillHex, look.fillOpacity);
        QPushButton* pill = plainButton(look.icon, look.title, Typography::system(11.5, selected ? QFont::Bold : QFont::Medium),
                                        fg, fill, 999, 13, 6, [model, tab] {
                                            if (model) model->setSelectedTab(tab);
                                            pop();
                                        });
        pill->setAccessibleName(look.title);
        row->addWidget(pill);
    }
    box->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    return box;
}

}  // namespace vitals_header
