// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/history/HistoryFileMark.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <optional>
#include <sqlite3.h>

#include "monitoring/history/HistorySchema.h"
#include "platform/NameText.h"
#include "platform/files/OutsideFile.h"

namespace metrics_history {

namespace {

constexpr qint64 kHeaderBytes = 100;

quint32 bigEndianAt(const QByteArray& bytes, int offset) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// One entry of a database's schema: its kind, name, table and the statement that makes it.
using SchemaEntry = QStringList;

// The schema entries of the open database `db`; nothing when they cannot be read, with `rc` the
// SQLite result that stopped the reading.
std::optional<QSet<SchemaEntry>> schemaOf(sqlite3* db, int* rc) {
    sqlite3_stmt* statement = nullptr;
    std::optional<QSet<SchemaEntry>> entries;
    *rc = sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_master;", -1, &statement, nullptr);
    if (*rc == SQLITE_OK) {
        entries.emplace();
        while ((*rc = sqlite3_step(statement)) == SQLITE_ROW) {
            SchemaEntry entry;
            for (int column = 0; column < 4; ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                entry << (text ? QString::fromUtf8(reinterpret_cast<const char*>(text)) : QString());
            }
            entries->insert(entry);
        }
        if (*rc != SQLITE_DONE) entries.reset();
        else *rc = SQLITE_OK;
    }
    sqlite3_finalize(statement);
    return entries;
}

// The schema entries in the database at `path`; nothing when they cannot be read, with `busy` set
// when another connection's lock outlasted the wait.
std::optional<QSet<SchemaEntry>> schemaAt(const QString& path, bool* busy) {
    sqlite3* db = nullptr;
    // Read-only on a database without a write-ahead log: no file is made beside it, none written.
    int rc = sqlite3_open_v2(platform::names::exactBytes(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    std::optional<QSet<SchemaEntry>> entries;
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 2000);
    if (rc == SQLITE_OK) entries = schemaOf(db, &rc);
    *busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    if (db) sqlite3_close(db);
    return entries;
}

// The schema entries the history's own statements make, as SQLite records them (the same text an
// earlier version's file holds): made once in a database in memory.
const QSet<SchemaEntry>& ownSchema() {
    static const QSet<SchemaEntry> own = [] {
        sqlite3* db = nullptr;
        int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr);
        std::optional<QSet<SchemaEntry>> entries;
        if (rc == SQLITE_OK) entries = schemaOf(db, &rc);
        if (db) sqlite3_close(db);
        return entries.value_or(QSet<SchemaEntry>());
    }();
    return own;
}

}  // namespace

HistoryFile judgeHistoryFile(const QString& path) {
    const std::optional<QByteArray> header = platform::files::readOutsideFileHead(path, kHeaderBytes);
    if (!header) {
        if (platform::files::isAbsent(path)) return {HistoryFileKind::none, {}};
        return {HistoryFileKind::unreadable, {}};
    }
    if (header->isEmpty()) return {HistoryFileKind::none, {}};
    if (header->size() < kHeaderBytes || !header->startsWith(QByteArrayView("SQLite format 3\0", 16)))
        return {HistoryFileKind::unrecognised, QStringLiteral("something that is not a database")};
    const quint32 mark = bigEndianAt(*header, 68);
    if (mark == quint32(kApplicationId)) return {HistoryFileKind::marked, {}};
    const QString other = QStringLiteral("another program's database");
    // The history never used a write-ahead log (format versions 2), nor another program's mark.
    if (mark != 0 || (*header)[18] != 1 || (*header)[19] != 1) return {HistoryFileKind::otherDatabase, other};
    bool busy = false;
    const auto schema = schemaAt(path, &busy);
    if (busy) return {HistoryFileKind::unreadable, {}};
    if (!schema) return {HistoryFileKind::unrecognised, QStringLiteral("a database whose tables cannot be read")};
    // Exactly what the history's own statements make (its table, its index, the table SQLite keeps
    // for AUTOINCREMENT), or all of it but the index (an earlier start ended between the two):
    // a table of that name with other columns, or anything beside it, is the user's.
    const QSet<SchemaEntry>& own = ownSchema();
    const bool holdsTheTable = std::any_of(schema->begin(), schema->end(), [](const SchemaEntry& entry) {
        return entry.value(1) == QLatin1String("system_telemetry");
    });
    if (own.isEmpty() || !holdsTheTable || !own.contains(*schema)) return {HistoryFileKind::otherDatabase, other};
    return {HistoryFileKind::earlierOwn, {}};
}

}  // namespace metrics_history
