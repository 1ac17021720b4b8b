// SPDX-License-Identifier: GPL-3.0-or-later
// A folder is judged by what it holds also for the user's own data, by structure: the walk that
// sizes it names a mail store, a messenger's database, calendars and contacts, a sync client's
// files not yet uploaded and the marks of profiles and documents, while a cache's own databases,
// records and text stay cleanable; the deletion engine keeps such a folder whole in both modes.

#include <gtest/gtest.h>

#include <QFile>
#include <functional>

#include "../EngineHome.h"
#include "core/SizeScanner.h"
#include "support/UserDataStores.h"

namespace {

namespace ud = testenv::userdata;

class HeldUserDataTest : public ::testing::Test, protected testenv::EngineHome {
protected:
    std::optional<QString> reasonFor(const QString& folder) const {
        const std::optional<HeldCredential> held = SizeScanner::shared().measureForRemoval(QFile::encodeName(folder)).holds;
        if (!held) return std::nullopt;
        return held->reason();
    }
};

TEST_F(HeldUserDataTest, TheSizingWalkNamesTheUsersDataByItsStructure) {
    const QByteArray dirtyless = "{\"ModTime\":\"2024-01-08T09:14:02Z\",\"Dirty\": true}";
    struct Case {
        const char* what;
        std::function<void(const QString& folder)> lay;
        std::optional<QString> reason;  // none: nothing keeps the folder
    };
    const Case cases[] = {
        {"a Maildir", [](const QString& f) { ud::evolutionData(f + "/data"); }, "holds mail: data/evolution/mail/local"},
        {"an empty Maildir is still one",
         [](const QString& f) {
             for (const char* sub : {"cur", "new", "tmp"}) QDir().mkpath(f + "/Mail/.Sent/" + sub);
         },
         "holds mail: Mail/.Sent"},
        {"an mbox under any name", [](const QString& f) { ud::put(f + "/archive/2023", ud::kMbox); },
         "holds mail: archive/2023"},
        {"a mail client's profile", [](const QString& f) { ud::thunderbirdProfile(f + "/p.default"); },
         "holds mail: p.default/Mail"},
        {"a mail client's IMAP folders",
         [](const QString& f) { ud::put(f + "/p/ImapMail/imap.example.org/INBOX.msf", "// <!-- <mdb:mork:z -->\n"); },
         "holds mail: p/ImapMail"},
        {"a messenger's database",
         [](const QString& f) {
             ud::database(f + "/chat/store.db", "CREATE TABLE conversations(id TEXT);"
                                               "CREATE TABLE IF NOT EXISTS \"messages\"(id TEXT, body TEXT);");
         },
         "holds messages: chat/store.db"},
        {"a mail client's database of its own naming (Geary)",
         [](const QString& f) {
             ud::database(f + "/geary/ana@example.org/geary.db",
                          "CREATE TABLE FolderTable(id INTEGER);CREATE TABLE MessageTable(id INTEGER);"
                          "CREATE TABLE ContactTable(id INTEGER);");
         },
         "holds mail: geary/ana@example.org/geary.db"},
        {"a chat client's database of singular names (Dino)",
         [](const QString& f) {
             ud::database(f + "/dino/dino.db", "CREATE TABLE account(id INTEGER);CREATE TABLE conversation(id INTEGER);"
                                               "CREATE TABLE message(id INTEGER, body TEXT);");
         },
         "holds messages: dino/dino.db"},
        {"an encrypted message store and its key", [](const QString& f) { ud::signalConfig(f + "/Signal"); },
         "holds messages: Signal/sql/db.sqlite"},
        {"a calendar", [](const QString& f) { ud::put(f + "/calendar/local.ics", ud::kCalendar); },
         "holds calendars or contacts: calendar/local.ics"},
        {"an address card under another name", [](const QString& f) { ud::put(f + "/people/ana", ud::kCard); },
         "holds calendars or contacts: people/ana"},
        {"an address book's database",
         [](const QString& f) { ud::database(f + "/abook.sqlite", "CREATE TABLE list_cards(list TEXT, card TEXT);"); },
         "holds calendars or contacts: abook.sqlite"},
        {"a file not yet uploaded",
         [](const QString& f) { ud::rcloneCached(f, "Documents/report.odt", true); },
         "holds files not yet uploaded: vfsMeta/gdrive/Documents/report.odt"},
        {"a picture not yet uploaded (its record's name says picture)",
         [](const QString& f) { ud::rcloneCached(f, "Photos/beach.png", true); },
         "holds files not yet uploaded: vfsMeta/gdrive/Photos/beach.png"},
        {"a key is named before the user's data",
         [](const QString& f) {
             ud::evolutionData(f);
             ud::put(f + "/server.key", "k");
         },
         "holds a private key: server.key"},
        {"mail is named before a profile's marks",
         [](const QString& f) {
             ud::put(f + "/a/places.sqlite", "x");
             ud::put(f + "/z/Inbox", ud::kMbox);
         },
         "holds mail: z/Inbox"},
        // A cache's own content stays cleanable.
        {"a file already uploaded", [](const QString& f) { ud::rcloneCached(f, "Documents/report.odt", false); },
         std::nullopt},
        {"a Dirty record outside a sync client's records",
         [&](const QString& f) { ud::put(f + "/state/report.json", dirtyless); }, std::nullopt},
        {"a cache's index database",
         [](const QString& f) { ud::database(f + "/index.db", "CREATE TABLE entries(key TEXT, value BLOB);"); },
         std::nullopt},
        {"an encrypted database without its key", [](const QString& f) { ud::put(f + "/sql/db.sqlite", ud::noise(8192)); },
         std::nullopt},
        {"a key without its database",
         [](const QString& f) {
             ud::put(f + "/Signal/config.json",
                     "{\"key\": \"3c1f0a9e5b7d2c4e6f8091a2b3c4d5e6f708192a3b4c5d6e7f8091a2b3c4d5e6\"}");
             ud::put(f + "/Cache/data_1", ud::noise(8192));
         },
         std::nullopt},
        {"a cache's filler database", [](const QString& f) { ud::put(f + "/Cache.db", QByteArray(600'000, 'j')); },
         std::nullopt},
        {"only two of a Maildir's folders",
         [](const QString& f) {
             ud::put(f + "/jobs/cur/1", "x");
             QDir().mkpath(f + "/jobs/new");
         },
         std::nullopt},
        {"text that starts like a calendar but is none",
         [](const QString& f) { ud::put(f + "/notes.txt", "BEGIN:VCALENDARS are what this tool parses, see docs\n"); },
         std::nullopt},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString folder = dir(QStringLiteral(".cache/case-%1").arg(++n));
        c.lay(folder);
        EXPECT_EQ(reasonFor(folder), c.reason);
    }
}

// A picture or a document is no one's by its extension alone in a place offered whole (a thumbnail
// cache, a model store holding a linked copy): a profile's own files, a machine's disks and a mail
// store count wherever they are.
TEST_F(HeldUserDataTest, ADocumentIsNotTheUsersByItsExtensionAlone) {
    ud::put(at(".cache/shotwell/thumbs/thumbs128/thumb0001.jpg"), QByteArray(6000, 'p'));
    ud::put(at(".ollama/models/thesis.pdf"), QByteArray(6000, 'p'));
    ud::put(at(".local/share/gone-app/machines/dev.qcow2"), QByteArray(6000, 'q'));
    ud::put(at(".cache/mailer/spool/Inbox"), ud::kMbox);
    EXPECT_EQ(reasonFor(at(".cache/shotwell")), std::nullopt);
    EXPECT_EQ(reasonFor(at(".ollama/models")), std::nullopt);
    EXPECT_EQ(reasonFor(at(".local/share/gone-app")), "holds a virtual machine's disks: machines/dev.qcow2");
    EXPECT_EQ(reasonFor(at(".cache/mailer")), "holds mail: spool/Inbox");
}

// A folder holding the user's data that a cleaner lists is refused whole by the deletion engine's
// last look, in both modes, and said with what it holds: mail put into a listed cache after the
// scan stays byte for byte.
TEST_F(HeldUserDataTest, TheEngineKeepsAFolderHoldingTheUsersDataWholeInBothModes) {
    for (const DeletionMode mode : {DeletionMode::moveToTrash, DeletionMode::permanentDelete}) {
        SCOPED_TRACE(DeletionModes::rawValue(mode).toStdString());
        const QString cache = dir(".cache/mailer");
        file(".cache/mailer/blob", 4000);
        const QString listed = file(".cache/plain/blob", 4000);
        const QString inbox = ud::put(cache + "/spool/Inbox", ud::kMbox);
        const CleanResult result = engine->cleanItems({item(cache), item(at(".cache/plain"))}, mode,
                                                      /*allowUserOverride=*/false, /*dryRun=*/false);
        ASSERT_EQ(result.itemResults.size(), 2);
        const auto kept = std::find_if(result.itemResults.begin(), result.itemResults.end(),
                                       [&](const CleanItemResult& r) { return r.path == cache; });
        ASSERT_NE(kept, result.itemResults.end());
        EXPECT_EQ(kept->status, CleanItemStatus::refused);
        EXPECT_EQ(kept->reason, CleanItemReason::holdsUserData);
        EXPECT_EQ(kept->heldCredential, "holds mail: spool/Inbox");
        QFile mail(inbox);
        ASSERT_TRUE(mail.open(QIODevice::ReadOnly));
        EXPECT_EQ(mail.readAll(), ud::kMbox);
        EXPECT_FALSE(QFileInfo::exists(listed));
        EXPECT_EQ(result.deletedCount, 1);
    }
}

}  // namespace
