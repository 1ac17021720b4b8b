// SPDX-License-Identifier: GPL-3.0-or-later
// A shred stopped between a file's overwrite and its unlink leaves that file in place, its data
// gone in part or whole: the record of removals names the file before its first byte changes, and
// the next start's notice says where it is and what became of it, never that it was not reached.

#include <gtest/gtest.h>

#include <QFile>
#include <QUuid>

#include "KilledRemoval.h"
#include "core/RemovalJournal.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/OutsideFile.h"
#include "support/FileChecks.h"

namespace {

const QByteArray kClean = "6f1e4b52-4c1f-4d36-9a51-3f7d0c2a9b10";
const QByteArray kHidden = "3F2A9C1E-7B44-4D0A-9E61-0C5B2D8A7F13";

using removals::ScratchLedger;

// The journal line a shred writes before overwriting `path`, whose data was `size` bytes.
QByteArray wipeLine(const QString& path, quint64 device, quint64 inode, qint64 size) {
    return "wipe " + kClean + ' ' + QByteArray::number(device) + ' ' + QByteArray::number(inode) + ' ' +
           QByteArray::number(size) + ' ' + QFile::encodeName(path).toHex() + ' ' + kHidden.toHex() + '\n';
}

}  // namespace

// Each state a stop can leave the last file in, as the next start finds it: the notice names the
// file where it stands, and says only "not reached" of what was not.
TEST(OverwriteLeftInPlace, TheNextStartNamesTheFileAShredStoppedInTheMiddleOf) {
    enum class Leave { midOverwrite, emptied, emptiedAndHidden, gone, anotherFileThere };
    const struct Case {
        const char* what;
        Leave leave;
        bool anythingRemoved;
        std::optional<LeftOverwritten::State> state;  // none: nothing left to name
        const char* says;
    } cases[] = {
        {"stopped mid-overwrite", Leave::midOverwrite, true, LeftOverwritten::State::maybePartly,
         "may be overwritten in part or whole, and it was not removed"},
        {"stopped before its record held anything removed", Leave::midOverwrite, false, LeftOverwritten::State::maybePartly,
         "its record holds nothing it had removed, so nothing was counted in your savings"},
        {"overwritten and emptied, not yet renamed", Leave::emptied, true, LeftOverwritten::State::emptied,
         "was overwritten and emptied but not removed; it is still there."},
        {"overwritten, emptied and renamed", Leave::emptiedAndHidden, true, LeftOverwritten::State::emptied,
         "was overwritten and emptied but not removed; it is still there as"},
        {"removed after all", Leave::gone, true, std::nullopt, nullptr},
        {"another file at its name since", Leave::anotherFileThere, true, std::nullopt, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchLedger fx;
        const QString folder = fx.dir.makeDir("shredded");
        const QString file = fx.dir.writeFile("shredded/report.pdf", 8192);
        const platform::EntryIdentity id = testenv::identityOf(file);
        const QString hidden = folder + '/' + QString::fromLatin1(kHidden);
        switch (c.leave) {
            case Leave::midOverwrite: break;
            case Leave::emptied: ASSERT_TRUE(QFile::resize(file, 0)); break;
            case Leave::emptiedAndHidden:
                ASSERT_TRUE(QFile::resize(file, 0));
                ASSERT_TRUE(QFile::rename(file, hidden));
                break;
            case Leave::gone: ASSERT_TRUE(QFile::remove(file)); break;
            case Leave::anotherFileThere:
                ASSERT_TRUE(QFile::rename(file, folder + "/kept"));  // keeps the inode busy
                fx.dir.writeFile("shredded/report.pdf", 8192);
                break;
        }
        QByteArray text = "begin " + kClean + '\n';
        if (c.anythingRemoved) text += "took " + kClean + " 409600 100 1\n";
        text += wipeLine(file, quint64(id.device), quint64(id.inode), 8192);
        fx.writeJournal(text);

        const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
        EXPECT_EQ(found.cleans, c.anythingRemoved ? 1 : 0);
        const auto notice = noticeOf(found);
        ASSERT_TRUE(notice);
        const std::string message = notice->message.toStdString();
        if (!c.state) {
            EXPECT_TRUE(found.leftOverwritten.isEmpty());
            EXPECT_FALSE(notice->message.contains("report.pdf")) << message;
            EXPECT_TRUE(notice->message.contains("What it had not reached is still in place.")) << message;
            continue;
        }
        ASSERT_EQ(found.leftOverwritten.size(), 1);
        EXPECT_EQ(found.leftOverwritten[0].state, *c.state);
        EXPECT_EQ(found.leftOverwritten[0].path, file);
        EXPECT_TRUE(notice->message.contains(file)) << message;
        EXPECT_TRUE(notice->message.contains(c.says)) << message;
        EXPECT_EQ(notice->message.contains(hidden), c.leave == Leave::emptiedAndHidden) << message;
        EXPECT_EQ(fx.ledger->totalStorageFreedBytes(), c.anythingRemoved ? 409600 : 0);
        // Said once: the next start finds nothing more.
        fx.restart();
        EXPECT_TRUE(foldRemovalJournal(fx.journal(), *fx.ledger).isEmpty());
    }
}

// A clean writes the file it is about to overwrite at once, whatever its name's bytes, and past
// half the journal's limit writes only that it overwrites one, so its totals keep their room.
TEST(OverwriteLeftInPlace, ACleanWritesTheFileBeforeItsFirstByteChanges) {
    ScratchLedger fx;
    RemovalJournal::Clean clean(fx.journal());
    const std::unique_ptr<platform::RemovalProgress> item = clean.item();
    const platform::FileOverwrite file{QByteArray("/home/me/odd \xff name\n.txt"), kHidden, 2049, 131, 8192};
    item->overwriting(file);
    QFile journal(fx.journal());
    ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
    const QList<RemovalJournal::Record> records = RemovalJournal::parse(journal.readAll());
    ASSERT_EQ(records.size(), 1);
    ASSERT_TRUE(records[0].lastOverwrite);
    EXPECT_TRUE(records[0].lastOverwrite->named);
    EXPECT_EQ(records[0].lastOverwrite->file.path, file.path);
    EXPECT_EQ(records[0].lastOverwrite->file.hiddenName, file.hiddenName);
    EXPECT_EQ(records[0].lastOverwrite->file.device, 2049u);
    EXPECT_EQ(records[0].lastOverwrite->file.inode, 131u);
    EXPECT_EQ(records[0].lastOverwrite->file.size, 8192);

}

// Past half its limit the journal names no more files (their names could crowd out the totals): it
// says once that one is being overwritten, and the start can say only that one may be left so.
TEST(OverwriteLeftInPlace, PastHalfItsLimitTheJournalSaysOnlyThatAFileIsOverwritten) {
    ScratchLedger fx;
    // What a crash on a full disk leaves: zero bytes, which the journal reads past.
    const qint64 half = platform::files::outsideFileLimit(platform::files::OutsideKind::removalJournal) / 2;
    fx.writeJournal(QByteArray(half, '\0') + '\n');
    {
        RemovalJournal::Clean clean(fx.journal());
        const std::unique_ptr<platform::RemovalProgress> item = clean.item();
        item->overwriting({"/home/me/a.bin", kHidden, 1, 2, 4096});
        item->took(4096);
        item->overwriting({"/home/me/b.bin", kHidden, 1, 3, 4096});
        QFile journal(fx.journal());
        ASSERT_TRUE(journal.open(QIODevice::ReadOnly));
        const QByteArray text = journal.readAll();
        EXPECT_EQ(text.count("\nwipe "), 1);
        EXPECT_FALSE(text.contains(QByteArray("/home/me/a.bin").toHex()));
        const QList<RemovalJournal::Record> records = RemovalJournal::parse(text);
        ASSERT_EQ(records.size(), 1);
        ASSERT_TRUE(records[0].lastOverwrite);
        EXPECT_FALSE(records[0].lastOverwrite->named);
    }  // ended before its result reached the ledger: its record stays open for the next start
    const InterruptedCleans found = foldRemovalJournal(fx.journal(), *fx.ledger);
    EXPECT_EQ(found.cleans, 1);
    ASSERT_EQ(found.leftOverwritten.size(), 1);
    EXPECT_EQ(found.leftOverwritten[0].state, LeftOverwritten::State::unknown);
    const auto notice = noticeOf(found);
    ASSERT_TRUE(notice);
    EXPECT_TRUE(notice->message.contains("stopped while overwriting a file, which may still be in place"))
        << notice->message.toStdString();
}
