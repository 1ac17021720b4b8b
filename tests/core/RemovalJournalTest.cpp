// SPDX-License-Identifier: GPL-3.0-or-later
// The record of removals: a clean killed in the middle leaves what it had removed, less at most
// one batch, for the next start to fold into the ledger; a clean that ends adds nothing there; a
// torn line, a journal that is no file of ours and a fold repeated after a crash never count wrong.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <fcntl.h>
#include <limits>
#include <optional>
#include <memory>
#include <unistd.h>

#include "EngineHome.h"
#include "KilledRemoval.h"
#include "core/RemovalJournal.h"
#include "core/StatsTrackerService.h"
#include "platform/Notices.h"
#include "support/FileChecks.h"
#include "support/HeardNotices.h"
#include "platform/SettingsStore.h"
#include "platform/files/OutsideFile.h"
#include "support/DotHome.h"
#include "support/HostileFiles.h"
#include "support/RecordedMachine.h"
#include "platform/machine/Volumes.h"

namespace {

const QByteArray kFirst = "6f1e4b52-4c1f-4d36-9a51-3f7d0c2a9b10";
const QByteArray kSecond = "0b8a7c33-2e59-4f0d-8d6e-5a4c1b7e2f21";

using removals::ScratchLedger;
using removals::expectKilledRunFoldedOnce;
using removals::fillWithSmallFiles;

}  // namespace

// What the journal's text says, line by line: only whole lines, the latest totals of each clean,
// and whether it ended.
TEST(RemovalJournal, ReadsTheLatestTotalsOfEachCleanFromWholeLinesOnly) {
    struct Case {
        const char* what;
        QByteArray text;
        qint64 bytes;  // of the first clean
        qint64 entries;
        bool ended;
        int cleans;
    } cases[] = {
        {"totals grow line by line", "begin " + kFirst + "\ntook " + kFirst + " 4096 1 1\ntook " + kFirst + " 81920 20 1\n",
         81920, 20, false, 1},
        {"a torn last line is passed over", "begin " + kFirst + "\ntook " + kFirst + " 4096 1 1\ntook " + kFirst + " 9999",
         4096, 1, false, 1},
        {"a torn number in a whole line is passed over", "took " + kFirst + " 4096 1 1\ntook " + kFirst + " 12x 3 1\n", 4096, 1,
         false, 1},
        {"an ended clean", "begin " + kFirst + "\ntook " + kFirst + " 500 2 1\nend " + kFirst + "\n", 500, 2, true, 1},
        {"two cleans side by side",
         "begin " + kFirst + "\nbegin " + kSecond + "\ntook " + kSecond + " 7 7 1\ntook " + kFirst + " 9 9 1\nend " + kSecond +
             "\n",
         9, 9, false, 2},
        {"lines of no known form", "begin not-an-id\nhello\n\ntook " + kFirst + " -5 1 1\ntook " + kFirst + " 1 2\n", 0, 0,
         false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QList<RemovalJournal::Record> records = RemovalJournal::parse(c.text);
        ASSERT_EQ(records.size(), c.cleans);
        if (c.cleans == 0) continue;
        EXPECT_EQ(records[0].id, QUuid::fromString(QLatin1String(kFirst)));
        EXPECT_EQ(records[0].bytes, c.bytes);
        EXPECT_EQ(records[0].entries, c.entries);
        EXPECT_EQ(records[0].ended, c.ended);
    }
}

// The clean that did not end joins the ledger once: a fold repeated after a crash between the
// ledger's save and the journal's removal counts nothing again, and the start says what it found.
TEST(RemovalJournal, AFoldCountsACleanThatDidNotEndOnceOnly) {
    ScratchLedger fx;
    const QByteArray text = "begin " + kFirst + "\ntook " + kFirst + " 590000000 72000 1\nbegin " + kSecond + "\ntook " +
                            kSecond + " 4096 1 1\nend " + kSecond + "\n";
    fx.writeJournal(text);
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.bytes, 590'000'000);
    EXPECT_EQ(found.entries, 72'000);
    EXPECT_FALSE(QFile::exists(fx.journal()));
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 590'000'000);
    EXPECT_EQ(fx.ledger->totalItemsCleaned(), 1);
    EXPECT_EQ(fx.ledger->totalCleanupSessions(), 1);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->title, "A Clean Was Interrupted");
    // The record is written in batches, so what it holds is what had gone at least.
    EXPECT_TRUE(notice->message.contains("had removed at least 72000 files and folders (at least 590 MB)"))
        << notice->message.toStdString();

    // The program stopped after the ledger was saved, before the journal went: the next start
    // finds the same journal and the ledger as it was saved.
    fx.writeJournal(text);
    fx.restart();
    const InterruptedCleans again = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_EQ(again.cleans, 0);
    EXPECT_FALSE(noticeOf(again));
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 590'000'000);
    EXPECT_EQ(fx.ledger->totalCleanupSessions(), 1);
    EXPECT_FALSE(QFile::exists(fx.journal()));

    // No journal: nothing to say.
    EXPECT_TRUE(foldRemovalJournal(fx.journal(), *fx.ledger).isEmpty());
}

