// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>

#include "core/CoreLinks.h"
#include "core/StatsTrackerService.h"
#include "platform/SettingsStore.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "support/NoticeRecorder.h"
#include "support/ScratchMounts.h"

namespace {

using Ledger = StatsTrackerService;

// LedgerTest gives each test its own temporary directory holding the settings file. m_store is the
// store the ledger under test reads and writes. restart() swaps in a new store over the same file,
// so a reloaded ledger sees only what actually reached the file.
class LedgerTest : public ::testing::Test {
protected:
    // Every store the fixture creates uses this one path, so a ledger built after restart() reads
    // what earlier ledgers saved.
    QString file() const { return m_dir.path() + "/Harborstead.conf"; }
    platform::SettingsStore& store() { return *m_store; }
    // A fresh process: a new store and a new ledger over the same file.
    std::unique_ptr<Ledger> restart() {
        // The ledger returned below keeps a reference to *m_store, so it must be destroyed before
        // m_store is replaced or reset again; that is why tests reset their ledger before calling
        // restart() once more.
        m_store = std::make_unique<platform::SettingsStore>(file());
        return std::make_unique<Ledger>(*m_store);
    }

    QTemporaryDir m_dir;
    // m_dir is declared first, so the temporary directory exists before file() is evaluated for
    // this initializer.
    std::unique_ptr<platform::SettingsStore> m_store = std::make_unique<platform::SettingsStore>(file());
};

// Builds one event in its stored JSON form with bytesFreed 2048 and itemsCount 2; other tests
// change or remove single fields to make malformed entries.
QJsonObject eventJson(const QString& id, const QString& notes) {
    return QJsonObject{{"id", id},         {"timestamp", 786'000'000.5}, {"category", "Developer Cleaner"},
                       {"toolIcon", "hammer.fill"}, {"bytesFreed", 2048}, {"itemsCount", 2},
                       {"notes", notes}};
}

TEST_F(LedgerTest, RecordedCleanupsSurviveARestart) {
    {
        Ledger ledger(store());
        ledger.recordCleanup("Zeruv Iror", 5'000'000'000, 12, "Smart clean", "wand.and.stars");
        ledger.recordCleanup("Developer Cleaner", 700, 1, "Xcode DerivedData", "hammer.fill");
        ledger.recordCleanup("Zeruv Iror", 300, 2, "Second pass", "wand.and.stars");
        ledger.recordRAMPurge(1'000'000);
    }
    const auto ledger = restart();
    // Storage sums only the cleanups: 5'000'000'000 + 700 + 300 = 5'000'001'000. The RAM purge
    // goes only to the RAM total.
    EXPECT_EQ(ledger->totalStorageFreedBytes(), 5'000'001'000);
    EXPECT_EQ(ledger->totalRAMFreedBytes(), 1'000'000);
    // Four sessions: three cleanups plus the purge. Items are 12 + 1 + 2 = 15, since a purge adds
    // none.
    EXPECT_EQ(ledger->totalCleanupSessions(), 4);
    EXPECT_EQ(ledger->totalItemsCleaned(), 15);
    // Bytes are summed per category (5'000'000'000 + 300 for the repeated one), and the purge is
    // filed under "RAM Turbo".
    EXPECT_EQ(ledger->categoryBreakdown(),
              (QMap<QString, qint64>{{"Zeruv Iror", 5'000'000'300}, {"Developer Cleaner", 700}, {"RAM Turbo", 1'000'000}}));
    ASSERT_EQ(ledger->recentEvents().size(), 4);
    // Events are kept newest first, so the first is the purge recorded last, with its fixed icon,
    // count and notes.
    const CleanupEvent& newest = ledger->recentEvents().first();
    EXPECT_EQ(newest.category, "RAM Turbo");
    EXPECT_EQ(newest.toolIcon, "bolt.fill");
    EXPECT_EQ(newest.itemsCount, 1);
    EXPECT_EQ(newest.notes, "Purged inactive kernel memory caches");
    const CleanupEvent& oldest = ledger->recentEvents().last();
    EXPECT_EQ(oldest.category, "Zeruv Iror");
    EXPECT_EQ(oldest.toolIcon, "wand.and.stars");
    EXPECT_EQ(oldest.bytesFreed, 5'000'000'000);
    EXPECT_EQ(oldest.itemsCount, 12);
    EXPECT_EQ(oldest.notes, "Smart clean");
    // The timestamp is taken when the event is recorded, so it must be within a minute of now.
    EXPECT_LE(qAbs(oldest.timestamp.secsTo(QDateTime::currentDateTimeUtc())), 60);
    EXPECT_NE(oldest.id, newest.id);
}

// Zero or negative bytes with zero items are ignored entirely: no signal, no session, no event,
// and not one key written to the store.
TEST_F(LedgerTest, NothingFreedRecordsNothing) {
    Ledger ledger(store());
    QSignalSpy changed(&ledger, &Ledger::statsChanged);
    ledger.recordCleanup("Zeruv Iror", 0, 0, "nothing", "wand.and.stars");
    ledger.recordCleanup("Zeruv Iror", -5, 0, "nothing", "wand.and.stars");
    ledger.recordRAMPurge(0);
    ledger.recordRAMPurge(-1);
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(ledger.totalCleanupSessions(), 0);
    EXPECT_TRUE(ledger.recentEvents().isEmpty());
    for (const QString& key : {Ledger::storageKey, Ledger::ramKey, Ledger::sessionsKey, Ledger::itemsKey,
                               Ledger::categoryKey, Ledger::eventsKey}) {
        EXPECT_FALSE(store().contains(key)) << key.toStdString();
    }
}

// Bytes moved to the Trash count once, when they go there; emptying the Trash later (alone, or
// within a cleanup that also removed other things) does not count them again.
TEST_F(LedgerTest, BytesEmptiedFromTheTrashAreNotCountedTwice) {
    Ledger ledger(store());
    ledger.recordCleanup("Developer Cleaner", 40'000'000, 3, "Moved to the Trash", "hammer.fill");
    const struct {
        const char* name;
        qint64 bytes, items;
        Ledger::EmptiedFromTrash emptied;
        qint64 storageAfter, itemsAfter, sessionsAfter;
    } cases[] = {
        // Only the Trash was emptied: nothing new was freed, no session is added.
        {"trash only", 40'000'000, 3, {40'000'000, 3}, 40'000'000, 3, 1},
        // Caches cleaned and the Trash emptied in one go: only the caches count.
        {"caches and trash", 45'000'000, 5, {40'000'000, 3}, 45'000'000, 5, 2},
        // A report that claims more from the Trash than in total never subtracts from the ledger.
        {"over-reported trash", 1'000, 1, {5'000, 4}, 45'000'000, 5, 2},
    };
    // Every case runs against the same ledger, in order. "trash only": 40'000'000 − 40'000'000 = 0
    // bytes and 3 − 3 = 0 items, so nothing is recorded. "caches and trash": 5'000'000 bytes and 2
    // items, giving 45'000'000, 5 and 2 sessions. "over-reported": 1'000 − 5'000 is below zero, so
    // totals stay unchanged.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ledger.recordCleanup("Zeruv Iror", c.bytes, c.items, "Smart clean", "wand.and.stars", c.emptied);
        EXPECT_EQ(ledger.totalStorageFreedBytes(), c.storageAfter);
        EXPECT_EQ(ledger.totalItemsCleaned(), c.itemsAfter);
        EXPECT_EQ(ledger.totalCleanupSessions(), c.sessionsAfter);
    }
    // Only the middle case added anything, so the category holds the net 5'000'000, and so does
    // the newest event's bytesFreed.
    EXPECT_EQ(ledger.categoryBreakdown().value("Zeruv Iror"), 5'000'000);
    EXPECT_EQ(ledger.recentEvents().first().bytesFreed, 5'000'000);
}

// Items count even when nothing is freed: one signal, one session, and a category entry of 0.
TEST_F(LedgerTest, ItemsWithoutBytesStillCountAsACleanup) {
    Ledger ledger(store());
    QSignalSpy changed(&ledger, &Ledger::statsChanged);
    ledger.recordCleanup("Browser Privacy", 0, 3, "cookies", "globe");
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ledger.totalCleanupSessions(), 1);
    EXPECT_EQ(ledger.totalItemsCleaned(), 3);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 0);
    EXPECT_EQ(ledger.categoryBreakdown(), (QMap<QString, qint64>{{"Browser Privacy", 0}}));
    EXPECT_EQ(ledger.recentEvents().size(), 1);
}

TEST_F(LedgerTest, MemoryPurgesRaiseSessionsButNotItems) {
    Ledger ledger(store());
    ledger.recordCleanup("Large Files", 100, 1, "one file", "doc.badge.ellipsis");
    ledger.recordRAMPurge(4096);
    EXPECT_EQ(ledger.totalRAMFreedBytes(), 4096);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 100);
    EXPECT_EQ(ledger.totalCleanupSessions(), 2);
    EXPECT_EQ(ledger.totalItemsCleaned(), 1);
    EXPECT_EQ(ledger.categoryBreakdown().value("RAM Turbo"), 4096);
    // The newest event is the purge, which carries itemsCount 1 (as in the restart test), yet
    // totalItemsCleaned stays 1, so a purge event's count is not added to the items total.
    EXPECT_EQ(ledger.recentEvents().first().itemsCount, 1);
}

// With 101 cleanups, history keeps 100 and drops the oldest ("run 1"), while the session total is
// not capped. The cap also holds after the reload below.
TEST_F(LedgerTest, HistoryKeepsTheNewestHundred) {
    Ledger ledger(store());
    for (int i = 1; i <= 101; ++i) ledger.recordCleanup("Duplicate Finder", i, 1, QString("run %1").arg(i), "doc.on.doc.fill");
    ASSERT_EQ(ledger.recentEvents().size(), 100);
    EXPECT_EQ(ledger.recentEvents().first().notes, "run 101");
    EXPECT_EQ(ledger.recentEvents().last().notes, "run 2");
    EXPECT_EQ(ledger.totalCleanupSessions(), 101);
    const auto reloaded = restart();
    EXPECT_EQ(reloaded->recentEvents().size(), 100);
    EXPECT_EQ(reloaded->recentEvents().last().notes, "run 2");
}

TEST_F(LedgerTest, StoredEventsHaveTheDocumentedJsonForm) {
    Ledger ledger(store());
    ledger.recordCleanup("File Shredder", 512, 1, "shredded", "lock.slash.fill");
    const auto data = store().dataValue(Ledger::eventsKey);
    ASSERT_TRUE(data);
    const QJsonDocument doc = QJsonDocument::fromJson(*data);
    ASSERT_TRUE(doc.isArray());
    ASSERT_EQ(doc.array().size(), 1);
    const QJsonObject o = doc.array().first().toObject();
    // QJsonObject keeps its keys sorted, so the expected list is alphabetical.
    EXPECT_EQ(o.keys(), (QStringList{"bytesFreed", "category", "id", "itemsCount", "notes", "timestamp", "toolIcon"}));
    const QString id = o.value("id").toString();
    // 36 characters is the hyphenated UUID text without braces, written in uppercase.
    EXPECT_EQ(id.size(), 36);
    EXPECT_EQ(id, id.toUpper());
    // Seconds since 1 January 2001 UTC.
    const double expected = double(QDateTime::currentSecsSinceEpoch() - 978'307'200);
    EXPECT_NEAR(o.value("timestamp").toDouble(), expected, 60);
    EXPECT_EQ(o.value("bytesFreed").toInteger(), 512);

    // Decoding reads the timestamp as seconds since the same reference date and keeps the .5
    // fraction as 500 milliseconds.
    const auto decoded = CleanupEvent::fromJson(eventJson("6F9619FF-8B86-D011-B42D-00C04FC964FF", "x"));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->timestamp, QDateTime(QDate(2025, 11, 28), QTime(5, 20, 0, 500), Qt::UTC));
}

// On load, each bad element is dropped on its own: missing notes, fractional bytesFreed, an id
// that is not a UUID, a text itemsCount, or a non-object. The surviving entries keep their stored
// order.
TEST_F(LedgerTest, AMalformedEventIsSkippedAndTheRestIsKept) {
    QJsonObject missingNotes = eventJson("00000000-0000-0000-0000-000000000002", "");
    missingNotes.remove("notes");
    QJsonObject fractionalBytes = eventJson("00000000-0000-0000-0000-000000000003", "");
    fractionalBytes.insert("bytesFreed", 1.5);
    QJsonObject badId = eventJson("not-a-uuid", "");
    QJsonObject textCount = eventJson("00000000-0000-0000-0000-000000000004", "");
    textCount.insert("itemsCount", "2");
    const QJsonArray stored{eventJson("00000000-0000-0000-0000-000000000001", "first"), missingNotes,
                            fractionalBytes, badId, textCount, QJsonValue(42),
                            eventJson("00000000-0000-0000-0000-000000000005", "last")};
    store().setData(Ledger::eventsKey, QJsonDocument(stored).toJson());
    // Totals load from their own keys, not from the events, so 77 stays even though the kept
    // events do not add up to it.
    store().setInteger(Ledger::storageKey, 77);

    Ledger ledger(store());
    ASSERT_EQ(ledger.recentEvents().size(), 2);
    EXPECT_EQ(ledger.recentEvents()[0].notes, "first");
    EXPECT_EQ(ledger.recentEvents()[1].notes, "last");
    EXPECT_EQ(ledger.recentEvents()[1].bytesFreed, 2048);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 77);

    // The next save writes back only the good events, newest first.
    ledger.recordCleanup("Large Files", 1, 1, "new", "doc.badge.ellipsis");
    const auto reloaded = restart();
    ASSERT_EQ(reloaded->recentEvents().size(), 3);
    EXPECT_EQ(reloaded->recentEvents()[0].notes, "new");
}

// Each value stored with the wrong type (text for a number, a double for an integer, a string for
// the category map, a JSON object where an array is expected) loads as zero or empty. Only the
// well-typed items count loads as 9.
TEST_F(LedgerTest, DamagedValuesLoadAsTheirInitialValues) {
    store().setString(Ledger::storageKey, "12");
    store().setDouble(Ledger::ramKey, 1.5);
    store().setString(Ledger::sessionsKey, "many");
    store().setInteger(Ledger::itemsKey, 9);
    store().setString(Ledger::categoryKey, "{}");
    store().setData(Ledger::eventsKey, "{\"not\": \"an array\"}");
    Ledger ledger(store());
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 0);
    EXPECT_EQ(ledger.totalRAMFreedBytes(), 0);
    EXPECT_EQ(ledger.totalCleanupSessions(), 0);
    EXPECT_EQ(ledger.totalItemsCleaned(), 9);
    EXPECT_TRUE(ledger.categoryBreakdown().isEmpty());
    EXPECT_TRUE(ledger.recentEvents().isEmpty());
}

