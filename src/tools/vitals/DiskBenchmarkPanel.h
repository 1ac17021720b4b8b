// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk benchmark card of the Disk tab: its title, the run's progress text and fraction while it
// runs, the run button and the last result (or failure). Built once; it follows the state's
// changes by itself, changing its texts and bar in place, so no frame of a run shows it empty.

#include <QWidget>

#include "tools/vitals/BenchmarkState.h"

QWidget* diskBenchmarkPanel(BenchmarkState& state);