// A journal that is no file this program wrote is set aside unopened and counts nothing.
TEST(RemovalJournal, AJournalThatIsAFifoAFolderOrTooLongIsSetAside) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
    } cases[] = {
        {"a FIFO", [](const QString& path) { return testenv::makeFifo(path); }},
        {"a folder", [](const QString& path) { return QDir().mkpath(path); }},
        {"far too long",
         [](const QString& path) {
             const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT, 0600);
             const qint64 limit = platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal);
             const bool ok = fd >= 0 && ::ftruncate(fd, limit + 1) == 0;
             if (fd >= 0) ::close(fd);
             return ok;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchLedger fx;
        ASSERT_TRUE(c.make(fx.journal()));
        const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
        EXPECT_TRUE(found.unreadable);
        EXPECT_EQ(found.cleans, 0);
        EXPECT_TRUE(found.setAsideAs.startsWith(fx.journal() + ".unreadable-")) << found.setAsideAs.toStdString();
        EXPECT_TRUE(platform::files::isAbsent(fx.journal()));
        EXPECT_EQ(fx.ledger->totalCleanupSessions(), 0);
        const auto notice = noticeOf(found);
        ASSERT_TRUE(notice);
        EXPECT_TRUE(notice->message.contains(found.setAsideAs));
    }
}

// A clean that ran for hours writes its totals many thousand times: its record is read whole, the
// latest totals counted, however many lines came before them.
TEST(RemovalJournal, ALongCleansRecordIsReadWhole) {
    ScratchLedger fx;
    QByteArray text = "begin " + kFirst + "\n";
    constexpr int kLines = 100'000;  // some three hours of totals every tenth of a second
    text.reserve(kLines * 72);
    for (int i = 1; i <= kLines; ++i)
        text += "\ntook " + kFirst + ' ' + QByteArray::number(qint64(i) * 409'600) + ' ' + QByteArray::number(i * 100) + " 1\n";
    ASSERT_GT(text.size(), platform::files::outsideFileLimit(platform::files::OutsideKind::ownSettings));
    fx.writeJournal(text);
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_FALSE(found.unreadable) << found.setAsideAs.toStdString();
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.bytes, qint64(kLines) * 409'600);
    EXPECT_EQ(found.entries, kLines * 100);
}

// The journal never grows past what the start reads: a clean that finds it nearly full gives its
// record up with its end, so nothing it wrote is counted as interrupted, and what was there before
// is still read and counted.
TEST(RemovalJournal, AJournalNearItsLimitEndsTheCleansRecordAndStaysReadable) {
    ScratchLedger fx;
    const qint64 limit = platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal);
    fx.writeJournal("begin " + kFirst + "\ntook " + kFirst + " 8192 2 1\n");
    {
        // Room for its beginning and a few lines of totals, not for all it would write.
        const int fd = ::open(QFile::encodeName(fx.journal()).constData(), O_WRONLY);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::ftruncate(fd, limit - RemovalJournal::kRoomForEnds - 300), 0);
        ::close(fd);
    }
    // That the clean is no longer recorded is said, in the window too.
    QStringList said;
    const struct Listening {
        explicit Listening(QStringList& titles) {
            platform::notices::setListener([&titles](const platform::Notice& notice) { titles << notice.title; });
        }
        ~Listening() { platform::notices::setListener({}); }
    } listening{said};
    {
        RemovalJournal::Clean clean(fx.journal());
        for (int i = 0; i < 20; ++i) {
            const std::unique_ptr<platform::RemovalProgress> item = clean.item();
            for (qint64 entry = 0; entry < RemovalJournal::kBatchEntries; ++entry) item->took(4096);
        }
        ASSERT_LE(QFileInfo(fx.journal()).size(), limit - RemovalJournal::kRoomForEnds + 100);
    }
    ASSERT_LE(QFileInfo(fx.journal()).size(), limit);
    QFile file(fx.journal());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<RemovalJournal::Record> records = RemovalJournal::parse(file.readAll());
    ASSERT_EQ(records.size(), 2);
    EXPECT_TRUE(records[1].ended);
    EXPECT_GT(records[1].entries, 0);  // it was recorded while there was room
    EXPECT_EQ(said.count("Record of Removals Not Written"), 1);
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_FALSE(found.unreadable);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.bytes, 8192);
}

