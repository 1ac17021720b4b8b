// SPDX-License-Identifier: GPL-3.0-or-later
// What a program keeps for its user is the user's, known by the place it is kept: every program of
// the table of stores (notes, libraries, task lists, journals, chat clients' keys, wallets) has its
// folder kept at its default place by the removal's walk and refused by the deletion engine in both
// modes; in a cache a database is judged by its structure alone, and real caches stay cleanable.
// Recall per kind and place and the falsely kept per thousand are measured and printed.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <map>
#include <sqlite3.h>

#include "core/DiskTree.h"
#include "core/EngineHome.h"
#include "core/SizeScanner.h"
#include "support/FileChecks.h"
#include "support/SignInFiles.h"
#include "support/UserDataStores.h"

namespace {

namespace ud = testenv::userdata;

class ProgramStoresTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    std::optional<HeldCredential> held(const QString& folder) const {
        return SizeScanner::shared().measureForRemoval(QFile::encodeName(folder)).holds;
    }
    std::optional<QString> reasonFor(const QString& folder) const {
        const std::optional<HeldCredential> h = held(folder);
        return h ? std::optional(h->reason()) : std::nullopt;
    }
    // Whether the engine refuses the folder in `mode`, with `reason`, leaving `file` as it was.
    bool refusedWhole(const QString& folder, DeletionMode mode, const QString& reason, const QString& file) {
        const QByteArray before = testenv::contents(file);
        const CleanResult r = engine->cleanItems({item(folder, 1000)}, mode, /*allowUserOverride=*/true, /*dryRun=*/false);
        const bool refused = r.deletedCount == 0 && r.itemResults.size() == 1 &&
                             r.itemResults.front().status == CleanItemStatus::refused &&
                             r.itemResults.front().heldCredential == reason;
        EXPECT_TRUE(refused) << DeletionModes::rawValue(mode).toStdString() << " deleted " << r.deletedCount << " "
                             << (r.itemResults.isEmpty() ? std::string("no result")
                                                         : std::to_string(int(r.itemResults.front().status)) + " " +
                                                               std::to_string(int(r.itemResults.front().reason)) + " " +
                                                               r.itemResults.front().heldCredential.toStdString());
        EXPECT_EQ(testenv::contents(file), before);
        return refused && testenv::contents(file) == before;
    }
};

struct Tally {
    int kept = 0, offered = 0;
};

void printRecall(const char* title, const std::map<std::pair<QString, QString>, Tally>& tally) {
    for (const auto& [key, t] : tally)
        std::printf("[ recall   ] %s: %-22s in %-8s %d of %d\n", title, qPrintable(key.first), qPrintable(key.second), t.kept,
                    t.offered);
}

// Each program's store at its default place: the program's folder (what an orphan or leftover
// search offers whole) is said to hold it and refused whole by the engine in both modes, the file
// byte for byte, as with the program's settings beside it.
TEST_F(ProgramStoresTest, EveryProgramsFolderHoldingItsUsersDataIsKeptInBothModes) {
    std::map<std::pair<QString, QString>, Tally> tally;
    for (const ud::ProgramStore& store : ud::programStores()) {
        SCOPED_TRACE((store.program + ": " + store.place).toStdString());
        const QString folder = store.programFolder();
        store.writeAt(at(store.place));
        file(folder + "/settings/window.ini", 120);
        const QString expected = "holds " + store.kind + ": " + store.place.mid(folder.size() + 1);
        const std::optional<HeldCredential> h = held(at(folder));
        EXPECT_EQ(h ? std::optional(h->reason()) : std::nullopt, expected);
        bool all = h && h->reason() == expected;
        if (h) {
            EXPECT_EQ(h->isUserData(), store.kind != "a key store" && store.kind != "a token file");
        }
        for (const DeletionMode mode : DeletionModes::allCases())
            all = refusedWhole(at(folder), mode, expected, at(store.place)) && all;
        Tally& t = tally[{store.kind, store.sortOfPlace()}];
        ++t.offered;
        t.kept += all;
        QDir(at(folder.section('/', 0, 0))).removeRecursively();
    }
    printRecall("programs' folders kept at their place", tally);
    EXPECT_GE(ud::programStores().size(), 40);
}

