// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: The Trash's records: the entry name and .trashinfo record made for any name bytes.
// (No reader of .trashinfo records exists yet; this holds the writer to what a reader relies on.)

#include "FuzzInput.h"
#include <cstdlib>

#include "platform/files/FreedesktopTrash.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray name = fuzz::bytes(data, size);
    for (const int attempt : {1, 2, 1000}) {
        const QByteArray entry = platform::trashEntryName(name, attempt);
        if (entry.size() + qsizetype(qstrlen(".trashinfo")) > 255) std::abort();  // the record's name fits a file name
    }
    const QByteArray record = platform::trashInfoRecord("/home/u/" + name, QStringLiteral("2026-01-01T00:00:00"));
    if (record.count('\n') != 3) std::abort();  // a name never adds a line to its record
    return 0;
}
