// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one set of figures every screen shows for a disk: what the user can still write, what is in
// use, and the used share df prints.

#include <QtGlobal>

namespace platform::machine {
struct VolumeCapacity;
}

// Free is what an unprivileged user can write (statvfs f_bavail); used is the blocks in use
// (f_blocks − f_bfree). The blocks reserved for root are neither, so used is never total − free and
// the share is used ÷ (used + free), as df prints it, never used ÷ total. Every share, bar and
// percentage of a disk on any screen comes from here.
struct DiskSpace {
    qint64 totalBytes = 0;
    qint64 freeBytes = 0;
    qint64 usedBytes = 0;

    static DiskSpace of(const platform::machine::VolumeCapacity& capacity);
    // Whether the disk's size is known: a disk of unknown size shows no share.
    bool known() const { return totalBytes > 0; }
    // `bytes` as a share of the usable space, between 0 and 1 (0 when nothing is known).
    double shareOf(qint64 bytes) const;
    // used ÷ (used + free), between 0 and 1.
    double usedShare() const { return shareOf(usedBytes); }
    // df's Use%: used × 100 ÷ (used + free), rounded up, so any byte in use shows at least 1 %.
    int usedPercent() const;

    bool operator==(const DiskSpace&) const = default;

private:
    // The space df's share is of: used + free (never below 0). Never shown as the disk's size,
    // which is `totalBytes` on every screen, as df's Size column.
    qint64 usableBytes() const;
};
