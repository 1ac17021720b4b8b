// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/MemoryPressure.h"

#include <QFile>
#include <malloc.h>

namespace platform::machine {

// The device is read in a loop because one read may return fewer bytes than asked; a failed open
// or any shortfall gives an empty buffer, never a partly filled one.
QByteArray readZeroedMemory(qint64 bytes) {
    if (bytes <= 0) return {};
    QFile zero(QStringLiteral("/dev/zero"));
    if (!zero.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) return {};
    QByteArray buffer;
    buffer.resize(bytes);
    qint64 filled = 0;
    while (filled < bytes) {
        const qint64 n = zero.read(buffer.data() + filled, bytes - filled);
        if (n <= 0) break;
        filled += n;
    }
    if (filled < bytes) return {};
    return buffer;
}

// An argument of 0 asks the allocator to keep no spare room at the top of its heap.
void returnFreedMemory() { malloc_trim(0); }

}  // namespace platform::machine
