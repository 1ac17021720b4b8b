// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: the `.trashinfo` reader the Trash's original names come from.

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/files/TrashContents.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray record = fuzz::bytes(data, size);
    for (const QString& top : {QStringLiteral("/"), QStringLiteral("/media/u/disk")}) {
        const auto path = platform::originalPathOfRecord(record, top);
        if (!path) continue;
        // What the reader hands back is a whole, absolute path of real components.
        if (path->isEmpty() || !path->startsWith('/') || path->contains('\0')) std::abort();
        for (const QByteArray& part : path->split('/'))
            if (part == "." || part == "..") std::abort();
    }
    return 0;
}