// A line another writer left torn (a full disk, a crash) never swallows a clean's end: the clean
// still reads as ended and is not counted again at the next start.
TEST(RemovalJournal, ATornLineNeverTakesACleansEndWithIt) {
    ScratchLedger fx;
    fx.writeJournal("begin " + kFirst + "\n");
    QUuid cleanId;
    {
        RemovalJournal::Clean clean(fx.journal());
        cleanId = clean.id();
        const std::unique_ptr<platform::RemovalProgress> item = clean.item();
        for (qint64 entry = 0; entry < RemovalJournal::kBatchEntries; ++entry) item->took(4096);
        QFile torn(fx.journal());
        ASSERT_TRUE(torn.open(QIODevice::Append));
        ASSERT_EQ(torn.write("took " + kSecond + " 40"), 44);
        clean.recorded();  // its result is in the ledger
    }
    QFile file(fx.journal());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QList<RemovalJournal::Record> records = RemovalJournal::parse(file.readAll());
    ASSERT_EQ(records.size(), 2);
    EXPECT_EQ(records[1].entries, RemovalJournal::kBatchEntries);
    EXPECT_TRUE(records[1].ended);
    EXPECT_EQ(foldRemovalJournal(fx.journal(), *fx.ledger).cleans, 0);
}

// What journals write, torn or not, is the journal's own text; anything else is the user's.
TEST(RemovalJournal, OnlyItsOwnLinesAreTakenForItsText) {
    const struct {
        const char* what;
        QByteArray text;
        bool own;
    } cases[] = {
        {"nothing", "", true},
        {"whole lines", "\nbegin " + kFirst + "\n\ntook " + kFirst + " 8192 2 1\n\nend " + kFirst + "\n", true},
        {"a line torn in its figures", "\nbegin " + kFirst + "\n\ntook " + kFirst + " 81\n\nend " + kFirst + "\n", true},
        {"a line torn in its verb", "\nbegin " + kFirst + "\n\nto", true},
        {"zero bytes a crash left", "\nbegin " + kFirst + "\n" + QByteArray(4096, '\0'), true},
        {"a thesis", "This thesis studies how harbours silted up.\n", false},
        {"a journal's line and a command", "\nbegin " + kFirst + "\nrm -rf ~\n", false},
        {"a verb run into other text", "\nbeginning of chapter one\n", false},
        {"binary data", QByteArray("\x7f" "ELF\x02\x01\x01", 7), false},
    };
    for (const auto& c : cases) EXPECT_EQ(RemovalJournal::holdsOnlyItsLines(c.text), c.own) << c.what;
}

