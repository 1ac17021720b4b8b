#pragma once
// The content of each vitals tab, built from the latest machine sample and the view model: the
// overview grid and donuts, the CPU, memory, disk, network, GPU, battery, projects and Worth a
// Look pages. Built afresh whenever what they show changes; they keep no state.

#include <QWidget>
#include <functional>

#include "monitoring/SystemMetrics.h"
#include "tools/vitals/ProcessListSection.h"
#include "tools/vitals/SubsystemTab.h"

class DADIvideViewModel;

namespace vitals_pages {

struct PageContext {
    DADIvideViewModel* vm = nullptr;
    SystemMetrics metrics;
    process_list::AskQuit askQuit;                                     // opens the quit confirmation
    std::function<QWidget*()> benchmarkPanel;                          // the screen's own benchmark card
    std::function<void(const QList<DevProjectServerInfo>&)> stopAll;  // asks, then stops every server
};

QWidget* tabPage(SubsystemTab tab, const PageContext& context);

// Pieces shared with the menu-bar companion.
QWidget* donutAnalyticsRow(const PageContext& context);
QWidget* purgeRAMPanel(DADIvideViewModel& vm);

}  // namespace vitals_pages
