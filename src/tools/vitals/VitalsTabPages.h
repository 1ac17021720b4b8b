// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The content of each vitals tab, built from the latest machine sample and the view model: the
// overview grid and donuts, the CPU, memory, disk, network, GPU, battery, projects and Worth a
// Look pages. A page is built once for its tab and its shape (how many volumes, servers,
// anomalies, accessories it lists); every refresh after that changes its values in place through
// the page's update, so no widget under the pointer or an open menu is replaced.

#include <QWidget>
#include <functional>

#include "monitoring/SystemMetrics.h"
#include "tools/vitals/ProcessListSection.h"
#include "tools/vitals/SubsystemTab.h"

class VitalsViewModel;

namespace vitals_pages {

struct PageContext {
    VitalsViewModel* vm = nullptr;
    SystemMetrics metrics;
    int lowDiskThresholdGB = 0;  // the user's free-space threshold (0: off), one of the health rules
    process_list::AskQuit askQuit;                                     // opens the quit confirmation
    std::function<QWidget*()> benchmarkPanel;                          // the screen's own benchmark card
    std::function<void(const QList<DevProjectServerInfo>&)> stopAll;  // asks, then stops every server
};

struct Page {
    Page() = default;
    Page(QWidget* piece, std::function<void(const PageContext&)> updater,
         std::function<void(const PageContext&)> grower = {})
        : widget(piece), update(std::move(updater)), grow(std::move(grower)) {}

    QWidget* widget = nullptr;
    std::function<void(const PageContext&)> update;  // changes the values in place
    // Where the page ends in a list whose rows may be added at its end: adds, in place, the rows the
    // context lists past those shown. Asked only when the context's shape grew at its end
    // (grewAtEnd). A list with more of the page below it offers none: its new row would move that.
    std::function<void(const PageContext&)> grow;
};

// What decides the widgets of a tab's page; a page of another shape is built anew.
QString pageShape(SubsystemTab tab, const PageContext& context);
// Whether the shape `now` is `before` with more listed after it: rows added at the end only.
bool grewAtEnd(const QString& before, const QString& now);
Page tabPage(SubsystemTab tab, const PageContext& context);

// Pieces shared with the menu-bar companion.
Page donutAnalyticsRow(const PageContext& context);
Page purgeRAMPanel(VitalsViewModel& vm);

}  // namespace vitals_pages