// A file found at the journal's name is written to only while it is the program's own: one name,
// its own lines. A hard link to a document made there while the program runs, a document put
// there, or a second name of a journal, is left byte for byte as it is, and the window says why;
// the clean itself still runs. A journal a crash left is added to as before.
TEST(RemovalJournal, AFileOfTheUsersAtItsNameIsLeftAsItIs) {
    const QByteArray thesis = "This thesis studies how harbours silted up between 1700 and 1850.\n";
    const QByteArray ownLines = "\nbegin " + kFirst + "\n\ntook " + kFirst + " 8192 2 1\n\nto" + QByteArray(16, '\0');
    enum class Reach { hardLink, itself };
    const struct {
        const char* what;
        QByteArray text;
        Reach reach;
        const char* refusal;  // nullptr: written to
    } cases[] = {
        {"a hard link to a document", thesis, Reach::hardLink, "has other names too (hard links)"},
        {"a document put at its name", thesis, Reach::itself, "holds other text"},
        {"a second name of a journal's lines", ownLines, Reach::hardLink, "has other names too (hard links)"},
        {"the journal a crash left", ownLines, Reach::itself, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchLedger fx;
        // A clean while nothing is at the name makes the journal and removes it as it ends.
        {
            RemovalJournal::Clean clean(fx.journal());
            clean.tookWhole(4096);
            clean.recorded();
        }
        ASSERT_FALSE(QFile::exists(fx.journal()));
        const QString document = fx.dir / "Documents/thesis.txt";
        ASSERT_TRUE(QDir().mkpath(fx.dir / "Documents"));
        ASSERT_TRUE(testenv::writeBytes(c.reach == Reach::hardLink ? document : fx.journal(), c.text));
        if (c.reach == Reach::hardLink) {
            ASSERT_EQ(::link(QFile::encodeName(document).constData(), QFile::encodeName(fx.journal()).constData()), 0);
        }
        testenv::HeardNotices heard;
        {
            RemovalJournal::Clean clean(fx.journal());
            {
                const std::unique_ptr<platform::RemovalProgress> item = clean.item();
                for (qint64 entry = 0; entry < RemovalJournal::kBatchEntries; ++entry) item->took(4096);
            }
            clean.recorded();
        }
        QFile file(fx.journal());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray after = file.readAll();
        if (c.refusal) {
            EXPECT_EQ(after, c.text) << "left byte for byte as it was";
            if (c.reach == Reach::hardLink) {
                EXPECT_EQ(testenv::contents(document), c.text);
            }
            EXPECT_TRUE(heard.saidContaining("Record of Removals Not Written", c.refusal));
            if (c.text == thesis) {
                // Nor does the next start take the document for a journal: nothing is counted and
                // it stays where it is.
                EXPECT_TRUE(foldRemovalJournal(fx.journal(), *fx.ledger).isEmpty());
                EXPECT_EQ(testenv::contents(fx.journal()), c.text);
                EXPECT_EQ(fx.ledger->totalCleanupSessions(), 0);
            }
        } else {
            EXPECT_TRUE(after.startsWith(c.text));
            const QList<RemovalJournal::Record> records = RemovalJournal::parse(after);
            ASSERT_EQ(records.size(), 2);
            EXPECT_TRUE(records[1].ended);
            EXPECT_EQ(records[1].entries, RemovalJournal::kBatchEntries);
            EXPECT_TRUE(heard.notices.isEmpty());
        }
    }
}

// A link at the journal's name is the user's, as is what it leads to, whatever that is: the start
// neither opens, renames nor counts it, a clean writes nothing through it and says why, and the
// link still leads where it led.
TEST(RemovalJournal, ALinkAtItsNameStaysALinkAndWhatItLeadsToIsLeftAsItIs) {
    const qint64 limit = platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal);
    const struct {
        const char* what;
        std::function<QString(const QString& folder)> target;  // made in `folder`; where the link leads
    } cases[] = {
        {"a device", [](const QString&) { return QStringLiteral("/dev/zero"); }},
        {"a FIFO", [](const QString& folder) { return testenv::makeFifo(folder + "/fifo") ? folder + "/fifo" : QString(); }},
        {"a file larger than a record",
         [limit](const QString& folder) {
             QFile file(folder + "/large.bin");
             return file.open(QIODevice::WriteOnly) && file.resize(limit + 1) ? file.fileName() : QString();
         }},
        {"a document",
         [](const QString& folder) {
             return testenv::writeBytes(folder + "/thesis.txt", "On harbours.\n") ? folder + "/thesis.txt" : QString();
         }},
        {"nothing", [](const QString& folder) { return folder + "/gone.txt"; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchLedger fx;
        ASSERT_TRUE(QDir().mkpath(fx.dir / "dotfiles"));
        const QString target = c.target(fx.dir / "dotfiles");
        ASSERT_FALSE(target.isEmpty());
        const QFileInfo before(target);
        ASSERT_TRUE(QFile::link(target, fx.journal()));

        EXPECT_TRUE(foldRemovalJournal(fx.journal(), *fx.ledger).isEmpty());
        testenv::HeardNotices heard;
        {
            RemovalJournal::Clean clean(fx.journal());
            {
                const std::unique_ptr<platform::RemovalProgress> item = clean.item();
                for (qint64 entry = 0; entry < RemovalJournal::kBatchEntries; ++entry) item->took(4096);
            }
            clean.recorded();
        }
        EXPECT_TRUE(heard.saidContaining("Record of Removals Not Written", "is a link to"));
        EXPECT_TRUE(foldRemovalJournal(fx.journal(), *fx.ledger).isEmpty());
        EXPECT_EQ(QFileInfo(fx.journal()).symLinkTarget(), QFileInfo(target).absoluteFilePath());
        EXPECT_EQ(QFileInfo(target).exists(), before.exists());
        if (before.isFile() && !before.isSymLink()) {
            EXPECT_EQ(QFileInfo(target).size(), before.size());
        }
        EXPECT_EQ(QDir(fx.dir.path()).entryList({"*unreadable*"}, QDir::AllEntries | QDir::System | QDir::Hidden).size(), 0);
        EXPECT_EQ(fx.ledger->totalCleanupSessions(), 0);
    }
}

// A clean that ends leaves nothing to fold: its caller records its result, once.
TEST(RemovalJournal, ACleanThatEndsLeavesNothingToFold) {
    testenv::EngineHome fx;
    const QString journal = RemovalJournal::defaultPath();
    ASSERT_TRUE(journal.startsWith(qEnvironmentVariable("XDG_CONFIG_HOME") + "/"));  // the tests' own
    ASSERT_TRUE(platform::files::isAbsent(journal));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));  // the settings' folder, as a start leaves it
    for (int i = 0; i < 2500; ++i) fx.file(QString(".cache/tool/f%1").arg(i), 1);
    const qint64 before = testenv::referenceAllocatedBytes(fx.at(".cache/tool"));
    const CleanResult result =
        fx.engine->cleanItems({fx.item(fx.at(".cache/tool"))}, DeletionMode::permanentDelete, false, false);
    ASSERT_EQ(result.deletedCount, 1);
    EXPECT_EQ(result.freedBytes, before);
    EXPECT_FALSE(QFile::exists(journal));  // made by this clean, gone with its end

    // One left by a crash stays for the start to fold, whatever cleans run meanwhile.
    ScratchLedger ledger;
    {
        QFile left(journal);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("begin " + kFirst + "\ntook " + kFirst + " 8192 2 1\n");
    }
    fx.file(".cache/other/f", 1);
    ASSERT_EQ(fx.engine->cleanItems({fx.item(fx.at(".cache/other"))}, DeletionMode::permanentDelete, false, false).deletedCount,
              1);
    ASSERT_TRUE(QFile::exists(journal));
    const InterruptedCleans found = foldRemovalJournal(journal, *ledger.ledger);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.bytes, 8192);
    EXPECT_FALSE(QFile::exists(journal));
}

