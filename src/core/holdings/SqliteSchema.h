// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the schema a SQLite database keeps on its first pages: the tables its statements create,
// each with the names of its columns, without opening the database.

#include <functional>
#include <string_view>
#include <vector>

namespace sqlite_schema {

// Whether `bytes` start as every database SQLite writes does (SQLCipher's encrypted ones never do).
bool isSqlite(std::string_view bytes);

struct Table {
    std::string_view name;                  // as written, its quotes taken off
    std::vector<std::string_view> columns;  // the columns' names, as written
};

// Calls `table` for each `CREATE TABLE` statement the first bytes of a database hold, in order,
// until it answers true; true then.
bool anyTable(std::string_view bytes, const std::function<bool(const Table&)>& table);

}  // namespace sqlite_schema
