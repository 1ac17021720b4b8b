// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: A store's pages read where they lie: an LMDB environment's sub-databases' names and
// a SQLite table's keys and values, from any bytes, the first page at hand and the rest read from
// the same bytes where a tree leads, never more reads than the bound.

#include "FuzzInput.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "core/holdings/LmdbNames.h"
#include "core/holdings/SqliteRows.h"
#include "core/holdings/StorePages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    size_t bytesRead = 0;
    StorePages pages(bytes.substr(0, std::min<size_t>(size, 4096)), size,
                     [&](uint64_t offset, size_t length) -> std::optional<std::string> {
                         if (offset > bytes.size()) std::abort();  // nothing is asked past the file's end
                         bytesRead += length;
                         return std::string(bytes.substr(size_t(offset), length));
                     });
    lmdb_names::anyName(pages, [](std::string_view name) {
        if (name.empty()) std::abort();
        return false;
    });
    for (const char* table : {"data", "ItemTable"})
        for (const sqlite_rows::Values kind : {sqlite_rows::Values::text, sqlite_rows::Values::textOrBytes})
            sqlite_rows::anyValue(pages, table, 1, 1000, kind, [](std::string_view value) {
                if (value.size() > 64 * 1024) std::abort();  // a value is gathered to a bound
                return false;
            });
    if (pages.reads() > StorePages::kMostReads) std::abort();
    return 0;
}