// A Trash entry removed for good is written down entry by entry as it goes, like any other
// removal: a kill in the middle of a large Trash folder leaves what had gone.
TEST(RemovalJournal, ATrashEntryRemovedForGoodIsRecordedEntryByEntry) {
    testenv::EngineHome fx;
    const QString journal = RemovalJournal::defaultPath();
    ASSERT_TRUE(platform::files::isAbsent(journal));
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    constexpr int kFiles = 2500;
    for (int i = 0; i < kFiles; ++i) fx.file(QString(".local/share/Trash/files/project/f%1").arg(i), 1);
    fx.file(".local/share/Trash/info/project.trashinfo");
    const QString entry = fx.at(".local/share/Trash/files/project");
    const qint64 before = testenv::referenceAllocatedBytes(entry);
    // One left by an earlier crash keeps the journal in place, so this clean's lines can be read.
    const struct Removed {
        QString path;
        ~Removed() { QFile::remove(path); }
    } removed{journal};
    {
        QFile left(journal);
        ASSERT_TRUE(left.open(QIODevice::WriteOnly));
        left.write("begin " + kFirst + "\n");
    }
    const CleanResult result = fx.engine->cleanItems({fx.item(entry)}, DeletionMode::permanentDelete, false, false);
    ASSERT_EQ(result.deletedCount, 1);
    ASSERT_FALSE(QFile::exists(fx.at(".local/share/Trash/info/project.trashinfo")));
    QFile file(journal);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    const QList<RemovalJournal::Record> records = RemovalJournal::parse(text);
    ASSERT_EQ(records.size(), 2);
    const RemovalJournal::Record& clean = records[1];
    EXPECT_TRUE(clean.ended);
    EXPECT_EQ(clean.entries, kFiles + 1);
    EXPECT_EQ(clean.bytes, before);
    EXPECT_EQ(clean.items, 1);
    // Written while it went, not only at its end.
    EXPECT_GE(text.count("\ntook "), kFiles / RemovalJournal::kBatchEntries) << text.toStdString();
}

