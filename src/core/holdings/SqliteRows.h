// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads a few rows of a SQLite database's table from the pages at hand, without opening the
// database: the schema's record gives the table's root page, whose B-tree leaves hold its rows.

#include <functional>
#include <string_view>

namespace sqlite_rows {

// Calls `value` with the text in column `column` (counted from 0, as the table's statement lists
// them) of each of the first `most` rows of `table` that the pages within `bytes` hold, until it
// answers true; true then. A row whose column is no text, a page past `bytes` and a value longer
// than its page are passed.
bool anyText(std::string_view bytes, std::string_view table, size_t column, size_t most,
             const std::function<bool(std::string_view)>& value);

}  // namespace sqlite_rows
