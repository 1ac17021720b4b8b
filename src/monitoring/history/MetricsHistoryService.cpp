// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/history/MetricsHistoryService.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <limits>
#include <sqlite3.h>

#include "core/MainThreadHandoff.h"
#include "monitoring/history/HistoryFileMark.h"
#include "monitoring/history/HistorySchema.h"
#include "monitoring/history/SerialWorkQueue.h"
#include "platform/Locations.h"
#include "platform/NameText.h"
#include "platform/Notices.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/OwnFile.h"
#include "platform/files/SetAside.h"

namespace {

constexpr const char* kInsert =
    "INSERT INTO system_telemetry (\n"
    "    timestamp, cpu_percent, ram_used, ram_total, disk_used,\n"
    "    disk_read_bps, disk_write_bps, download_bps, upload_bps,\n"
    "    gpu_percent, battery_watts, top_app_name, top_app_cpu, top_app_ram\n"
    ") VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?);";

constexpr const char* kSelect =
    "SELECT id, timestamp, cpu_percent, ram_used, ram_total, disk_used,\n"
    "       disk_read_bps, disk_write_bps, download_bps, upload_bps,\n"
    "       gpu_percent, battery_watts, top_app_name, top_app_cpu, top_app_ram\n"
    "FROM system_telemetry\n"
    "WHERE timestamp >= ?\n"
    "ORDER BY timestamp ASC;";

constexpr const char* kPrune = "DELETE FROM system_telemetry WHERE timestamp < ?;";

constexpr const char* kOpenFailure = "Failed to open SQLite metrics history database";

// Unsigned amounts above the signed range are stored as the largest signed value.
sqlite3_int64 storedAmount(quint64 value) {
    return value > quint64(std::numeric_limits<sqlite3_int64>::max()) ? std::numeric_limits<sqlite3_int64>::max()
                                                                       : sqlite3_int64(value);
}

}  // namespace

MetricsHistoryService::Clock MetricsHistoryService::systemClock() {
    return {[] { return std::chrono::steady_clock::now(); },
            [] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; }};
}

std::optional<QString> MetricsHistoryService::defaultDatabasePath() {
    const QString support = platform::applicationSupportDirectory();
    if (support.isEmpty()) return std::nullopt;
    return support + QStringLiteral("/Harborstead/metrics_history.sqlite");
}

MetricsHistoryService& MetricsHistoryService::shared() {
    static MetricsHistoryService* instance = new MetricsHistoryService(defaultDatabasePath());
    return *instance;
}

MetricsHistoryService::MetricsHistoryService(std::optional<QString> databasePath, Clock clock)
    : m_clock(std::move(clock)), m_queue(std::make_unique<SerialWorkQueue>()) {
    // The connection is made, used and closed on the owner thread only.
    m_queue->post([this, databasePath] { openDatabase(databasePath); });
    m_queue->post([this] { createTable(); });
    m_queue->post([this] { pruneOldRecords(); });
}

MetricsHistoryService::~MetricsHistoryService() {
    m_queue->post([this] {
        if (m_db) sqlite3_close(m_db);
        m_db = nullptr;
    });
    m_queue.reset();  // runs what is queued, then stops
}

void MetricsHistoryService::waitUntilIdle() { m_queue->waitUntilIdle(); }

namespace {

// How long a statement waits for another connection's lock before it gives up.
constexpr int kBusyTimeoutMs = 2000;

// Opens the file and reads its catalogue once; the open itself reads nothing, so a file that is
// not a database only shows on that first read. That read waits for a lock as every later one
// does: another process holding the database a moment is no reason to go without history. The
// SQLite result code of the first failure.
int openAndProbe(const QString& path, sqlite3** out) {
    sqlite3* db = nullptr;
    // An exact text (a link's target keeps its bytes): SQLite takes the bytes themselves.
    const QByteArray native = platform::names::exactBytes(path);
    int rc = sqlite3_open_v2(native.constData(), &db,
                             SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_busy_timeout(db, kBusyTimeoutMs);
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "SELECT count(*) FROM sqlite_master;", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        if (db) sqlite3_close(db);
        return rc;
    }
    *out = db;
    return SQLITE_OK;
}

}  // namespace

namespace {

// The history is off for this run: said now in the present, and in the past once the notice is
// shown again in a later run, which records.
platform::Notice historyOff(const QString& now, const QString& then, const QByteArray& terminalLine) {
    return {QStringLiteral("History Is Off"), now, terminalLine, QStringLiteral("History Was Off"), then};
}

}  // namespace