// A real permanent clean of one folder of 30,000 files in a process of its own, killed midway.
TEST(RemovalJournal, ACleanKilledMidwayIsFoldedWithWhatItRemoved) {
    testenv::EngineHome fx;
    const QString folder = fx.dir(".cache/bulk");
    fillWithSmallFiles(folder, 30'000);
    expectKilledRunFoldedOnce(fx, folder, HARBORSTEAD_PERMANENT_CLEAN, {fx.home, fx.scratch / "clean.conf", folder});
}

// An emptying of the Trash in a process of its own, run as a screen runs it and killed midway.
TEST(RemovalJournal, AnEmptyingKilledMidwayIsFoldedWithWhatItRemoved) {
    testenv::EngineHome fx;
    const QString folder = fx.dir(".local/share/Trash/files/bulk");
    fx.file(".local/share/Trash/info/bulk.trashinfo");
    fillWithSmallFiles(folder, 30'000);
    expectKilledRunFoldedOnce(fx, folder, HARBORSTEAD_TRASH_EMPTYING, {fx.home, fx.scratch / "clean.conf"});
}

// A record is bounded by what the machine's disks hold and sums never wrap: a line claiming 10 PB
// on a 270 GB machine counts nothing and is said as such; lines at the largest figure leave the
// ledger at its largest, never below zero.
TEST(RemovalJournal, ARecordClaimingMoreThanTheDisksHoldCountsNothingAndNoSumWraps) {
    constexpr qint64 kMost = std::numeric_limits<qint64>::max();
    const QByteArray most = QByteArray::number(kMost);
    const struct Case {
        const char* what;
        QByteArray text;
        std::optional<qint64> bound;
        int cleans;
        int impossible;
        qint64 ledgerBytes;
    } cases[] = {
        {"10 PB on a 270 GB machine", "begin " + kFirst + "\ntook " + kFirst + " 10000000000000000 12 1\n",
         270'000'000'000, 0, 1, 0},
        {"entries beyond the disks", "took " + kFirst + " 4096 " + most + " 1\n", 270'000'000'000, 0, 1, 0},
        {"two lines at the largest figure, bounded", "took " + kFirst + ' ' + most + " 1 1\ntook " + kSecond + ' ' + most + " 1 1\n",
         270'000'000'000, 0, 2, 0},
        {"two lines at the largest figure, the disks unknown",
         "took " + kFirst + ' ' + most + " 1 1\ntook " + kSecond + ' ' + most + " 1 1\n", std::nullopt, 2, 0, kMost},
        {"a true record beside a false one",
         "took " + kFirst + " 590000000 10 1\ntook " + kSecond + " 10000000000000000 12 1\n", 270'000'000'000, 1, 1,
         590'000'000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchLedger fx;
        fx.writeJournal(c.text);
        const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, c.bound);
        EXPECT_EQ(found.cleans, c.cleans);
        EXPECT_EQ(found.impossible, c.impossible);
        EXPECT_GE(found.bytes, 0);
        EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), c.ledgerBytes);
        fx.restart();  // as the next start reads it back
        EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), c.ledgerBytes);
        const auto notice = noticeOf(found);
        ASSERT_TRUE(notice);
        EXPECT_FALSE(notice->message.contains('-')) << notice->message.toStdString();
        EXPECT_EQ(notice->message.contains("claimed more than every disk of this computer holds"), c.impossible > 0)
            << notice->message.toStdString();
        if (c.cleans == 0) {
            EXPECT_EQ(notice->title, "Record of Removals Not Counted");
        }
    }
}

// The bound the start uses is this machine's: far more than a real clean, far less than 10 PB
// anywhere a test runs.
TEST(RemovalJournal, TheMachinesDisksBoundARecord) {
    ScratchLedger fx;
    fx.writeJournal("took " + kFirst + " 1000000000000000000 12 1\ntook " + kSecond + " 8192 2 1\n");
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_EQ(found.impossible, 1);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 8192);
}

