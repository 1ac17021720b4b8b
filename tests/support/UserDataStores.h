// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own data as mail, chat, calendar and sync clients lay it out at their Linux places, in
// each program's documented shape, with made-up content: what a folder offered whole may hold.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <sqlite3.h>

namespace testenv::userdata {

inline QString put(const QString& path, const QByteArray& content) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly)) file.write(content);
    return path;
}

// A SQLite database made by SQLite itself from `sql` (its schema and rows).
inline QString database(const QString& path, const char* sql) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile::remove(path);
    sqlite3* db = nullptr;
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    sqlite3_close(db);
    return path;
}

// Bytes no reader can tell from an encrypted file's: the same every run.
inline QByteArray noise(qint64 bytes, quint32 seed = 0x9e3779b9u) {
    QByteArray out(bytes, '\0');
    quint32 x = seed;
    for (qint64 i = 0; i < bytes; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out[i] = char(x & 0xff);
    }
    return out;
}

inline const QByteArray kMbox =
    "From - Mon Jan 08 09:14:02 2024\r\nX-Mozilla-Status: 0001\r\nReturn-Path: <ana@example.org>\r\n"
    "From: Ana Example <ana@example.org>\r\nTo: me@example.org\r\nSubject: Lunch\r\n\r\nSee you at noon.\r\n";
inline const QByteArray kMessage =
    "Return-Path: <ana@example.org>\nFrom: Ana Example <ana@example.org>\nTo: me@example.org\n"
    "Subject: Tickets\n\nBoth are booked.\n";
inline const QByteArray kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar//EN\r\nBEGIN:VEVENT\r\nUID:4f1c@example.org\r\n"
    "DTSTART:20240110T090000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
inline const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Example\r\nEMAIL:ana@example.org\r\nEND:VCARD\r\n";

// Thunderbird's profile: its settings, its local folders' Inbox (an mbox), its message index.
inline void thunderbirdProfile(const QString& profile) {
    put(profile + "/prefs.js", "user_pref(\"mail.server.server1.name\", \"Local Folders\");\n");
    put(profile + "/Mail/Local Folders/Inbox", kMbox);
    put(profile + "/Mail/Local Folders/Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
}

// Evolution's data: its local mail, a Maildir (each message a file in cur or new), and its calendar.
inline void evolutionData(const QString& data) {
    put(data + "/evolution/mail/local/cur/1704700800.M1P2Q3.laptop:2,S", kMessage);
    QDir().mkpath(data + "/evolution/mail/local/new");
    QDir().mkpath(data + "/evolution/mail/local/tmp");
    put(data + "/evolution/calendar/system/calendar.ics", kCalendar);
}

// Signal Desktop's settings folder: its messages in a SQLCipher database (bytes that are not
// SQLite's) and the key to it in config.json beside.
inline void signalConfig(const QString& config) {
    put(config + "/config.json",
        "{\n  \"key\": \"3c1f0a9e5b7d2c4e6f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6\"\n}");
    put(config + "/sql/db.sqlite", noise(64 * 4096));
}

// rclone's cache of a mount with `--vfs-cache-mode writes`: the document itself under vfs and its
// record under vfsMeta, `"Dirty": true` while it waits to be uploaded.
inline void rcloneCached(const QString& cache, const QString& document, bool dirty) {
    put(cache + "/vfs/gdrive/" + document, QByteArray(400'000, 'd'));
    put(cache + "/vfsMeta/gdrive/" + document,
        QByteArray("{\"ModTime\":\"2024-01-08T09:14:02.123456789+01:00\",\"ATime\":\"2024-01-08T09:20:11.5+01:00\","
                   "\"Size\":400000,\"Rs\":[{\"Pos\":0,\"Size\":400000}],\"Fingerprint\":\"\",\"Dirty\":") +
            (dirty ? "true" : "false") + "}");
}

}  // namespace testenv::userdata
