// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/self/mountinfo, through the mount-point table and the volume list.

#include "FuzzInput.h"

#include "platform/files/PathResolution.h"
#include "platform/machine/Volumes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray input = fuzz::bytes(data, size);
    (void)platform::parseMountInfo(input);
    fuzz::put("/proc/self/mountinfo", input);
    (void)platform::machine::fileSystemTypeOfPath(QStringLiteral("/home/u/file"), fuzz::scratchRoot());
    (void)platform::machine::encryptionOfPath(QStringLiteral("/home/u/file"), fuzz::scratchRoot());
    (void)platform::machine::decodeMountField(input);
    return 0;
}