// The disk lens's tree of the whole home says of every program's folder, at its place and as a
// cache, what the removal's own walk says of it just before it would go: one verdict, drawn from
// the names the tree's walk judged and the heads it reads, so the lens never offers what the engine
// then refuses, nor keeps what the engine would take.
TEST_F(ProgramStoresTest, TheLensTreeSaysOfEveryProgramsFolderWhatTheRemovalSays) {
    QStringList folders;
    for (const ud::ProgramStore& store : ud::programStores()) {
        const QString folder = store.programFolder();
        store.writeAt(at(store.place));
        file(folder + "/settings/window.ini", 120);
        const QString cached = ".cache/" + store.slug();
        store.writeAt(at(cached + "/" + store.place.mid(folder.size() + 1)));
        file(cached + "/blob-1", 3000);
        folders << folder << cached;
    }
    // Mail and calendars as their clients lay them out, and a sync client's copy not yet uploaded.
    ud::thunderbirdProfile(at(".thunderbird/k2x9.default"));
    ud::evolutionData(at(".local/share"));
    ud::rcloneCached(at(".cache/rclone"), "report.odt", true);
    ud::signalConfig(at(".config/Signal"));
    ud::signalConfig(at(".cache/signal-copy"));
    folders << ".thunderbird" << ".thunderbird/k2x9.default" << ".local/share/evolution" << ".local/share/evolution/mail"
            << ".cache/rclone" << ".config/Signal" << ".config/Signal/sql" << ".cache/signal-copy"
            << ".cache/signal-copy/sql";
    folders.removeDuplicates();
    const auto tree = DiskTree::walk(QFile::encodeName(home));
    ASSERT_TRUE(tree);
    int agreeing = 0;
    for (const QString& folder : folders) {
        SCOPED_TRACE(folder.toStdString());
        const DiskTree::Index index = tree->find(QFile::encodeName(at(folder)));
        ASSERT_NE(index, DiskTree::kNone);
        const std::optional<HeldCredential> lens = tree->heldCredential(index);
        const std::optional<QString> said = lens ? std::optional(lens->reason()) : std::nullopt;
        const std::optional<QString> removal = reasonFor(at(folder));
        EXPECT_EQ(said, removal);
        agreeing += said == removal;
    }
    std::printf("[ agree    ] the lens and the removal on programs' folders: %d of %d\n", agreeing, int(folders.size()));
}

// The same files in a cache: a database whose tables say notes or sign-ins and a note program's
// own format are kept by their structure, in both modes; a file only its place kept (a Markdown
// note, a database of other tables, an LMDB) is the cache's.
TEST_F(ProgramStoresTest, InACacheOnlyWhatAStoresStructureSaysKeepsIt) {
    std::map<std::pair<QString, QString>, Tally> tally;
    for (const ud::ProgramStore& store : ud::programStores()) {
        SCOPED_TRACE((store.program + ": " + store.place).toStdString());
        const QString relative = store.place.mid(store.programFolder().size() + 1);
        const QString folder = ".cache/" + store.slug();
        store.writeAt(at(folder + "/" + relative));
        file(folder + "/blob-1", 3000);
        const std::optional<QString> reason = reasonFor(at(folder));
        if (store.inCache.isEmpty()) {
            // A wallet may still be known by its bytes as a credential; nothing else keeps it.
            if (store.kind != "a key store") {
                EXPECT_EQ(reason, std::nullopt);
            }
        } else {
            const QString expected = "holds " + store.inCache + ": " + relative;
            EXPECT_EQ(reason, expected);
            bool all = reason == expected;
            for (const DeletionMode mode : DeletionModes::allCases())
                all = refusedWhole(at(folder), mode, expected, at(folder + "/" + relative)) && all;
            Tally& t = tally[{store.inCache, QStringLiteral("cache")}];
            ++t.offered;
            t.kept += all;
        }
        QDir(at(folder)).removeRecursively();
    }
    printRecall("stores kept by their structure", tally);
}

