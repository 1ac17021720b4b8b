// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/MonitoringLinks.h"

#include "core/CoreLinks.h"
#include "monitoring/sampling/SystemMonitorService.h"

void installMonitoringCoreLinks() {
    // The size of the last completed Trash scan (asking for a new unforced scan on the way); it
    // never waits for a scan.
    CoreLinks::setCachedTrashSize([] { return SystemMonitorService::shared().fetchRealTrashBytes(); });
    CoreLinks::setForceTrashScan([] { SystemMonitorService::shared().triggerBackgroundTrashScan(true); });
}
