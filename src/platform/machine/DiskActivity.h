// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cumulative bytes read from and written to the machine's physical disks since it started.

#include <QString>
#include <optional>

namespace platform::machine {

struct DiskTotals {
    qint64 readBytes = 0;
    qint64 writtenBytes = 0;
};

// Sums `root`/proc/diskstats over whole physical disks (those `root`/sys/block lists with a
// device behind them), so partitions, loop, RAM and mapper devices are not counted twice.
// Nothing when the statistics cannot be read.
std::optional<DiskTotals> readDiskTotals(const QString& root = "/");

}  // namespace platform::machine
