// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/history/HistoryFileMark.h"

#include <QFile>
#include <QSet>
#include <optional>
#include <sqlite3.h>

#include "platform/files/OutsideFile.h"

namespace metrics_history {

namespace {

constexpr qint64 kHeaderBytes = 100;

quint32 bigEndianAt(const QByteArray& bytes, int offset) {
    quint32 value = 0;
    for (int i = 0; i < 4; ++i) value = (value << 8) | quint8(bytes[offset + i]);
    return value;
}

// The names of the tables and indexes in the database at `path`; nothing when they cannot be read,
// with `busy` set when another connection's lock outlasted the wait.
std::optional<QSet<QString>> schemaNames(const QString& path, bool* busy) {
    sqlite3* db = nullptr;
    // Read-only on a database without a write-ahead log: no file is made beside it, none written.
    int rc = sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                             nullptr);
    std::optional<QSet<QString>> names;
    sqlite3_stmt* statement = nullptr;
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, 2000);
    if (rc == SQLITE_OK) rc = sqlite3_prepare_v2(db, "SELECT name FROM sqlite_master;", -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        names.emplace();
        while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
            const unsigned char* name = sqlite3_column_text(statement, 0);
            names->insert(name ? QString::fromUtf8(reinterpret_cast<const char*>(name)) : QString());
        }
        if (rc != SQLITE_DONE) names.reset();
    }
    *busy = (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED;
    sqlite3_finalize(statement);
    if (db) sqlite3_close(db);
    return names;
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
    const auto names = schemaNames(path, &busy);
    if (busy) return {HistoryFileKind::unreadable, {}};
    if (!names) return {HistoryFileKind::unrecognised, QStringLiteral("a database whose tables cannot be read")};
    // The history's table and index, and the table SQLite keeps for AUTOINCREMENT.
    static const QSet<QString> own{QStringLiteral("system_telemetry"), QStringLiteral("idx_telemetry_timestamp"),
                                   QStringLiteral("sqlite_sequence")};
    if (!names->contains(QStringLiteral("system_telemetry")) || !own.contains(*names))
        return {HistoryFileKind::otherDatabase, other};
    return {HistoryFileKind::earlierOwn, {}};
}

}  // namespace metrics_history