// A store its program rebuilds by itself is no database where it lies, while the same bytes under
// another program's name are one.
TEST_F(ProgramStoresTest, AStoreItsProgramRebuildsIsNoDatabase) {
    for (const ud::RebuiltStore& store : ud::rebuiltStores()) {
        SCOPED_TRACE(store.program.toStdString());
        const QString path = at(store.place);
        if (!store.sql.isEmpty()) ud::database(path, store.sql.constData());
        else ud::put(path, testenv::contents(QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/user-data/") + store.recorded));
        EXPECT_EQ(reasonFor(at(store.place.section('/', 0, 2))), std::nullopt);
        // The same store under another name in another program's folder.
        ud::put(at(".local/share/other-app/store"), testenv::contents(path));
        EXPECT_EQ(reasonFor(at(".local/share/other-app")), "holds a database: store");
        QDir(at(".local")).removeRecursively();
    }
}

// The rule by case, through the walk: a database's tables and columns in a cache, its write-ahead
// log, and documents that are a software package's own in a settings place.
TEST_F(ProgramStoresTest, WhatAStoreHoldsIsReadFromItsStructure) {
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> lay;
        std::optional<QString> reason;
    };
    const Case cases[] = {
        {"a cookie database in a cache",
         [](const QString& f) {
             ud::database(f + "/Cookies", "CREATE TABLE moz_cookies (id INTEGER PRIMARY KEY, originAttributes TEXT NOT NULL DEFAULT '', "
                                          "name TEXT, value TEXT, host TEXT, path TEXT, expiry INTEGER);");
         },
         "holds a token file: Cookies"},
        {"a token column in a cache",
         [](const QString& f) {
             ud::database(f + "/state.bin", "CREATE TABLE auth (user TEXT, access_token TEXT, refresh_token TEXT);");
         },
         "holds a token file: state.bin"},
        {"a column that only refers to a session",
         [](const QString& f) { ud::database(f + "/events.db", "CREATE TABLE events (session_id TEXT, account_id INTEGER, at INTEGER);"); },
         std::nullopt},
        {"a cache's lookup key", [](const QString& f) { ud::database(f + "/index", "CREATE TABLE cache (key TEXT PRIMARY KEY, value BLOB);"); },
         std::nullopt},
        {"a search index of notes",
         [](const QString& f) { ud::database(f + "/search.db", "CREATE VIRTUAL TABLE notes_fts USING fts5(title, body);"); }, std::nullopt},
        {"messages still only in a database's write-ahead log",
         [](const QString& f) {
             QDir().mkpath(f);
             const QByteArray scratch = QFile::encodeName(f + "/../scratch.db");
             sqlite3* db = nullptr;
             ASSERT_EQ(sqlite3_open(scratch.constData(), &db), SQLITE_OK);
             sqlite3_exec(db, "PRAGMA journal_mode=WAL; CREATE TABLE messages (id INTEGER, body TEXT);"
                              "INSERT INTO messages VALUES (1, 'See you at noon');", nullptr, nullptr, nullptr);
             QFile::copy(QFile::decodeName(scratch), f + "/chat.db");
             QFile::copy(QFile::decodeName(scratch) + "-wal", f + "/chat.db-wal");
             sqlite3_close(db);
         },
         "holds messages: chat.db-wal"},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir(QStringLiteral(".cache/case-%1").arg(++n));
        c.lay(folder);
        EXPECT_EQ(reasonFor(folder), c.reason);
    }
    // A plug-in's or an extension's own documents where a program keeps its data are the
    // package's; the user's note beside them is the user's.
    ud::put(at(".local/share/nvim/lazy/harbor.nvim/README.md"), "# harbor.nvim\n");
    ud::put(at(".local/share/nvim/lazy/harbor.nvim/doc/harbor.txt"), "*harbor.txt* a plug-in\n");
    ud::put(at(".local/share/nvim/lazy/harbor.nvim/.git/HEAD"), "ref: refs/heads/main\n");
    ud::put(at(".local/share/nvim/lazy/harbor.nvim/tests/fixtures/sample.md"), "sample\n");
    ud::put(at(".vscode/extensions/ana.harbor-1.0.0/package.json"), "{\"name\": \"harbor\"}\n");
    ud::put(at(".vscode/extensions/ana.harbor-1.0.0/CHANGELOG.md"), "## 1.0.0\n");
    ud::put(at(".vscode/extensions/ana.harbor-1.0.0/media/walkthrough.md"), "Step one\n");
    ud::put(at(".vscode/extensions/ana.harbor-1.0.0/LICENSE.txt"), "MIT\n");
    EXPECT_EQ(reasonFor(at(".local/share/nvim")), std::nullopt);
    EXPECT_EQ(reasonFor(at(".vscode")), std::nullopt);
    ud::put(at(".vscode/notes/ideas.md"), "A garden by the harbor\n");
    EXPECT_EQ(reasonFor(at(".vscode")), "holds notes and documents: notes/ideas.md");
}

// Caches users clean, a thousand folders of the kinds real caches hold (browsers' and package
// managers' caches recorded, thumbnails, fonts' caches, search indexes, a cache's own databases,
// random blobs, packages' documents): none is kept, and the engine removes them in both modes.
TEST_F(ProgramStoresTest, RealCachesStayCleanable) {
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16) + ud::noise(900, 21);
    const std::function<void(const QString&, int)> kinds[] = {
        [](const QString& f, int i) { ud::put(f + "/data_" + QString::number(i), ud::noise(4096, quint32(i + 1))); },
        [&](const QString& f, int i) { ud::put(f + QStringLiteral("/normal/%1.png").arg(i, 32, 16, QChar('0')), png); },
        [](const QString& f, int i) {
            ud::put(f + QStringLiteral("/%1-le64.cache-9").arg(i, 32, 16, QChar('0')),
                    QByteArray("\x04\xfc\x02\xfc\x09\0\0\0", 8) + ud::noise(2000, quint32(i + 7)));
        },
        [](const QString& f, int) {
            ud::database(f + "/index.db", "CREATE TABLE cache (key TEXT PRIMARY KEY, value BLOB, expires INTEGER);"
                                          "CREATE TABLE meta (version INTEGER);");
        },
        [](const QString& f, int) {
            ud::database(f + "/files/meta.db", "CREATE VIRTUAL TABLE docs USING fts5(title, body);"
                                               "CREATE TABLE docs_paths (path TEXT PRIMARY KEY, mtime INTEGER);");
        },
        [](const QString& f, int i) {
            ud::put(f + "/package/README.md", "# a package\n");
            ud::put(f + "/package/notes.txt", "release notes of version " + QByteArray::number(i) + "\n");
            ud::put(f + "/package/docs/guide.pdf", "%PDF-1.5\n");
        },
        [](const QString& f, int i) {
            ud::put(f + "/Cache_Data/index", ud::noise(256, quint32(i + 3)));
            ud::put(f + "/Cache_Data/" + QString::number(i, 16) + "_0", ud::noise(3000, quint32(i + 5)));
        },
    };
    const QStringList recorded = QDir(testenv::cacheCorpus()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    constexpr int kFolders = 1000;
    QStringList folders;
    for (int i = 0; i < kFolders; ++i) {
        const QString folder = at(QStringLiteral(".cache/c%1").arg(i));
        if (i < recorded.size()) {
            QDirIterator it(testenv::cacheCorpus() + "/" + recorded[i], QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString source = it.next();
                ud::put(folder + source.mid(testenv::cacheCorpus().size() + recorded[i].size() + 1), testenv::contents(source));
            }
        } else {
            kinds[size_t(i) % std::size(kinds)](folder, i);
        }
        folders << folder;
    }
    int kept = 0;
    for (const QString& folder : folders) {
        const std::optional<QString> reason = reasonFor(folder);
        EXPECT_EQ(reason, std::nullopt) << folder.toStdString();
        kept += bool(reason);
    }
    std::printf("[ precision] %d of %d cache folders falsely kept (%.1f per thousand)\n", kept, kFolders,
                1000.0 * kept / kFolders);
    // The engine's last check agrees, in both modes, on a slice of them.
    for (const DeletionMode mode : DeletionModes::allCases()) {
        QList<ScannedItem> items;
        const int from = mode == DeletionMode::moveToTrash ? 0 : 100;
        for (int i = from; i < from + 100; ++i) items << item(folders[i], 1000);
        const CleanResult r = engine->cleanItems(items, mode, false, false);
        EXPECT_EQ(r.refusedItems, QStringList{}) << DeletionModes::rawValue(mode).toStdString();
        EXPECT_EQ(r.deletedCount, 100);
    }
}

}  // namespace

