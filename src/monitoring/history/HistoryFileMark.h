// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether a file is the history's own database, judged by what it holds before anything opens it
// for writing: the database this program makes carries its mark (SQLite's application_id); one
// made by an earlier version, before the mark, holds the history's own tables and nothing else.

#include <QString>
#include <optional>

namespace metrics_history {

// The mark in the database header of every history this program makes ("HBST").
inline constexpr int kApplicationId = 0x48425354;

enum class HistoryFileKind {
    none,             // no file, or an empty one: a new history may be made there
    marked,           // a database carrying the mark
    earlierOwn,       // unmarked, with the history's own tables alone: adopted and marked
    otherDatabase,    // another program's database (another mark, a write-ahead log, other tables)
    unrecognised,     // not a database at all, or one whose tables cannot be read
    unreadable,       // there, but not readable now (no permission, another program's lock): the open says why
};

struct HistoryFile {
    HistoryFileKind kind = HistoryFileKind::none;
    QString holds;  // what it holds, for a notice ("another program's database"); empty when its own
};

// Reads the header of the regular file at `path` (an exact text, platform::names::exactText) (never through a final link) and, for an unmarked
// database, its list of tables with a read-only connection that writes nothing anywhere.
HistoryFile judgeHistoryFile(const QString& path);

}  // namespace metrics_history
