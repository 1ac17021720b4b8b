#include "monitoring/processes/MemoryPurge.h"

#include <QList>
#include <algorithm>

namespace memory_purge {

qint64 bytesPerRead(qint64 availableBytes) {
    if (availableBytes <= 0) return 0;
    return std::clamp<qint64>(availableBytes / 2 / kReads, 0, kMaximumReadBytes);
}

qint64 run(const Steps& steps, qint64 perRead) {
    const qint64 before = steps.freeBytes();
    {
        QList<QByteArray> held;
        held.reserve(kReads);
        for (int i = 0; i < kReads; ++i) {
            QByteArray buffer = perRead > 0 ? steps.readZeroed(perRead) : QByteArray();
            if (!buffer.isEmpty()) held.append(std::move(buffer));  // a failed read is skipped
        }
    }  // every buffer is released together here
    if (steps.returnFreed) steps.returnFreed();
    steps.wait(std::chrono::milliseconds(500));
    const qint64 after = steps.freeBytes();
    return std::max<qint64>(after - before, 0);
}

}  // namespace memory_purge