// A settings folder that is a file holds no record: nothing is said to have been set aside.
TEST(RemovalJournal, NoRecordBelowAFileIsNoRecordAtAll) {
    ScratchLedger fx;
    QFile blocker(fx.dir / "Harborstead");
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.write("not a folder");
    blocker.close();
    const InterruptedCleans found = foldRemovalJournal(fx.dir / "Harborstead/removals.journal", *fx.ledger);
    EXPECT_TRUE(found.isEmpty());
    EXPECT_FALSE(noticeOf(found));
    QFile kept(fx.dir / "Harborstead");
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("not a folder"));
}

namespace {

// A journal of `count` cleans cut short, each having removed `bytes` in `entries` entries.
QByteArray cutShortCleans(int count, qint64 bytes, qint64 entries) {
    QByteArray text;
    text.reserve(count * 90);
    for (int i = 0; i < count; ++i) {
        const QByteArray id = QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
        text += "begin " + id + "\ntook " + id + ' ' + QByteArray::number(bytes) + ' ' + QByteArray::number(entries) + " 1\n";
    }
    return text;
}

}  // namespace

// The fold is bounded as a whole: 50 records of 200 GB, each within a 270 GB machine, never put
// more than the machine's disks hold into the ledger; what would pass the bound counts nothing
// and is said.
TEST(RemovalJournal, TheFoldAsAWholeNeverPassesWhatTheDisksHold) {
    ScratchLedger fx;
    constexpr qint64 kDisks = 270'000'000'000;
    fx.writeJournal(cutShortCleans(50, 200'000'000'000, 4000));
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, kDisks);
    EXPECT_LE(found.bytes, kDisks);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(found.impossible, 49);
    fx.restart();
    EXPECT_LE(fx.ledger->totalStorageFreedBytes(), kDisks);
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), found.bytes);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->message.contains("49 records of cleans claimed more than every disk")) << notice->message.toStdString();
}

// A forged journal of 3,000 records of 100 MB each on a recorded desktop whose one disk holds
// 270.55 GB and whose memory file systems (devtmpfs, /dev/shm, /run, /tmp, a cgroup tmpfs) claim
// more than 70 GB besides: the fold is bounded by the disk, never by the memory.
TEST(RemovalJournal, AForgedJournalOnAMachineWithMemoryFileSystemsIsBoundedByItsDisks) {
    const testenv::RecordedMachine machine("desktop-32g");
    const std::optional<qint64> disks = platform::machine::bytesOfUserFileSystems(
        machine.mountinfo, {"/home/u", "/home/u/.config/Harborstead"}, machine.capacityAt(), machine.memoryAndSwap());
    ASSERT_TRUE(disks);
    ScratchLedger fx;
    fx.writeJournal(cutShortCleans(3000, 100'000'000, 1000));
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, disks);
    EXPECT_EQ(found.bytes, 270'500'000'000);
    EXPECT_EQ(found.cleans, 2705);
    EXPECT_EQ(found.impossible, 295);
    fx.restart();
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 270'500'000'000);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->message.contains("295 records of cleans claimed more than every disk")) << notice->message.toStdString();
}

