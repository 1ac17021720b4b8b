// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A sampler of a fixture machine: the machine's /proc and /sys under a folder, no scans of the home
// or devices, so a test's figures come from the files it laid out alone.

#include <QList>
#include <QString>
#include <QStringList>

#include "monitoring/sampling/SystemMonitorService.h"

namespace testenv {

inline SystemMonitorService::Environment samplerOf(const QString& root, const QString& home) {
    SystemMonitorService::Environment env;
    env.machineRoot = root;
    env.home = home;
    env.trashFolders = [] { return QStringList{}; };
    env.listeningSockets = [] { return QList<platform::machine::ListeningSocket>{}; };
    env.peripheralBatteries = [] { return QList<platform::machine::PeripheralBattery>{}; };
    env.measureApplications = [](const QStringList&) { return qint64(0); };
    env.vendorGraphics = [] { return QList<NvidiaSmi::Reading>{}; };
    env.startScansOnCreation = false;
    return env;
}

}  // namespace testenv
