#pragma once
// The two navigation strips of the vitals screen: the header bar (title, live or range pill,
// Worth a Look badge, subtitle, history range picker, Share Snapshot and Refresh) and the tab
// pill bar. Built afresh from the view model and the current sample.

#include <QWidget>
#include <functional>

#include "monitoring/SystemMetrics.h"

class DADIvideViewModel;

namespace vitals_header {

// `refreshMetrics` is the shell's guarded metrics refresh.
QWidget* headerBar(DADIvideViewModel& vm, const SystemMetrics& metrics, std::function<void()> refreshMetrics);
QWidget* subsystemPillBar(DADIvideViewModel& vm, bool hasBattery);

}  // namespace vitals_header
