// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a few rows of a SQLite database's table without opening the database: the schema's record
// gives the table's root page, whose B-tree leaves hold its rows, each page read where it lies.

#include <functional>
#include <string_view>

class StorePages;

namespace sqlite_rows {

// Which values of a column are handed over.
enum class Values {
    text,         // its text only
    textOrBytes,  // its text, or its bytes where it holds a BLOB
};

// Calls `value` with the value in column `column` (counted from 0, as the table's statement lists
// them) of each of the first `most` rows of `table`, until it answers true; true then. The pages
// are read through `pages` (as many as its bound on reads lets); a value that goes on onto overflow
// pages is followed there, up to its first 64 KB. A row whose column holds another kind of value, a
// page that cannot be read and a value whose pages run out are passed.
bool anyValue(StorePages& pages, std::string_view table, size_t column, size_t most, Values kind,
              const std::function<bool(std::string_view)>& value);

}  // namespace sqlite_rows