QString MetricsHistoryService::corruptFilePath(const QString& databasePath, const QDate& today) {
    return platform::files::asideName(databasePath, QStringLiteral("corrupt"), today);
}

void MetricsHistoryService::openDatabase(const std::optional<QString>& path) {
    m_path = path;
    if (!path) return;
    // An error is left to the open below. A folder that is there is not made again: Qt would make
    // it anew under a re-encoded name when its name is not UTF-8.
    const QString folder = QFileInfo(*path).absolutePath();
    if (platform::files::isAbsent(folder)) QDir().mkpath(folder);
    // The folders above are the user's layout (a linked ~/.local/share among them) and are resolved
    // first; a link at the database itself is followed only to a regular file of the user's. SQLite
    // then refuses any link on the way, so what it opens is what was judged.
    const platform::files::OwnFilePlace place = platform::files::ownFilePlace(*path);
    if (!place.refusal.isEmpty()) {
        m_retryOpen = false;
        m_lastOpenAttempt = m_clock.monotonic();
        if (place.linked) {
            // The user's link, and what it leads to, whatever its kind: left as they are, and said where it led.
            using platform::files::whereLinkLeads;
            const QString where = whereLinkLeads(*path, place.path, place.kind);
            platform::notices::say(historyOff(
                QStringLiteral("The history of this computer's readings was not opened: %1, not Harborstead's "
                               "history. It was left as it is, and nothing is recorded while Harborstead runs.")
                    .arg(where),
                QStringLiteral("The history of this computer's readings was not opened: %1, not Harborstead's "
                               "history. It was left as it was, and nothing was recorded in that run.")
                    .arg(where),
                QByteArray(kOpenFailure) + ": " +
                    whereLinkLeads(*path, place.path, place.kind, platform::files::Naming::plain).toLocal8Bit() +
                    "; left it as it is"));
            return;
        }
        platform::notices::say(historyOff(QStringLiteral("The history of this computer's readings could not be opened at %1 "
                                                         "(it is %2); nothing is recorded while Harborstead runs.")
                                              .arg(platform::names::inSentence(*path), place.refusal),
                                          QStringLiteral("The history of this computer's readings could not be opened at %1 "
                                                         "(it was %2); nothing was recorded in that run.")
                                              .arg(platform::names::inSentence(*path), place.refusal),
                                          QByteArray(kOpenFailure) + ": it is " + place.refusal.toLocal8Bit()));
        return;
    }
    const QString file = place.path;
    // What the file holds decides whether it is the history's: another program's database is never
    // written, and anything behind a link or a second name that is not the history is the user's.
    const metrics_history::HistoryFile judged = metrics_history::judgeHistoryFile(file);
    using Kind = metrics_history::HistoryFileKind;
    if (judged.kind == Kind::otherDatabase || (judged.kind == Kind::unrecognised && place.reachedFromElsewhere())) {
        m_retryOpen = false;
        m_lastOpenAttempt = m_clock.monotonic();
        const QString how = platform::files::howReached(*path, place);
        platform::notices::say(historyOff(
            QStringLiteral("The history of this computer's readings was not opened: %1, which holds %2, not "
                           "Harborstead's history. It was left as it is, and nothing is recorded while Harborstead runs.")
                .arg(how, judged.holds),
            QStringLiteral("The history of this computer's readings was not opened: %1, which held %2, not "
                           "Harborstead's history. It was left as it was, and nothing was recorded in that run.")
                .arg(how, judged.holds),
            QByteArray(kOpenFailure) + ": " +
                platform::files::howReached(*path, place, platform::files::Naming::plain).toLocal8Bit() + " holding " +
                judged.holds.toLocal8Bit() + "; left it as it is"));
        return;
    }
    sqlite3* db = nullptr;
    // Not a database, at the history's own place under its only name: the history's own file, damaged.
    int rc = judged.kind == Kind::unrecognised ? SQLITE_NOTADB : openAndProbe(file, &db);
    if ((rc & 0xff) == SQLITE_NOTADB || (rc & 0xff) == SQLITE_CORRUPT) {
        // A damaged file would otherwise switch the history off on every start. It is kept, under
        // another name, and a fresh database takes its place; a link to it stays and leads to the new one.
        if (const auto aside = platform::files::setAside(file, QStringLiteral("corrupt"))) {
            platform::notices::say(
                {QStringLiteral("History Set Aside"),
                 QStringLiteral("The history of this computer's readings was damaged. It was kept as %1, and a new "
                                "history was started.")
                     .arg(platform::names::inSentence(QFileInfo(*aside).fileName())),
                 "Metrics history database was damaged; moved it aside to " + QFile::encodeName(*aside) +
                     " and started a new one"});
            rc = openAndProbe(file, &db);
        }
    }
    if (rc != SQLITE_OK) {
        // Still locked by another process after the wait: opened again with a later sample.
        const int primary = rc & 0xff;
        m_retryOpen = primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
        m_lastOpenAttempt = m_clock.monotonic();
        const QString where = platform::names::inSentence(*path);
        platform::notices::say(historyOff(
            m_retryOpen ? QStringLiteral("The history of this computer's readings at %1 is locked by another "
                                         "program; Harborstead tries again later and records nothing until then.")
                              .arg(where)
                        : QStringLiteral("The history of this computer's readings could not be opened at %1; "
                                         "nothing is recorded while Harborstead runs.")
                              .arg(where),
            m_retryOpen ? QStringLiteral("The history of this computer's readings at %1 was locked by another "
                                         "program; nothing was recorded while it stayed locked.")
                              .arg(where)
                        : QStringLiteral("The history of this computer's readings could not be opened at %1; "
                                         "nothing was recorded in that run.")
                              .arg(where),
            QByteArray(kOpenFailure) + (m_retryOpen ? "; it is locked, trying again later" : "")));
        return;
    }
    m_retryOpen = false;
    m_db = db;
}

