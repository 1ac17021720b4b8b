// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The memory purge: briefly takes a bounded amount of memory from the system (twelve zero-filled
// buffers held together, then released) so the kernel drops inactive caches to make room, and
// waits half a second. It reports what it did, the bytes it held: how much of the free memory
// afterwards it made cannot be told apart from what other programs freed meanwhile, so it claims
// no figure of freed memory.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <functional>

namespace memory_purge {

constexpr int kReads = 12;
constexpr qint64 kMaximumReadBytes = 64LL * 1024 * 1024;  // not a cut: bounds the memory held

struct Steps {
    std::function<QByteArray(qint64)> readZeroed;       // one zero-filled buffer of that size
    std::function<void()> returnFreed;                  // gives released memory back to the system
    std::function<void(std::chrono::milliseconds)> wait;
};

// Bytes for each of the twelve reads: a twelfth of half the available memory, at most 64 MiB,
// so the purge never takes more than half of what is available nor more than 768 MiB.
qint64 bytesPerRead(qint64 availableBytes);

// Runs the purge with these steps: twelve reads of `perRead` bytes held together, release, the wait
// of 500 ms; returns the bytes the reads really held (a failed read holds nothing).
qint64 run(const Steps& steps, qint64 perRead);

// What a purge that held `heldBytes` says it did, on every screen that runs it.
QString sentence(qint64 heldBytes);

}  // namespace memory_purge
