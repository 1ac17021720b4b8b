// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the entries of a LevelDB table file (`.ldb`, `.sst`) read whole: its footer, its index and
// each data block, uncompressed or Snappy-compressed, as Chromium's web storage keeps them.

#include <functional>
#include <string_view>

namespace leveldb_table {

// Whether `bytes`, a whole file `fileBytes` long, end with a table's footer.
bool isTable(std::string_view bytes, long long fileBytes);

// Calls `entry` with each user key and value of the table's data blocks, until it answers true;
// true then. A block that is not read (another compression, a length that does not fit) is passed.
bool anyEntry(std::string_view bytes, const std::function<bool(std::string_view key, std::string_view value)>& entry);

}  // namespace leveldb_table
