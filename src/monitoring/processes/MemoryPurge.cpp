// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/processes/MemoryPurge.h"

#include <QList>
#include <algorithm>

#include "style/Formatters.h"

namespace memory_purge {

// For example, 6 GiB available gives 3 GiB / 12 = 256 MiB, clamped to 64 MiB. 600 MiB available
// gives 25 MiB. Zero or negative availability gives 0.
qint64 bytesPerRead(qint64 availableBytes) {
    if (availableBytes <= 0) return 0;
    return std::clamp<qint64>(availableBytes / 2 / kReads, 0, kMaximumReadBytes);
}

QString sentence(qint64 heldBytes) {
    if (heldBytes <= 0) return QStringLiteral("No memory could be held, so nothing was purged.");
    return QStringLiteral("Held ") + Formatters::formatBytes(heldBytes) +
           QStringLiteral(" for a moment so the system could drop inactive caches. What that freed cannot be told "
                          "apart from what other programs freed, so no figure is counted.");
}

// `perRead` 0 calls no read at all and holds 0 bytes. `wait` is called without a check, so it must
// be set, while `returnFreed` may be empty.
qint64 run(const Steps& steps, qint64 perRead) {
    qint64 held = 0;
    {
        // Keeping every buffer alive in this inner scope makes all reads occupy memory at once,
        // rather than one at a time.
        QList<QByteArray> buffers;
        buffers.reserve(kReads);
        for (int i = 0; i < kReads; ++i) {
            QByteArray buffer = perRead > 0 ? steps.readZeroed(perRead) : QByteArray();
            if (buffer.isEmpty()) continue;  // a failed read is skipped
            held += buffer.size();
            buffers.append(std::move(buffer));
        }
    }  // every buffer is released together here
    if (steps.returnFreed) steps.returnFreed();
    // The wait runs after release whatever was held.
    steps.wait(std::chrono::milliseconds(500));
    return held;
}

}  // namespace memory_purge
