#pragma once
// The memory purge: briefly takes a bounded amount of memory from the system (twelve zero-filled
// buffers held together, then released), waits half a second and reports how much more memory
// is free than before (0 when less is).

#include <QByteArray>
#include <chrono>
#include <functional>

namespace memory_purge {

constexpr int kReads = 12;
constexpr qint64 kMaximumReadBytes = 64LL * 1024 * 1024;

struct Steps {
    std::function<qint64()> freeBytes;                  // the free memory now
    std::function<QByteArray(qint64)> readZeroed;       // one zero-filled buffer of that size
    std::function<void()> returnFreed;                  // gives released memory back to the system
    std::function<void(std::chrono::milliseconds)> wait;
};

// Bytes for each of the twelve reads: a twelfth of half the available memory, at most 64 MiB,
// so the purge never takes more than half of what is available nor more than 768 MiB.
qint64 bytesPerRead(qint64 availableBytes);

// Runs the purge with these steps: free before, twelve reads of `perRead` bytes held together,
// release, the wait of 500 ms, free after; returns after − before, or 0 when negative.
qint64 run(const Steps& steps, qint64 perRead);

}  // namespace memory_purge