// The same desktop with its home on a tmpfs mounted size=100T: memory holds no more than its 33.47 GB
// of memory and 2.15 GB of swap, so a forged journal of 3,500 records of 100 MB (350 GB) folds
// no more than the disk and that memory hold together, whatever the mount declares.
TEST(RemovalJournal, AHomeInMemoryCountsNoMoreThanMemoryAndSwapHold) {
    const testenv::RecordedMachine machine("home-on-tmpfs");
    ASSERT_EQ(machine.memoryAndSwap(), 35'612'987'392);
    const std::optional<qint64> bound = platform::machine::bytesOfUserFileSystems(
        machine.mountinfo, {"/home/u", "/home/u/.config/Harborstead"}, machine.capacityAt(), machine.memoryAndSwap());
    ASSERT_EQ(bound, 270'550'061'056 + 35'612'987'392);
    ScratchLedger fx;
    fx.writeJournal(cutShortCleans(3500, 100'000'000, 1000));
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, bound);
    EXPECT_EQ(found.cleans, 3061);
    EXPECT_EQ(found.bytes, 306'100'000'000);
    EXPECT_EQ(found.impossible, 439);
    fx.restart();
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 306'100'000'000);
}

// 20,000 records of 4 KB join the ledger in one step: one entry and one save, the totals exact.
TEST(RemovalJournal, ManyRecordsAreFoldedWithOneSave) {
    ScratchLedger fx;
    constexpr int kCleans = 20'000;
    fx.writeJournal(cutShortCleans(kCleans, 4096, 1));
    int saves = 0;
    QObject::connect(fx.ledger.get(), &StatsTrackerService::statsChanged, [&saves] { ++saves; });
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, 270'000'000'000);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(found.cleans, kCleans);
    EXPECT_EQ(found.bytes, qint64(kCleans) * 4096);
    EXPECT_EQ(fx.ledger->recentEvents().size(), 1);
    EXPECT_FALSE(QFile::exists(fx.journal()));
    fx.restart();
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), qint64(kCleans) * 4096);
    EXPECT_EQ(fx.ledger->totalItemsCleaned(), kCleans);
    EXPECT_EQ(fx.ledger->totalCleanupSessions(), kCleans);
}

// A start stopped at any point of its fold: before the ledger's save the next start counts it all,
// after it (before the journal went) it counts nothing again; the ledger ends exact either way.
// A clean whose own result reached the ledger before the program stopped is not folded on top.
TEST(RemovalJournal, AFoldStoppedAnywhereCountsNothingTwice) {
    constexpr int kCleans = 300;  // more than the ledger's history keeps
    const QByteArray text = cutShortCleans(kCleans, 8192, 2);
    const qint64 all = qint64(kCleans) * 8192;
    for (const bool stoppedAfterSave : {false, true}) {
        SCOPED_TRACE(stoppedAfterSave ? "stopped after the save" : "stopped before the save");
        ScratchLedger fx;
        fx.writeJournal(text);
        const JournalFold fold = readRemovalJournal(fx.journal(), *fx.ledger, 270'000'000'000);
        ASSERT_EQ(fold.found.cleans, kCleans);
        if (stoppedAfterSave) {
            ASSERT_TRUE(recordJournalFold(fold, *fx.ledger));
        }
        // The program is killed here: the journal is still there.
        fx.restart();
        ASSERT_TRUE(QFile::exists(fx.journal()));
        const InterruptedCleans again = foldRemovalJournal(fx.journal(), *fx.ledger, 270'000'000'000);
        EXPECT_EQ(again.cleans, stoppedAfterSave ? 0 : kCleans);
        EXPECT_FALSE(QFile::exists(fx.journal()));
        fx.restart();
        EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), all);
        EXPECT_EQ(fx.ledger->totalCleanupSessions(), kCleans);
    }

    // A clean recorded by its screen, stopped before its end was written: the ledger's entry
    // carries its id, and the fold leaves it.
    ScratchLedger fx;
    {
        QFile file(fx.journal());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    QUuid cleanId;
    {
        RemovalJournal::Clean clean(fx.journal());
        cleanId = clean.id();
        const std::unique_ptr<platform::RemovalProgress> item = clean.item();
        for (int entry = 0; entry < 3; ++entry) item->took(4096);
        RemovalJournal::Clean::BeingRecorded recording(&clean);
        fx.ledger->recordCleanup("User Caches", 3 * 4096, 1, "notes", "icon");
        // No recorded(): the program stops before the record ends.
    }
    fx.restart();
    ASSERT_FALSE(fx.ledger->recentEvents().isEmpty());
    EXPECT_EQ(fx.ledger->recentEvents().first().id, cleanId);
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger, 270'000'000'000);
    EXPECT_EQ(found.cleans, 0);
    EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), 3 * 4096);
}
