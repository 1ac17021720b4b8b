// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the smart scan (view model and screen) into the shell. Its view model is made over the
// dependencies `standardDependencies` gives: the application joins the scan to the other tools'
// engines in its own wiring.

#include <functional>

#include "tools/smartscan/SmartScanViewModel.h"

void registerSmartScan(std::function<SmartScanViewModel::Dependencies()> standardDependencies);