bool MetricsHistoryService::reopenWhenDue() {
    if (m_db) return true;
    if (!m_retryOpen || !m_lastOpenAttempt ||
        std::chrono::duration<double>(m_clock.monotonic() - *m_lastOpenAttempt).count() < kReopenGapSeconds)
        return false;
    openDatabase(m_path);
    if (!m_db) return false;
    createTable();
    pruneOldRecords();
    return true;
}

void MetricsHistoryService::wrote(int rc) {
    if (rc == SQLITE_OK || rc == SQLITE_DONE || rc == SQLITE_ROW) {
        m_writeFailureSaid = false;
        return;
    }
    // A database whose catalogue reads but whose pages are damaged (or a full disk) opens and
    // then keeps nothing: said once, until a write goes through again.
    if (m_writeFailureSaid) return;
    m_writeFailureSaid = true;
    const QString why = QString::fromUtf8(sqlite3_errstr(rc));
    const QString where = m_path ? *m_path : QString();
    platform::notices::say(
        {QStringLiteral("History Not Recorded"),
         QStringLiteral("The history of this computer's readings at %1 could not be written (%2); nothing is "
                        "recorded until a write succeeds again.")
             .arg(platform::names::inSentence(where), why),
         "Metrics history database could not be written: " + why.toUtf8(), QString(),
         QStringLiteral("The history of this computer's readings at %1 could not be written (%2); nothing was "
                        "recorded until a write succeeded again.")
             .arg(platform::names::inSentence(where), why)});
}

