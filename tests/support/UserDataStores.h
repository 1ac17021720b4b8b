// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's own data as mail, chat, calendar and sync clients lay it out at their Linux places, in
// each program's documented shape, with made-up content: what a folder offered whole may hold; and
// the table of programs that keep their users' notes, libraries, task lists, journals, keys and
// wallets at their default places, each file in the form its program writes it.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>
#include <QStringList>
#include <sqlite3.h>

#include "support/FileChecks.h"

namespace testenv::userdata {

using testenv::put;

// A SQLite database made by SQLite itself from `sql` (its schema and rows).
inline QString database(const QString& path, const char* sql) {
    // The parent folders are made first because SQLite creates the database file but not missing
    // folders above it, so opening a path in a new folder would fail.
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A file left at the path from an earlier run is removed so the script starts on an empty
    // database; otherwise its CREATE TABLE statements would meet existing tables, and exec, which
    // stops at the first failing statement, would skip the rows too.
    QFile::remove(path);
    sqlite3* db = nullptr;
    // The whole script, schema and INSERTs together, runs in one exec call with no callback and no
    // error message. Failures to open or execute are not reported, and the path is returned
    // whatever happened.
    if (sqlite3_open(QFile::encodeName(path).constData(), &db) == SQLITE_OK) sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
    // Close runs on both branches: SQLite can hand back a handle even when open fails, and that
    // handle must still be released. It also accepts a null handle.
    sqlite3_close(db);
    // Returning the path lets callers build the file and use its name in one expression.
    return path;
}

// Bytes no reader can tell from an encrypted file's: the same every run.
inline QByteArray noise(qint64 bytes, quint32 seed = 0x9e3779b9u) {
    // The buffer is sized once and every byte is then overwritten, so the zero fill never survives
    // into the result. With `bytes` of 0 the loop does not run and an empty array comes back.
    QByteArray out(bytes, '\0');
    // One 32-bit state, advanced once per output byte. The same seed always gives the same
    // sequence, so a file's bytes match across runs. Different seeds give different contents,
    // which is why table entries pass their own seeds. A seed of 0 never leaves 0, so every byte
    // would be zero.
    quint32 x = seed;
    // Shift-and-xor steps of the xorshift kind. A nonzero state stays nonzero, so any nonzero seed
    // never falls into the all-zero rut.
    for (qint64 i = 0; i < bytes; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        // Only the low 8 bits of each new state are kept, one state step per byte; with the
        // default seed, the first byte is the low byte of the state after one round of the three
        // steps.
        out[i] = char(x & 0xff);
    }
    return out;
}

// One message in mbox form: it opens with the "From " separator line that divides messages in an
// mbox, then its headers and body, each line ending in CRLF.
inline const QByteArray kMbox =
    "From - Mon Jan 08 09:14:02 2024\r\nX-Mozilla-Status: 0001\r\nReturn-Path: <ana@example.org>\r\n"
    "From: Ana Example <ana@example.org>\r\nTo: me@example.org\r\nSubject: Lunch\r\n\r\nSee you at noon.\r\n";
// One message as a Maildir keeps it, one message per file: no "From " separator, and lines end in
// a bare LF.
inline const QByteArray kMessage =
    "Return-Path: <ana@example.org>\nFrom: Ana Example <ana@example.org>\nTo: me@example.org\n"
    "Subject: Tickets\n\nBoth are booked.\n";
// A calendar holding a single event, in iCalendar's nested BEGIN/END blocks with CRLF line ends.
inline const QByteArray kCalendar =
    "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Example//Calendar//EN\r\nBEGIN:VEVENT\r\nUID:4f1c@example.org\r\n"
    "DTSTART:20240110T090000Z\r\nSUMMARY:Dentist\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
// A single contact card in vCard form, built from the same BEGIN/END pattern and CRLF line ends as
// the calendar.
inline const QByteArray kCard = "BEGIN:VCARD\r\nVERSION:3.0\r\nFN:Ana Example\r\nEMAIL:ana@example.org\r\nEND:VCARD\r\n";

// Thunderbird's profile: its settings, its local folders' Inbox (an mbox), its message index.
inline void thunderbirdProfile(const QString& profile) {
    // The profile's settings file: one user_pref line that names the local folders account, enough
    // for a reader to know the folder as a mail profile.
    put(profile + "/prefs.js", "user_pref(\"mail.server.server1.name\", \"Local Folders\");\n");
    // The Inbox file has no extension and holds the mbox text, so its contents, not its name, mark
    // it as mail.
    put(profile + "/Mail/Local Folders/Inbox", kMbox);
    // The index beside the Inbox takes the Inbox's name plus .msf; it holds only a one-line
    // header, with no entries.
    put(profile + "/Mail/Local Folders/Inbox.msf", "// <!-- <mdb:mork:z v=\"1.4\"/> -->\n");
}

// Evolution's data: its local mail, a Maildir (each message a file in cur or new), and its calendar.
inline void evolutionData(const QString& data) {
    // The message file sits in cur, the Maildir folder for messages already seen. Its name is a
    // unique part followed by the ":2," flag suffix. Writing the file creates the path down to
    // cur.
    put(data + "/evolution/mail/local/cur/1704700800.M1P2Q3.laptop:2,S", kMessage);
    // Holds no file, so it is made by hand. A Maildir has three subfolders, cur, new and tmp, and
    // a tree missing one would not have that shape.
    QDir().mkpath(data + "/evolution/mail/local/new");
    // Also empty, and made for the same reason as new just above.
    QDir().mkpath(data + "/evolution/mail/local/tmp");
    // The calendar lands apart from the mail, under the data folder's own calendar branch.
    put(data + "/evolution/calendar/system/calendar.ics", kCalendar);
}

// Signal Desktop's settings folder: its messages in a SQLCipher database (bytes that are not
// SQLite's) and the key to it in config.json beside.
inline void signalConfig(const QString& config) {
    // The settings file holds the database key as a hex string in JSON. The value is made up and
    // opens nothing.
    put(config + "/config.json",
        "{\n  \"key\": \"3c1f0a9e5b7d2c4e6f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6\"\n}");
    // 64 pages of 4,096 bytes, so 262,144 bytes from the default seed. The file has a
    // page-multiple size but no SQLite header, the way an encrypted database looks on disk.
    put(config + "/sql/db.sqlite", noise(64 * 4096));
}

// rclone's cache of a mount with `--vfs-cache-mode writes`: the document itself under vfs and its
// record under vfsMeta, `"Dirty": true` while it waits to be uploaded.
inline void rcloneCached(const QString& cache, const QString& document, bool dirty) {
    // The cached document: 400,000 bytes, all 'd', under the vfs branch with the same relative
    // name that its record uses under vfsMeta.
    put(cache + "/vfs/gdrive/" + document, QByteArray(400'000, 'd'));
    // The record's Size and its one range (Pos 0, Size 400,000) match the document's length
    // exactly, and only the Dirty flag changes. For example, dirty=true ends the JSON with
    // "Dirty":true}, and false with "Dirty":false}.
    put(cache + "/vfsMeta/gdrive/" + document,
        QByteArray("{\"ModTime\":\"2024-01-08T09:14:02.123456789+01:00\",\"ATime\":\"2024-01-08T09:20:11.5+01:00\","
                   "\"Size\":400000,\"Rs\":[{\"Pos\":0,\"Size\":400000}],\"Fingerprint\":\"\",\"Dirty\":") +
            (dirty ? "true" : "false") + "}");
}


// One program's store of its user's data at its default place below the home, in the form the
// program writes it: a SQLite database made by SQLite from the program's own schema (`sql`), a
// file recorded from the program itself or its documentation (`recorded`, below
// tests/core/holdings/fixtures/user-data), or the bytes it writes (`text`).
struct ProgramStore {
    // Display name, and also the source of slug(); for example "Taskwarrior 3 (TaskChampion)"
    // gives the slug "Taskwarrior3TaskChampion".
    QString program;  // "Anki"
    // Plain description of what the program is; no method here reads it.
    QString sortOf;   // "flash cards"
    // Path relative to the home, '/'-separated with no leading slash; programFolder() and
    // sortOfPlace() both work from its first components.
    QString place;    // below the home: ".local/share/Anki2/User 1/collection.anki2"
    // The phrase the program's whole folder is expected to be described by, such as "a database"
    // or "a key store".
    QString kind;     // what the program's folder is said to hold: "notes and documents"
    // The table's braces fill fields in declaration order (sql, recorded, text, inCache), so
    // entries write `{}` to skip the earlier ones. When sql is non-empty it wins over the other
    // two sources.
    QByteArray sql = {};
    // File name below the fixtures folder, used only when sql is empty.
    QString recorded = {};
    // Bytes written as they stand when both sql and recorded are empty. The value may hold NUL
    // bytes, because it is a byte array and not a C string.
    QByteArray text = {};
    // What the file is by its structure alone in a cache ("sign-ins", "notes and documents");
    // empty: only its place keeps it.
    QString inCache = {};

    // Writes the file at `path`.
    void writeAt(const QString& path) const {
        // Precedence is fixed: SQL first, then inline text if no recording is named, then the
        // recording. An entry that sets several sources gets only the first of these.
        if (!sql.isEmpty()) {
            database(path, sql.constData());
            return;
        }
        // With neither sql nor recorded set, text is written even if it is empty, which makes an
        // empty file.
        if (recorded.isEmpty()) {
            put(path, text);
            return;
        }
        // The build's source-folder macro is a string literal, so it joins the fixtures path at
        // compile time. The recorded file is then read from the source tree, not from the build
        // folder.
        QFile file(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/user-data/") + recorded);
        // If the recording cannot be opened, an empty file is written in its place. A missing
        // recording therefore shows up as an empty file, not as an error here.
        put(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
    }
    // The program's own folder, below the home, that a leftover or orphan search offers whole.
    QString programFolder() const {
        // split always yields at least one element, so names[0] exists even for a place with no
        // '/'.
        const QStringList names = place.split('/');
        // By default the folder is the first component, for example ".task" from
        // ".task/pending.data" or ".electrum" from ".electrum/wallets/default_wallet".
        qsizetype depth = 1;
        // Settings live one level below .config: ".config/joplin-desktop/database.sqlite" keeps
        // two components and gives ".config/joplin-desktop".
        if (names[0] == ".config") depth = 2;
        else if (names[0] == ".local" && names.value(1) == "share") depth = 3;
        else if (names[0] == ".var" && names.value(1) == "app") depth = 3;
        // mid takes the first `depth` components and clips if fewer exist.
        // ".local/share/Anki2/User 1/collection.anki2" with depth 3 gives ".local/share/Anki2",
        // and ".var/app/org.zotero.Zotero/Zotero/zotero.sqlite" gives
        // ".var/app/org.zotero.Zotero". value(1) above returns an empty string rather than reading
        // past the end.
        return names.mid(0, depth).join('/');
    }
    // Which sort of place that is: "settings" (~/.config/<app>, ~/.<app>), "data"
    // (~/.local/share/<app>) or "sandbox" (~/.var/app/<id>).
    QString sortOfPlace() const {
        // The two prefixes cannot both match, so the order of the checks does not change the
        // result. The trailing slash means a place that is exactly ".var/app" falls through to
        // "settings".
        if (place.startsWith(".var/app/")) return QStringLiteral("sandbox");
        if (place.startsWith(".local/share/")) return QStringLiteral("data");
        return QStringLiteral("settings");
    }
    // A folder name of its own: "Anki".
    QString slug() const {
        QString out;
        for (const QChar c : program)
            if (c.isLetterOrNumber()) out += c;
        return out;
    }
};

// One note in the XML note format, shared by three table entries, so those three places get
// identical bytes.
inline const QByteArray kTomboyNote =
    "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<note version=\"0.3\" xmlns:link=\"http://beatniksoftware.com/tomboy/link\" "
    "xmlns:size=\"http://beatniksoftware.com/tomboy/size\" xmlns=\"http://beatniksoftware.com/tomboy\">\n"
    "  <title>Passport renewal</title>\n  <text xml:space=\"preserve\"><note-content version=\"0.1\">Passport renewal\n\n"
    "Bring two photos and the old passport.</note-content></text>\n"
    "  <last-change-date>2024-01-08T09:14:02.1234560+01:00</last-change-date>\n"
    "  <create-date>2024-01-08T09:10:00.0000000+01:00</create-date>\n  <open-on-startup>False</open-on-startup>\n</note>\n";

// The list is a function-local static, built once on the first call and kept until the program
// ends. Callers get a reference to that single list, and noise() in the entries runs only at that
// first build.
inline const QList<ProgramStore>& programStores() {
    // Each entry sets one source of bytes. Byte arrays built from literals with embedded NULs pass
    // an explicit length such as 10, because without it the array would end at the first zero
    // byte. Text made with `+` and noise() is assembled once, when the list is first built.
    static const QList<ProgramStore> stores{
        // Flash cards, references, e-books and comics.
        {"Anki", "flash cards", ".local/share/Anki2/User 1/collection.anki2", "notes and documents",
         "CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null, scm integer not null, "
         "ver integer not null, dty integer not null, usn integer not null, ls integer not null, conf text not null, "
         "models text not null, decks text not null, dconf text not null, tags text not null);"
         "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null, mod integer not null, "
         "usn integer not null, tags text not null, flds text not null, sfld integer not null, csum integer not null, "
         "flags integer not null, data text not null);"
         "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null, ord integer not null, "
         "mod integer not null, usn integer not null, type integer not null, queue integer not null, due integer not null, "
         "ivl integer not null, factor integer not null, reps integer not null, lapses integer not null, left integer not null, "
         "odue integer not null, odid integer not null, flags integer not null, data text not null);"
         "CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null, ease integer not null, "
         "ivl integer not null, lastIvl integer not null, factor integer not null, time integer not null, type integer not null);"
         "CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);"
         "INSERT INTO notes VALUES(1704700800000,'f1Xq',1,1704700800,0,'','la mer\x1fthe sea','la mer',0,0,'');",
         {}, {}, "notes and documents"},
        {"Zotero", "reference manager", ".var/app/org.zotero.Zotero/Zotero/zotero.sqlite", "notes and documents",
         "CREATE TABLE version (schema TEXT PRIMARY KEY, version INT NOT NULL);"
         "CREATE TABLE items (itemID INTEGER PRIMARY KEY, itemTypeID INT NOT NULL, dateAdded TIMESTAMP NOT NULL, "
         "libraryID INT NOT NULL, key TEXT NOT NULL, version INT NOT NULL DEFAULT 0, synced INT NOT NULL DEFAULT 0);"
         "CREATE TABLE itemAttachments (itemID INTEGER PRIMARY KEY, parentItemID INT, linkMode INT, contentType TEXT, "
         "path TEXT, syncState INT DEFAULT 0);"
         "CREATE TABLE itemNotes (itemID INTEGER PRIMARY KEY, parentItemID INT, note TEXT, title TEXT);"
         "CREATE TABLE collections (collectionID INTEGER PRIMARY KEY, collectionName TEXT NOT NULL, libraryID INT NOT NULL, key TEXT NOT NULL);"
         "INSERT INTO itemNotes VALUES(2,1,'<p>Chapter 3 argues the opposite.</p>','Chapter 3');",
         {}, {}, "notes and documents"},
        {"Zotero's attached files", "reference manager", ".var/app/org.zotero.Zotero/Zotero/storage/ABCD1234/Example - 2023 - Tides.pdf",
         "notes and documents", {}, {}, "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R >>\nendobj\n"},
        {"calibre", "e-book library", ".var/app/com.calibre_ebook.calibre/Calibre Library/metadata.db", "notes and documents",
         "CREATE TABLE books (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT NOT NULL DEFAULT 'Unknown', sort TEXT, "
         "timestamp TIMESTAMP, pubdate TIMESTAMP, series_index REAL NOT NULL DEFAULT 1.0, author_sort TEXT, isbn TEXT DEFAULT '', "
         "lccn TEXT DEFAULT '', path TEXT NOT NULL DEFAULT '', flags INTEGER NOT NULL DEFAULT 1, uuid TEXT, has_cover BOOL DEFAULT 0, "
         "last_modified TIMESTAMP NOT NULL DEFAULT '2000-01-01 00:00:00+00:00');"
         "CREATE TABLE authors (id INTEGER PRIMARY KEY, name TEXT NOT NULL COLLATE NOCASE, sort TEXT COLLATE NOCASE, link TEXT NOT NULL DEFAULT '');"
         "CREATE TABLE annotations (id INTEGER PRIMARY KEY, book INTEGER NOT NULL, format TEXT NOT NULL COLLATE NOCASE, "
         "user_type TEXT NOT NULL, user TEXT NOT NULL, timestamp REAL NOT NULL, annot_id TEXT NOT NULL, annot_type TEXT NOT NULL, "
         "annot_data TEXT NOT NULL, searchable_text TEXT NOT NULL DEFAULT '');"
         "INSERT INTO books(title, path) VALUES('Tide', 'Ana Example/Tide (1)');",
         {}, {}, "notes and documents"},
        {"calibre's books", "e-book library", ".var/app/com.calibre_ebook.calibre/Calibre Library/Ana Example/Tide (1)/Tide - Ana Example.epub",
         "notes and documents", {}, {}, QByteArray("PK\x03\x04\x0A\0\0\0\0\0", 10) + "mimetypeapplication/epub+zip"},
        {"Foliate", "e-book reader", ".local/share/com.github.johnfactotum.Foliate/9a1b6e8f0c2d4e6f8a0b2c4d6e8f0a1b.json",
         "notes and documents", {}, {},
         "{\"lastLocation\":\"epubcfi(/6/14!/4/2/10/1:0)\",\"annotations\":[{\"value\":\"epubcfi(/6/14!/4/2/8,/1:0,/1:42)\","
         "\"color\":\"yellow\",\"text\":\"The tide came in twice that day.\",\"note\":\"Use in chapter 2\",\"created\":\"2024-01-08T09:14:02Z\"}],"
         "\"bookmarks\":[],\"metadata\":{\"title\":\"Tide\"}}"},
        {"YACReader", "comic reader", ".var/app/com.yacreader.YACReader/Comics/.yacreaderlibrary/library.ydb", "a database",
         "CREATE TABLE folder (id INTEGER PRIMARY KEY, parentId INTEGER NOT NULL, name TEXT NOT NULL, path TEXT NOT NULL, "
         "finished BOOLEAN DEFAULT 0, completed BOOLEAN DEFAULT 1);"
         "CREATE TABLE comic_info (id INTEGER PRIMARY KEY, title TEXT, number INTEGER, hash TEXT UNIQUE NOT NULL, "
         "read BOOLEAN DEFAULT 0, currentPage INTEGER DEFAULT 1, rating INTEGER, hasBeenOpened BOOLEAN DEFAULT 0);"
         "CREATE TABLE comic (id INTEGER PRIMARY KEY, parentId INTEGER NOT NULL, comicInfoId INTEGER NOT NULL, "
         "fileName TEXT NOT NULL, path TEXT);"
         "INSERT INTO comic_info(title, hash, currentPage) VALUES('Harbor 1', '4f1c9e2d8b7a6c5e4f3a2b1c0d9e8f7a6b5c4d3e', 17);"},
        {"Okular", "document viewer", ".local/share/okular/docdata/482133.thesis-draft.pdf.xml", "notes and documents", {}, {},
         "<?xml version=\"1.0\" encoding=\"utf-8\"?>\n<!DOCTYPE documentInfo>\n<documentInfo url=\"/home/me/thesis-draft.pdf\">\n"
         " <pageList>\n  <page number=\"3\">\n   <annotationList>\n    <annotation type=\"1\">\n"
         "     <base author=\"me\" contents=\"Cite the 2019 survey here\" modified=\"2024-01-08T09:14:02\"/>\n"
         "    </annotation>\n   </annotationList>\n  </page>\n </pageList>\n</documentInfo>\n"},
        {"Zathura", "document viewer", ".local/share/zathura/bookmarks.sqlite", "a database",
         "CREATE TABLE bookmarks (file TEXT, id TEXT, page INTEGER, hadj_ratio FLOAT, vadj_ratio FLOAT, PRIMARY KEY(file, id));"
         "CREATE TABLE fileinfo (file TEXT PRIMARY KEY, page INTEGER, offset INTEGER, zoom FLOAT, rotation INTEGER, "
         "pages_per_row INTEGER, first_page_column TEXT, position_x FLOAT, position_y FLOAT, time TIMESTAMP);"
         "CREATE TABLE jumplist (file TEXT, id INTEGER, page INTEGER, hadj_ratio FLOAT, vadj_ratio FLOAT, PRIMARY KEY(file, id));"
         "INSERT INTO bookmarks VALUES('/home/me/thesis-draft.pdf', 'results', 41, 0.0, 0.3);"},
        {"Bookworm", "e-book reader", ".local/share/com.github.babluboy.bookworm/bookworm.db", "a database",
         "CREATE TABLE BOOK_LIBRARY_TABLE (id INTEGER PRIMARY KEY AUTOINCREMENT, BOOK_LOCATION TEXT NOT NULL DEFAULT '', "
         "BOOK_TITLE TEXT NOT NULL DEFAULT '', BOOK_AUTHOR TEXT NOT NULL DEFAULT '', BOOK_LAST_READ_PAGE_NUMBER TEXT NOT NULL DEFAULT '', "
         "BOOK_ANNOTATION_TAGS TEXT NOT NULL DEFAULT '', creation_date INTEGER, modification_date INTEGER);"
         "INSERT INTO BOOK_LIBRARY_TABLE(BOOK_LOCATION, BOOK_TITLE) VALUES('/home/me/Books/tide.epub', 'Tide');"},
        {"Komikku", "comic reader", ".var/app/info.febvre.Komikku/data/komikku/komikku.db", "a database",
         "CREATE TABLE mangas (id INTEGER PRIMARY KEY, slug TEXT NOT NULL, server_id TEXT NOT NULL, name TEXT NOT NULL, "
         "authors JSON, reading_direction TEXT, in_library INTEGER, last_read TIMESTAMP);"
         "CREATE TABLE chapters (id INTEGER PRIMARY KEY, manga_id INTEGER REFERENCES mangas(id) ON DELETE CASCADE, "
         "slug TEXT NOT NULL, title TEXT NOT NULL, pages JSON, read_progress TEXT, read INTEGER, last_page_read_index INTEGER);"
         "INSERT INTO mangas(slug, server_id, name, in_library) VALUES('harbor', 'local', 'Harbor', 1);"},
        {"Cozy", "audiobook player", ".var/app/com.github.geigi.cozy/data/cozy/cozy.db", "a database",
         "CREATE TABLE book (id INTEGER PRIMARY KEY, name TEXT, author TEXT, reader TEXT, position INTEGER, rating INTEGER, "
         "cover BLOB, playback_speed REAL, last_played INTEGER, offline INTEGER, downloaded INTEGER);"
         "CREATE TABLE track (id INTEGER PRIMARY KEY, name TEXT, number INTEGER, disk INTEGER, position INTEGER, "
         "book_id INTEGER, length REAL, modified INTEGER);"
         "INSERT INTO book(name, author, position) VALUES('Tide', 'Ana Example', 3);"},
        {"Kasts", "podcast player", ".local/share/KDE/kasts/database.db3", "a database",
         "CREATE TABLE Feeds (name TEXT, url TEXT, image TEXT, link TEXT, description TEXT, deleteAfterCount INTEGER, "
         "deleteAfterType INTEGER, subscribed INTEGER, lastUpdated INTEGER, new BOOL, notify BOOL);"
         "CREATE TABLE Entries (feed TEXT, id TEXT UNIQUE, title TEXT, content TEXT, created INTEGER, updated INTEGER, "
         "link TEXT, read BOOL, new BOOL, hasEnclosure BOOL, image TEXT);"
         "INSERT INTO Feeds(name, url) VALUES('Harbor Talk', 'https://podcasts.example.org/harbor.xml');"},
        // Notes, journals and task lists.
        {"Gnote", "notes", ".local/share/gnote/3f1c9e2d-8b7a-4c6d-8e0f-1a2b3c4d5e6f.note", "notes and documents", {}, {},
         kTomboyNote, "notes and documents"},
        {"tomboy-ng", "notes", ".local/share/tomboy-ng/7D0D2E8C-4E2B-4A8E-9F3A-61B2C3D4E5F6.note", "notes and documents", {}, {},
         kTomboyNote, "notes and documents"},
        {"GNOME Notes (Bijiben)", "notes", ".local/share/bijiben/0b1f6c2e-5d8a-4f7b-9e3c-2a1d4b6c8e0f.note", "notes and documents",
         {}, {}, kTomboyNote, "notes and documents"},
        {"Joplin", "notes", ".config/joplin-desktop/database.sqlite", "notes and documents",
         "CREATE TABLE folders (id TEXT PRIMARY KEY, title TEXT NOT NULL DEFAULT '', created_time INT NOT NULL, updated_time INT NOT NULL);"
         "CREATE TABLE notes (id TEXT PRIMARY KEY, parent_id TEXT NOT NULL DEFAULT '', title TEXT NOT NULL DEFAULT '', "
         "body TEXT NOT NULL DEFAULT '', created_time INT NOT NULL, updated_time INT NOT NULL, is_conflict INT NOT NULL DEFAULT 0);"
         "CREATE TABLE tags (id TEXT PRIMARY KEY, title TEXT NOT NULL DEFAULT '', created_time INT NOT NULL, updated_time INT NOT NULL);"
         "CREATE VIRTUAL TABLE notes_fts USING fts4(content=\"notes\", notindexed=\"id\", id, title, body);"
         "INSERT INTO notes(id, title, body, created_time, updated_time) VALUES('4f1c', 'Groceries', 'oat milk', 1, 1);",
         {}, {}, "notes and documents"},
        {"Trilium Notes", "notes", ".local/share/trilium-data/document.db", "notes and documents",
         "CREATE TABLE notes (noteId TEXT NOT NULL, title TEXT NOT NULL DEFAULT 'note', isProtected INT NOT NULL DEFAULT 0, "
         "type TEXT NOT NULL DEFAULT 'text', mime TEXT NOT NULL DEFAULT 'text/html', blobId TEXT DEFAULT NULL, "
         "isDeleted INT NOT NULL DEFAULT 0, dateCreated TEXT NOT NULL, PRIMARY KEY(noteId));"
         "CREATE TABLE branches (branchId TEXT NOT NULL, noteId TEXT NOT NULL, parentNoteId TEXT NOT NULL, notePosition INTEGER NOT NULL, PRIMARY KEY(branchId));"
         "CREATE TABLE blobs (blobId TEXT NOT NULL, content TEXT NULL DEFAULT NULL, PRIMARY KEY(blobId));"
         "CREATE TABLE etapi_tokens (etapiTokenId TEXT PRIMARY KEY NOT NULL, name TEXT NOT NULL, tokenHash TEXT NOT NULL);"
         "INSERT INTO notes(noteId, title, dateCreated) VALUES('root', 'Trip plans', '2024-01-08');",
         {}, {}, "notes and documents"},
        {"Iotas", "notes", ".var/app/org.gnome.World.Iotas/data/iotas/notes.db", "notes and documents",
         "CREATE TABLE note (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, content TEXT, excerpt TEXT, last_modified INTEGER, "
         "favourite INTEGER, category TEXT, remote_id INTEGER, dirty INTEGER, locally_deleted INTEGER, etag TEXT);"
         "INSERT INTO note(title, content) VALUES('Ideas', 'A garden by the harbor');",
         {}, {}, "notes and documents"},
        {"Cherrytree", "notes", ".var/app/com.giuspen.cherrytree/Documents/notes.ctb", "a database",
         "CREATE TABLE node (node_id INTEGER UNIQUE, name TEXT, txt TEXT, syntax TEXT, tags TEXT, is_ro INTEGER, is_richtxt INTEGER, "
         "has_codebox INTEGER, has_table INTEGER, has_image INTEGER, level INTEGER, ts_creation INTEGER, ts_lastsave INTEGER);"
         "CREATE TABLE codebox (node_id INTEGER, offset INTEGER, justification TEXT, txt TEXT, syntax TEXT, width INTEGER, height INTEGER);"
         "CREATE TABLE children (node_id INTEGER UNIQUE, father_id INTEGER, sequence INTEGER, master_id INTEGER);"
         "INSERT INTO node(node_id, name, txt) VALUES(1, 'Ideas', '<?xml version=\"1.0\"?><node/>');"},
        {"Zim", "desktop wiki", ".var/app/org.zim_wiki.Zim/Notebooks/Notes/Home.txt", "notes and documents", {}, {},
         "Content-Type: text/x-zim-wiki\nWiki-Format: zim 0.6\nCreation-Date: 2024-01-08T09:14:02+01:00\n\n"
         "====== Home ======\nCreated Monday 08 January 2024\n\n[ ] Call the harbor office\n"},
        {"Logseq", "outliner", ".var/app/com.logseq.Logseq/notes/journals/2024_01_08.md", "notes and documents", {}, {},
         "- Met Ana about the [[thesis]]\n  - She suggests the 2019 survey\n- TODO renew passport\n"},
        {"Obsidian", "notes", ".var/app/md.obsidian.Obsidian/Obsidian Vault/Reading list.md", "notes and documents", {}, {},
         "# Reading list\n\n- [ ] Tide, Ana Example\n- [x] The Harbor\n"},
        {"QOwnNotes", "notes", ".var/app/org.qownnotes.QOwnNotes/Notes/Trip plans.md", "notes and documents", {}, {},
         "Trip plans\n==========\n\nTrain at 9:14, bring the tickets.\n"},
        {"jrnl", "journal", ".local/share/jrnl/journal.txt", "notes and documents", {}, {},
         "[2024-01-08 09:14:02 AM] Started the thesis chapter.\nIt went better than expected.\n\n"},
        {"RedNotebook", "journal", ".rednotebook/data/2024-01.txt", "notes and documents", {}, {},
         "8: {text: 'Met Ana at the harbor. Long walk.'}\n"},
        {"Almanah", "journal", ".local/share/almanah/diary.db", "a database",
         "CREATE TABLE entries (year INTEGER, month INTEGER, day INTEGER, content TEXT, is_important INTEGER, "
         "edited_year INTEGER, edited_month INTEGER, edited_day INTEGER, version INTEGER, PRIMARY KEY (year, month, day));"
         "CREATE TABLE definitions (year INTEGER, month INTEGER, day INTEGER, start_offset INTEGER, end_offset INTEGER, "
         "definition_type INTEGER, definition_value TEXT, definition_value2 TEXT, PRIMARY KEY (year, month, day, start_offset));"
         "INSERT INTO entries(year, month, day, content) VALUES(2024, 1, 8, 'A long walk by the harbor.');"},
        {"Taskwarrior", "task list", ".task/pending.data", "notes and documents", {}, "taskwarrior/pending.data"},
        {"Taskwarrior 3 (TaskChampion)", "task list", ".local/share/task/taskchampion.sqlite3", "a database",
         "CREATE TABLE tasks (uuid STRING PRIMARY KEY, data STRING);"
         "CREATE TABLE working_set (id INTEGER PRIMARY KEY, uuid STRING);"
         "CREATE TABLE operations (id INTEGER PRIMARY KEY AUTOINCREMENT, data STRING);"
         "CREATE TABLE sync_meta (key STRING PRIMARY KEY, value STRING);"
         "INSERT INTO tasks VALUES('26f88dbc-84dc-4cc1-bf31-6ca4a12c7dde', '{\"description\":\"Read chapter 3\",\"status\":\"pending\"}');"},
        {"todo.txt", "task list", ".todo/todo.txt", "notes and documents", {}, {},
         "(A) 2024-01-08 Call the harbor office +trip @phone\nx 2024-01-07 Renew passport\n"},
        {"Getting Things GNOME", "task list", ".local/share/gtg/gtg_data.xml", "notes and documents", {}, {},
         "<?xml version=\"1.0\" ?>\n<gtgData appVersion=\"0.6\" xmlVersion=\"2\">\n <taglist/>\n <searchlist/>\n <tasklist>\n"
         "  <task id=\"4f1c9e2d-8b7a-4c6d-8e0f-1a2b3c4d5e6f\" status=\"Active\">\n   <title>Renew passport</title>\n"
         "   <content><![CDATA[Bring two photos]]></content>\n  </task>\n </tasklist>\n</gtgData>\n"},
        {"Xournal++", "handwritten notes", ".var/app/com.github.xournalpp.xournalpp/Documents/lecture-notes.xopp",
         "notes and documents", {}, {}, QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + noise(600)},
        {"Rnote", "handwritten notes", ".var/app/com.github.flxzt.rnote/Documents/sketch.rnote", "notes and documents", {}, {},
         QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) + noise(600, 7)},
        // Chat clients' stores of their keys and messages.
        {"Element", "Matrix client", ".config/Element/IndexedDB/vector_vector_0.indexeddb.leveldb/MANIFEST-000001", "a database",
         {}, {}, QByteArray("\x56\xf9\xb8\xf8\x1d\x00\x01\x01\x1a\x00", 10) + "leveldb.BytewiseComparator" + noise(40, 3)},
        {"Fractal", "Matrix client", ".local/share/fractal/4f1c9e2d8b7a6c5e/matrix-sdk-crypto.sqlite3", "a token file",
         "CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value BLOB NOT NULL);"
         "CREATE TABLE session (session_id BLOB PRIMARY KEY NOT NULL, sender_key BLOB NOT NULL, data BLOB NOT NULL);"
         "CREATE TABLE inbound_group_session (room_id BLOB NOT NULL, session_id BLOB PRIMARY KEY NOT NULL, data BLOB NOT NULL, "
         "backed_up INTEGER NOT NULL DEFAULT FALSE);"
         "CREATE TABLE outbound_group_session (room_id BLOB PRIMARY KEY NOT NULL, data BLOB NOT NULL);"
         "CREATE TABLE device (user_id BLOB NOT NULL, device_id BLOB NOT NULL, data BLOB NOT NULL, PRIMARY KEY (user_id, device_id));"
         "INSERT INTO kv VALUES('version', x'07');",
         {}, {}, "a token file"},
        {"nheko", "Matrix client", ".local/share/nheko/nheko/8a7b6c5d4e3f2a1b/data.mdb", "a database", {}, "nheko/data.mdb"},
        {"Gajim", "XMPP client", ".local/share/gajim/logs.db", "a database",
         "CREATE TABLE jids (jid_id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, jid TEXT UNIQUE, type INTEGER);"
         "CREATE TABLE logs (log_line_id INTEGER PRIMARY KEY AUTOINCREMENT UNIQUE, account_id INTEGER, jid_id INTEGER, "
         "contact_name TEXT, time INTEGER, kind INTEGER, show INTEGER, message TEXT, error TEXT, subject TEXT, "
         "additional_data TEXT, stanza_id TEXT, message_id TEXT, encryption TEXT, marker INTEGER);"
         "INSERT INTO logs(account_id, jid_id, time, kind, message) VALUES(1, 1, 1704700800, 2, 'See you at noon');"},
        {"Simplenote", "notes", ".config/Simplenote/IndexedDB/file__0.indexeddb.leveldb/000005.ldb", "a database", {}, {},
         noise(2000, 11)},
        // Feed readers and a family tree.
        {"Liferea", "feed reader", ".local/share/liferea/liferea.db", "a database",
         "CREATE TABLE items (title TEXT, read INTEGER, marked INTEGER, updated INTEGER, popup INTEGER, source TEXT, "
         "source_id TEXT, valid_guid INTEGER, description TEXT, date INTEGER, comment_feed_id TEXT, comment INTEGER, "
         "item_id INTEGER NOT NULL PRIMARY KEY, parent_item_id INTEGER, node_id TEXT, parent_node_id TEXT);"
         "CREATE TABLE node (node_id STRING, parent_id STRING, title STRING, type INTEGER, expanded INTEGER, view_mode INTEGER, "
         "sort_column INTEGER, sort_reversed INTEGER, PRIMARY KEY (node_id));"
         "INSERT INTO items(title, read, marked, item_id) VALUES('Harbor news', 0, 1, 1);"},
        {"Gramps", "family tree", ".gramps/grampsdb/65a1b2c3/sqlite.db", "a database",
         "CREATE TABLE person (handle VARCHAR(50) PRIMARY KEY NOT NULL, given_name TEXT, surname TEXT, gramps_id TEXT, "
         "json_data TEXT);"
         "CREATE TABLE family (handle VARCHAR(50) PRIMARY KEY NOT NULL, father_handle VARCHAR(50), mother_handle VARCHAR(50), "
         "gramps_id TEXT, json_data TEXT);"
         "CREATE TABLE event (handle VARCHAR(50) PRIMARY KEY NOT NULL, gramps_id TEXT, json_data TEXT);"
         "INSERT INTO person VALUES('a1b2c3', 'Ana', 'Example', 'I0001', '{}');"},
        // Wallets and key stores.
        {"Electrum", "Bitcoin wallet", ".electrum/wallets/default_wallet", "a key store", {}, {},
         "QklFMQ" + noise(300, 5).toBase64()},
        {"Bitcoin Core", "Bitcoin wallet", ".bitcoin/wallets/wallet.dat", "a key store", {}, "bitcoin-core/wallet.dat"},
        {"Geth", "Ethereum wallet",
         ".ethereum/keystore/UTC--2024-01-08T09-14-02.123456789Z--7e5f4552091a69125d5dfcb7b8c2659029395bdf", "a key store", {}, {},
         "{\"address\":\"7e5f4552091a69125d5dfcb7b8c2659029395bdf\",\"crypto\":{\"cipher\":\"aes-128-ctr\","
         "\"ciphertext\":\"" + noise(32, 9).toHex() + "\",\"cipherparams\":{\"iv\":\"" + noise(16, 4).toHex() +
         "\"},\"kdf\":\"scrypt\",\"kdfparams\":{\"dklen\":32,\"n\":262144,\"p\":1,\"r\":8,\"salt\":\"" + noise(32, 8).toHex() +
         "\"},\"mac\":\"" + noise(32, 6).toHex() + "\"},\"id\":\"3198bc9c-6672-5ab3-d995-4942343ae5b6\",\"version\":3}"},
        {"Monero GUI", "Monero wallet", ".var/app/org.getmonero.Monero/Monero/wallets/primary/primary.keys", "a key store", {}, {},
         noise(1600, 13)},
    };
    // Returned by reference, so each call shares the single list built on the first call.
    return stores;
}

// A store its program rebuilds by itself, recorded as the program writes it: no database by its
// bytes where it lies.
struct RebuiltStore {
    // Only the program's name; no slug or folder methods are defined for these.
    QString program;
    // Like ProgramStore's place: relative to the home, '/'-separated.
    QString place;  // below the home
    // Here recorded comes before sql, the reverse of ProgramStore. Table entries therefore give
    // the recording third and the schema fourth.
    QString recorded = {};
    // Schema only: the entries that use it create tables and insert no rows.
    QByteArray sql = {};
};
// Built once on first call and shared by reference, like programStores().
inline const QList<RebuiltStore>& rebuiltStores() {
    // The first entry takes its bytes from a recording, and the other two from SQL that makes
    // empty tables. Both kinds of build go through the ProgramStore-style sources described above.
    static const QList<RebuiltStore> stores{
        {"Baloo, KDE's file search (LMDB)", ".local/share/baloo/index", "baloo/index", {}},
        {"Tracker, GNOME's file search", ".local/share/tracker3/files/meta.db", {},
         "CREATE TABLE \"nie:InformationElement\" (ID INTEGER NOT NULL PRIMARY KEY, \"nie:title\" TEXT);"
         "CREATE TABLE \"nmo:Message\" (ID INTEGER NOT NULL PRIMARY KEY, \"nmo:messageId\" TEXT);"},
        {"digiKam's thumbnails", ".local/share/digikam/thumbnails-digikam.db", {},
         "CREATE TABLE Thumbnails (id INTEGER PRIMARY KEY, type INTEGER, modificationDate DATETIME, orientationHint INTEGER, data BLOB);"
         "CREATE TABLE UniqueHashes (uniqueHash TEXT, fileSize INTEGER, thumbId INTEGER, UNIQUE(uniqueHash, fileSize));"},
    };
    // The same list comes back on every call.
    return stores;
}

}  // namespace testenv::userdata
