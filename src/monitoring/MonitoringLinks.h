// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Connects the core engine's Trash calls (the cached Trash size, a forced Trash scan) to the
// monitoring service. The application calls this once at start-up.

void installMonitoringCoreLinks();