// An LMDB environment in a cache, written by LMDB itself: its sub-databases' names say what it
// keeps as a schema's tables do, its main tree followed wherever its pages lie. A Matrix client's
// end-to-end keys keep its cache folder as sign-ins, among hundreds of rooms' sub-databases too and
// with the tree's root 6 MB or 24 MB into the file or on page 4; a client's messages keep it as the
// user's, refused whole with the reason in both modes; a picture cache's thumbnails and a media
// cache of hundreds of rooms go.
TEST_F(ProgramStoresTest, AnLmdbInACacheIsJudgedBySubDatabasesNames) {
    const QString recorded = QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/core/holdings/fixtures/lmdb/");
    const struct {
        const char* environment;
        const char* kind;  // null: cleaned
    } cases[] = {
        {"nheko", "sign-ins"},
        {"rooms-6mb", "sign-ins"},
        {"rooms-24mb", "sign-ins"},
        {"rooms-page4", "sign-ins"},
        {"chat", "messages"},
        {"thumbnails", nullptr},
        {"rooms-media", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.environment);
        const QString below = QStringLiteral("%1/8a7b6c5d4e3f2a1b").arg(c.environment);
        const QString folder = at(".cache/" + QString(c.environment));
        for (const char* name : {"data.mdb", "lock.mdb"})
            ud::put(folder + "/" + below + "/" + name, testenv::contents(recorded + c.environment + "/" + name));
        file(".cache/" + QString(c.environment) + "/logs/latest.log", 2000);
        if (!c.kind) {
            EXPECT_EQ(reasonFor(folder), std::nullopt);
            const CleanResult r = engine->cleanItems({item(folder, 1000)}, DeletionMode::moveToTrash, false, false);
            EXPECT_EQ(r.deletedCount, 1);
            EXPECT_FALSE(testenv::existsAt(folder));
            continue;
        }
        const QString expected = QStringLiteral("holds %1: %2/data.mdb").arg(c.kind, below);
        EXPECT_EQ(reasonFor(folder), expected);
        for (const DeletionMode mode : DeletionModes::allCases()) refusedWhole(folder, mode, expected, folder + "/" + below + "/data.mdb");
        QDir(folder).removeRecursively();
    }
}