void MetricsHistoryService::createTable() {
    if (!m_db) return;
    wrote(sqlite3_exec(m_db, metrics_history::kSchema, nullptr, nullptr, nullptr));
    // A new history, or an earlier version's, takes the mark that makes it the history's own.
    sqlite3_stmt* statement = nullptr;
    int mark = 0;
    if (sqlite3_prepare_v2(m_db, "PRAGMA application_id;", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        mark = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (mark != metrics_history::kApplicationId)
        wrote(sqlite3_exec(m_db,
                           QByteArray("PRAGMA application_id = " + QByteArray::number(metrics_history::kApplicationId) + ";")
                               .constData(),
                           nullptr, nullptr, nullptr));
}

void MetricsHistoryService::pruneOldRecords() {
    if (!m_db) return;
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(m_db, kPrune, -1, &statement, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_bind_double(statement, 1, m_clock.unixSeconds() - kRetentionSeconds);
        rc = sqlite3_step(statement);
    }
    sqlite3_finalize(statement);
    wrote(rc);
}

void MetricsHistoryService::recordMetrics(double cpuPercent, quint64 ramUsed, quint64 ramTotal, qint64 diskUsed,
                                          qint64 diskReadBps, qint64 diskWriteBps, qint64 downloadBps,
                                          qint64 uploadBps, std::optional<double> gpuPercent, std::optional<double> batteryWatts,
                                          const QString& topAppName, double topAppCpu, quint64 topAppRam) {
    const auto now = m_clock.monotonic();
    const double nowUnix = m_clock.unixSeconds();
    m_queue->post([=, this] {
        if (!reopenWhenDue()) return;
        if (m_lastRecordedTimestamp &&
            std::chrono::duration<double>(now - *m_lastRecordedTimestamp).count() < kMinimumGapSeconds)
            return;
        // Set before inserting, so a failed insert also waits its 30 seconds.
        m_lastRecordedTimestamp = now;
        sqlite3_stmt* statement = nullptr;
        int rc = sqlite3_prepare_v2(m_db, kInsert, -1, &statement, nullptr);
        if (rc == SQLITE_OK) {
            const QByteArray name = topAppName.toUtf8();
            sqlite3_bind_double(statement, 1, nowUnix);
            sqlite3_bind_double(statement, 2, cpuPercent);
            sqlite3_bind_int64(statement, 3, storedAmount(ramUsed));
            sqlite3_bind_int64(statement, 4, storedAmount(ramTotal));
            sqlite3_bind_int64(statement, 5, diskUsed);
            sqlite3_bind_int64(statement, 6, diskReadBps);
            sqlite3_bind_int64(statement, 7, diskWriteBps);
            sqlite3_bind_int64(statement, 8, downloadBps);
            sqlite3_bind_int64(statement, 9, uploadBps);
            if (gpuPercent) sqlite3_bind_double(statement, 10, *gpuPercent);
            else sqlite3_bind_null(statement, 10);
            if (batteryWatts) sqlite3_bind_double(statement, 11, *batteryWatts);
            else sqlite3_bind_null(statement, 11);
            sqlite3_bind_text(statement, 12, name.constData(), int(name.size()), SQLITE_TRANSIENT);
            sqlite3_bind_double(statement, 13, topAppCpu);
            sqlite3_bind_int64(statement, 14, storedAmount(topAppRam));
            rc = sqlite3_step(statement);
        }
        sqlite3_finalize(statement);
        wrote(rc);
    });
}

QList<MetricDataPoint> MetricsHistoryService::selectSince(double since) {
    QList<MetricDataPoint> rows;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(m_db, kSelect, -1, &statement, nullptr) == SQLITE_OK) {
        sqlite3_bind_double(statement, 1, since);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            MetricDataPoint point;
            point.id = sqlite3_column_int64(statement, 0);
            point.timestamp = QDateTime::fromMSecsSinceEpoch(qint64(sqlite3_column_double(statement, 1) * 1000.0));
            point.cpuPercent = sqlite3_column_double(statement, 2);
            const sqlite3_int64 ramUsed = sqlite3_column_int64(statement, 3);
            point.ramUsedBytes = ramUsed < 0 ? 0 : quint64(ramUsed);
            const sqlite3_int64 ramTotal = sqlite3_column_int64(statement, 4);
            point.ramTotalBytes = ramTotal < 1 ? 1 : quint64(ramTotal);
            point.diskUsedBytes = sqlite3_column_int64(statement, 5);
            point.diskReadBps = sqlite3_column_int64(statement, 6);
            point.diskWriteBps = sqlite3_column_int64(statement, 7);
            point.downloadBps = sqlite3_column_int64(statement, 8);
            point.uploadBps = sqlite3_column_int64(statement, 9);
            if (sqlite3_column_type(statement, 10) != SQLITE_NULL) point.gpuPercent = sqlite3_column_double(statement, 10);
            // Earlier files stored 0 W where there was no reading: a draw is above 0.
            if (sqlite3_column_type(statement, 11) != SQLITE_NULL && sqlite3_column_double(statement, 11) > 0)
                point.batteryWatts = sqlite3_column_double(statement, 11);
            const unsigned char* name = sqlite3_column_text(statement, 12);
            point.topAppName = name ? QString::fromUtf8(reinterpret_cast<const char*>(name),
                                                        sqlite3_column_bytes(statement, 12))
                                    : QStringLiteral("App");
            point.topAppCpu = sqlite3_column_double(statement, 13);
            const sqlite3_int64 topRam = sqlite3_column_int64(statement, 14);
            point.topAppRamBytes = topRam < 0 ? 0 : quint64(topRam);
            rows.append(point);
        }
    }
    sqlite3_finalize(statement);
    return rows;
}

void MetricsHistoryService::fetchHistory(HistoryTimeRange range, int maxPoints, QObject* context,
                                         Completion completion) {
    if (range == HistoryTimeRange::live) {
        if (completion) completion({});
        return;
    }
    // The answer is dropped when the caller's context is gone by then; without a context it is
    // owned by the application itself.
    const QPointer<QObject> owner(context ? context : QCoreApplication::instance());
    const double rangeSeconds = seconds(range);
    m_queue->post([=, this] {
        QList<MetricDataPoint> result;
        if (reopenWhenDue()) result = metrics_history::thin(selectSince(m_clock.unixSeconds() - rangeSeconds), maxPoints);
        if (!completion) return;
        postToMainThread(owner, [completion, result](QObject&) { completion(result); });
    });
}