TEST_F(LedgerTest, ResetClearsSixKeysKeepsTheFirstUseDateAndTellsTheUser) {
    testenv::NoticeRecorder notices;
    // The recorder catches toasts. The sink is cleared right after resetStats so nothing later
    // calls into the recorder after it is destroyed.
    CoreLinks::setShowToast(notices.toastSink());

    auto ledger = std::make_unique<Ledger>(store());
    // Constructing the ledger writes the first-use date, which resetStats must leave in place.
    const auto firstUse = store().dateValue(Ledger::firstUsedDateKey);
    ASSERT_TRUE(firstUse);
    ledger->recordCleanup("App Uninstaller", 9'000, 4, "Removed Foo", "shippingbox.fill");
    ledger->recordRAMPurge(10);
    QSignalSpy changed(ledger.get(), &Ledger::statsChanged);
    ledger->resetStats();
    CoreLinks::setShowToast(nullptr);

    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(ledger->totalStorageFreedBytes(), 0);
    EXPECT_EQ(ledger->totalRAMFreedBytes(), 0);
    EXPECT_EQ(ledger->totalCleanupSessions(), 0);
    EXPECT_EQ(ledger->totalItemsCleaned(), 0);
    EXPECT_TRUE(ledger->categoryBreakdown().isEmpty());
    EXPECT_TRUE(ledger->recentEvents().isEmpty());
    ASSERT_EQ(notices.toasts.size(), 1);
    EXPECT_EQ(notices.toasts[0].title, "Stats Reset");
    EXPECT_EQ(notices.toasts[0].message, "All lifetime savings history has been reset.");
    EXPECT_TRUE(notices.toasts[0].success);

    // The ledger is destroyed first because it references the store that restart() replaces.
    ledger.reset();
    const auto reloaded = restart();
    for (const QString& key : {Ledger::storageKey, Ledger::ramKey, Ledger::sessionsKey, Ledger::itemsKey,
                               Ledger::categoryKey, Ledger::eventsKey}) {
        // Reset removes the six keys from the file rather than writing zeros.
        EXPECT_FALSE(store().contains(key)) << key.toStdString();
    }
    EXPECT_EQ(store().dateValue(Ledger::firstUsedDateKey), firstUse);
    EXPECT_EQ(reloaded->totalCleanupSessions(), 0);
    EXPECT_TRUE(reloaded->recentEvents().isEmpty());
}

TEST_F(LedgerTest, TheFirstUseDateIsWrittenOnceOnly) {
    EXPECT_FALSE(store().contains(Ledger::firstUsedDateKey));
    // One second of slack before the ledger is constructed for the comparison with the written
    // date.
    const QDateTime before = QDateTime::currentDateTimeUtc().addSecs(-1);
    { Ledger ledger(store()); }
    const auto written = store().dateValue(Ledger::firstUsedDateKey);
    ASSERT_TRUE(written);
    EXPECT_GE(*written, before);
    // Overwrite the date with a fixed one; a restart and a new cleanup must leave it untouched.
    store().setDate(Ledger::firstUsedDateKey, QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
    const auto again = restart();
    again->recordCleanup("AI Space Hub", 1, 1, "model", "brain.head.profile");
    EXPECT_EQ(store().dateValue(Ledger::firstUsedDateKey), QDateTime(QDate(2024, 1, 2), QTime(3, 4), Qt::UTC));
}

// One stray line before the ledger's keys would have Qt read them all into its value: the file
// is moved aside whole, and the user is told where it is.
TEST_F(LedgerTest, ADamagedSettingsFileIsKeptAsideAndSaidNotEmptiedUnsaid) {
    {
        const auto ledger = restart();
        ledger->recordCleanup("Developer Cleaner", 4096, 3, "caches", "hammer.fill");
    }
    // Release the store so nothing holds or rewrites the file while it is being edited.
    m_store.reset();
    QByteArray text = testenv::contents(file());
    ASSERT_TRUE(text.contains("storage_freed"));
    // An unterminated quoted value placed ahead of the ledger's keys.
    text.prepend("note=\"unfinished\n");
    QFile damaged(file());
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    damaged.write(text);
    damaged.close();

    testenv::HeardNotices listening;
    const QList<platform::Notice>& heard = listening.notices;
    // Stdout is captured so that, if the notice count is wrong, the output appears in the failure
    // message.
    testing::internal::CaptureStdout();
    const auto reloaded = restart();
    const std::string output = testing::internal::GetCapturedStdout();
    ASSERT_EQ(heard.size(), 1) << output;
    EXPECT_EQ(heard.first().title, "Settings Set Aside");
    // The aside copy sits beside the settings file, named with ".damaged-" and the local ISO date,
    // and the notice must name it.
    const QString aside = file() + ".damaged-" + QDate::currentDate().toString(Qt::ISODate);
    EXPECT_TRUE(heard.first().message.contains(QFileInfo(aside).fileName())) << heard.first().message.toStdString();
    EXPECT_EQ(testenv::contents(aside), text) << "the ledger is kept as it was";
    // The reloaded ledger starts from zero, while the aside copy keeps the old figures byte for
    // byte.
    EXPECT_EQ(reloaded->totalStorageFreedBytes(), 0);
}

// A clean on a full disk: the ledger's save fails, and that is said once, with why.
TEST_F(LedgerTest, ALedgerSaveThatFailsIsSaidOnceWithWhy) {
    testenv::ScratchMounts mounts;
    // The test is skipped where a scratch tmpfs cannot be mounted.
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString disk = m_dir.path() + "/disk";
    QDir().mkpath(disk);
    ASSERT_TRUE(mounts.tmpfs(disk));
    platform::SettingsStore onDisk(disk + "/Harborstead.conf");
    Ledger ledger(onDisk);
    testenv::HeardNotices listening;
    const QList<platform::Notice>& heard = listening.notices;
    QFile filler(disk + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    // Writes 5 MiB (5 << 20 bytes) into the mount; both cleanups after this are expected to fail
    // to save for lack of space.
    filler.write(QByteArray(5 << 20, 'f'));
    filler.close();
    ledger.recordCleanup("Developer Cleaner", 1'600'000, 3, "caches", "hammer.fill");
    ledger.recordCleanup("Developer Cleaner", 1'000, 1, "caches", "hammer.fill");
    // The second failed save raises no second notice.
    ASSERT_EQ(heard.size(), 1);
    EXPECT_EQ(heard.first().title, "Settings Not Saved");
    EXPECT_TRUE(heard.first().message.contains("No space left on device")) << heard.first().message.toStdString();
    // In-memory totals keep both cleanups, 1'600'000 + 1'000, even though neither reached the
    // disk.
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 1'601'000) << "the session's figures stay";
}

}  // namespace
