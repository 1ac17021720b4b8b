// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the cumulative disk totals from the "Disks:" line of a process monitor's summary
// ("Disks: 12345/210G read, 6789/98G written.").

#include <QString>

namespace TopDiskParser {

struct DiskTotals {
    qint64 readBytes = 0;
    qint64 writeBytes = 0;
    bool operator==(const DiskTotals&) const = default;
};

// A byte count with an optional unit letter ("512K,", "1.5T", "0B"); 0 when it is no number.
qint64 parseTopByteCount(const QString& text);

// (0, 0) when there is no "Disks:" line or it has fewer than five parts.
DiskTotals parseTopDiskTotals(const QString& output);

}  // namespace TopDiskParser
