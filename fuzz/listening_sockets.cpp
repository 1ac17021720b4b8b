// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/net/tcp and tcp6, through the listening-socket reader.

#include "FuzzInput.h"

#include "platform/machine/ListeningSockets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The input's two parts, split at the first NUL byte, are tcp and tcp6.
    const QList<QByteArray> parts = fuzz::bytes(data, size).split('\0');
    fuzz::put("/proc/net/tcp", parts.value(0));
    fuzz::put("/proc/net/tcp6", parts.value(1));
    (void)platform::machine::readListeningSockets(fuzz::scratchRoot());
    (void)platform::machine::formatKernelSocketAddress(parts.value(0));
    return 0;
}
