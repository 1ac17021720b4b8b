// SPDX-License-Identifier: GPL-3.0-or-later
// What the real engine could not remove is said by name and cause, from the engine's own answer:
// a Trash this user may not write to, and a Trash entry that cannot be emptied. The row of what a
// second try would meet the same way is unticked and says why.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <linux/fs.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "support/AttributeMark.h"
#include "support/SentenceNames.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/CleanSentences.h"
#include "toolkit/TrashEmptiedNotice.h"

namespace {

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}

class RefusalsSaid : public ::testing::Test {
protected:
    void SetUp() override {
        home = scratch.makeDir("home/me");
        trash = home + "/.local/share/Trash";
        store = std::make_unique<platform::SettingsStore>(scratch / "settings.conf");
        guard = std::make_unique<SafetyGuard>(home, store.get());
        engine = std::make_unique<TrashEngine>(*guard, trash);
    }
    ScannedItem item(const QString& path, qint64 size) const {
        return ScannedItem(path, size, true, std::nullopt, ScanCategoryID::developerJunk, SafetyLevel::safe, true);
    }
    EngineBatch batch() {
        return [this](const QList<ScannedItem>& items, DeletionMode mode) { return engine->cleanItems(items, mode, false, false); };
    }
    testenv::ScratchDir scratch;
    QString home;
    QString trash;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> engine;
};

// The user's Trash belongs to another user (root here): a move into it fails, for good, and the
// toast and the row name the Trash as the cause, not the item.
TEST_F(RefusalsSaid, ATrashThisUserMayNotWriteIsNamedAsTheCauseAndTheRowUnticked) {
    const QString cache = scratch.makeDir("home/me/.cache/pip");
    scratch.writeFile("home/me/.cache/pip/blob.bin", 5000);
    scratch.makeDir("home/me/.local/share/Trash/files");
    scratch.makeDir("home/me/.local/share/Trash/info");
    ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    // Given back to root, readable but not writable by the user.
    for (const QString& folder : {trash, trash + "/files", trash + "/info"}) {
        ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    const bool said = testenv::runUnprivileged([&] {
        if (::geteuid() == 0) return false;  // root writes anywhere: nothing to show
        const CleanOutcome outcome = cleanSelection({item(cache, 5000)}, DeletionMode::moveToTrash, batch());
        const QString sentence = leftBehindSentence(outcome);
        const bool named = sentence == " 1 item could not be removed and stays listed: " + testenv::named("pip") +
                                           " because you may not write to the Trash of its disk (it belongs to another "
                                           "user, or its permissions keep you out).";
        if (!named) fprintf(stderr, "said: %s\n", qPrintable(sentence));
        return named && outcome.failed == QStringList{cache} && outcome.refusedForGood() == QStringList{cache} &&
               keptReasons(outcome).value(cache).startsWith("you may not write to the Trash") &&
               QFileInfo::exists(cache + "/blob.bin");
    });
    EXPECT_TRUE(said);
    EXPECT_TRUE(QFileInfo::exists(cache + "/blob.bin"));
    EXPECT_TRUE(QDir(trash + "/files").isEmpty());
    EXPECT_TRUE(QDir(trash + "/info").isEmpty()) << "no record left behind";
}

// An entry of the Trash that holds a file marked immutable cannot be emptied: the notice names the
// entry and the marked file the removal's walk met in it, beside what did go.
TEST_F(RefusalsSaid, TheTrashNoticeNamesWhatStayedAndWhy) {
    scratch.writeFile("home/me/.local/share/Trash/files/gone.bin", 4096);
    scratch.makeDir("home/me/.local/share/Trash/info");
    writeText(trash + "/info/gone.bin.trashinfo", "[Trash Info]\nPath=/x/gone.bin\n");
    const QString stuck = scratch.makeDir("home/me/.local/share/Trash/files/stuck");
    const QString inner = scratch.writeFile("home/me/.local/share/Trash/files/stuck/locked.bin", 4096);
    writeText(trash + "/info/stuck.trashinfo", "[Trash Info]\nPath=/x/stuck\n");
    const testenv::AttributeMark mark(inner, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";

    const EmptiedTrash emptied = engine->emptyTrashBin(yesToEmptyTrash());
    EXPECT_EQ(emptied.removedCount, 1);
    EXPECT_EQ(emptied.failedCount, 1);
    ASSERT_EQ(emptied.stayed.size(), 1);
    EXPECT_EQ(emptied.stayed[0].path, stuck);
    EXPECT_EQ(emptied.stayed[0].error, EPERM);
    const TrashEmptiedNotice notice = trashEmptiedNotice(emptied);
    EXPECT_EQ(notice.title, "Trash Not Fully Emptied");
    // The walk's own cause, not a guess from the system's EPERM.
    EXPECT_TRUE(notice.message.endsWith("1 item could not be removed and is still in the Trash: " + testenv::named("stuck") +
                                        " because it holds a file marked immutable: locked.bin."))
        << notice.message.toStdString();
    EXPECT_TRUE(QFileInfo::exists(inner));
}

// The notice's sentence over what the engine reports: names and causes grouped, the rest counted.
TEST(TrashNotice, WhatStayedIsNamedWithItsCause) {
    EmptiedTrash emptied{2'000'000, 2, 3, 0};
    for (const char* name : {"a", "b", "c"}) {
        CleanItemResult item{QString("/home/me/.local/share/Trash/files/") + name, CleanItemStatus::failed,
                             CleanItemReason::error, 0};
        item.error = EACCES;
        emptied.stayed << item;
    }
    const TrashEmptiedNotice notice = trashEmptiedNotice(emptied);
    EXPECT_FALSE(notice.isSuccess);
    EXPECT_EQ(notice.message, "Freed 2 MB from Trash. 3 items could not be removed and are still in the Trash: " +
                                  testenv::named("a") + ", " + testenv::named("b") +
                                  " and 1 more, each because you do not have permission to remove it or something it holds.");
}

}  // namespace
