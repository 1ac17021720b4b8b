// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How the machine's physical memory divides into application, kernel, compressed, cached and free
// memory, with the pressure level and colour the screens show for it.

#include <QColor>
#include <QString>
#include <optional>

#include "platform/machine/Memory.h"

struct RAMUsageDetails {
    qint64 totalBytes = 0;
    qint64 usedBytes = 0;  // total − available (app + wired + compressed without it), never above the total
    // The kinds in use (app, wired, compressed, otherKernel) add up to usedBytes; the kinds not in
    // use (free, cached) add up to freeOrReclaimableBytes(); together they make the total.
    qint64 freeBytes = 0;  // MemFree, up to what is not in use
    qint64 appMemoryBytes = 0;
    qint64 wiredBytes = 0;
    qint64 compressedBytes = 0;
    // The caches the kernel counts as available (page cache, reclaimable kernel caches): what is
    // not in use beyond free memory.
    qint64 cachedBytes = 0;
    // What the kernel holds beyond the kinds above (vmalloc, per-processor data, drivers' pages,
    // caches it would not hand back): the rest of used memory once the other kinds in use are taken.
    qint64 otherKernelBytes = 0;

    // The kernel's memory as every screen shows it: what it cannot reclaim (wired) and the rest it
    // holds that no other kind names.
    qint64 kernelBytes() const { return wiredBytes + otherKernelBytes; }

    // Free and reclaimable memory: the rest of the total beside usedBytes (memory_figures).
    qint64 freeOrReclaimableBytes() const;
    double usedRatio() const;
    QString pressureLevel() const;  // "High Pressure" above 0.85, "Moderate Pressure" above 0.65, else "Normal"
    QColor pressureColor() const;   // red, orange or 34C759

    // The split from the physical total and the kernel's memory reading; without a reading every
    // field but the total is 0.
    static RAMUsageDetails fromReading(qint64 physicalBytes, const std::optional<platform::machine::MemoryReading>& reading);

    bool operator==(const RAMUsageDetails&) const = default;
};