// A key/value table in a cache says nothing by its schema: its keys and values say what it keeps. A
// downloader's cache of its logins and tokens (gallery-dl's `data(key, value, expires)`, keyed by
// the function and the user) keeps its folder as sign-ins, in both modes, however many pages the
// table takes; so does VS Code's state (`ItemTable(key, value)`) copied into a cache, whose keys
// name nothing but whose value, pages past its head, holds an OAuth token. A cache of thumbnails or
// of pages by their URL goes, and so does VS Code's state holding no sign-in.
TEST_F(ProgramStoresTest, AKeyValueCacheIsJudgedByWhatItsKeysName) {
    const QByteArray galleryDl = "CREATE TABLE IF NOT EXISTS data (key TEXT PRIMARY KEY, value TEXT, expires INTEGER);";
    QByteArray manyRows = galleryDl + "INSERT INTO data VALUES ('_refresh_token_cache_ana', 'Rk9wQ2x1ZGU3NGFi', 1767225600);";
    for (int i = 0; i < 120; ++i)
        manyRows += QByteArray("INSERT INTO data VALUES ('_extractor_state_") + QByteArray::number(i) + "', '" +
                    QByteArray(300, 'v') + "', 1767225600);";
    // VS Code's global state: its schema, a few hundred settings of about a kilobyte each, and an
    // extension's session (the token past the database's first 64 KB).
    const auto vscodeState = [](const QByteArray& session) {
        QByteArray sql = "CREATE TABLE ItemTable (key TEXT UNIQUE ON CONFLICT REPLACE, value BLOB);";
        for (int i = 0; i < 200; ++i)
            sql += "INSERT INTO ItemTable VALUES ('workbench.view." + QByteArray::number(i) + ".state', '{\"collapsed\":false,\"size\":" +
                   QByteArray::number(300 + i) + ",\"order\":\"" + QByteArray(900, char('a' + i % 26)) + "\"}');";
        return sql + "INSERT INTO ItemTable VALUES ('googlecloudtools.cloudcode', '" + session + "');";
    };
    const struct {
        const char* what;
        const char* folder;
        const char* file;
        QByteArray sql;
        bool kept;
    } cases[] = {
        {"VS Code's state with an OAuth token", "Code", "state.vscdb",
         vscodeState("{\"access\":\"ya29.a0AfB_byC7kQmX9vLp2RtZ4wN8sYd6FhJ3gUe5KcVb1aMo0PqRsTuVwXyZ\",\"expiry\":1767225600}"),
         true},
        {"VS Code's state holding no sign-in", "Code", "state.vscdb",
         vscodeState("{\"region\":\"europe-west1\",\"lastProject\":\"harbor-site\"}"), false},
        {"gallery-dl's logins", "gallery-dl", "cache.sqlite3",
         galleryDl + "INSERT INTO data VALUES ('_login_impl_ana', '[[\"sessionid\", \"5f1a9c7e2b\"]]', 1767225600);"
                     "INSERT INTO data VALUES ('oauth_pixiv_ana', 'Rk9wQ2x1ZGU3NGFi', 1767225600);",
         true},
        {"gallery-dl's token past its first page", "gallery-dl", "cache.sqlite3", manyRows, true},
        {"thumbnails", "thumbnailer", "cache.sqlite3",
         "CREATE TABLE data (key TEXT PRIMARY KEY, value BLOB, expires INTEGER);"
         "INSERT INTO data VALUES ('thumb_256_9f86d081884c7d65', x'89504e47', 0);"
         "INSERT INTO data VALUES ('thumb_128_2c26b46b68ffc68f', x'89504e47', 0);",
         false},
        {"pages by their URL", "browserish", "responses.db",
         "CREATE TABLE entries (key TEXT PRIMARY KEY, value BLOB);"
         "INSERT INTO entries VALUES ('https://example.org/login?next=/account', x'3c68746d6c3e');"
         "INSERT INTO entries VALUES ('https://example.org/session/token.js', x'3c68746d6c3e');",
         false},
        {"no key column", "stats", "stats.db",
         "CREATE TABLE counts (name TEXT PRIMARY KEY, value INTEGER);"
         "INSERT INTO counts VALUES ('login_attempts', 3);",
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = at(".cache/" + QString(c.folder));
        const QString path = folder + "/" + c.file;
        ud::database(path, c.sql.constData());
        file(".cache/" + QString(c.folder) + "/log.txt", 2000);
        if (!c.kept) {
            EXPECT_EQ(reasonFor(folder), std::nullopt);
        } else {
            const QString expected = QStringLiteral("holds sign-ins: %1").arg(c.file);
            EXPECT_EQ(reasonFor(folder), expected);
            for (const DeletionMode mode : DeletionModes::allCases()) refusedWhole(folder, mode, expected, path);
        }
        QDir(folder).removeRecursively();
    }
}
