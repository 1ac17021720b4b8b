// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <memory>
#include <linux/fs.h>
#include <sys/stat.h>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"

#include "support/AttributeMark.h"
#include "support/EngineAnswers.h"
#include "support/Records.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "toolkit/CatalogueSupport.h"
#include "toolkit/CleanSelection.h"
#include "toolkit/CleanSentences.h"

namespace {

ScannedItem item(const QString& path, qint64 size) { return testenv::scanned(path, size, ScanCategoryID::developerJunk); }

// A deletion engine stand-in: removes what it is given (reporting its recorded size freed), except
// the paths it refuses and those it fails on, both left in place and reported so.
struct FakeEngine {
    QStringList refuses;
    QStringList failsOn;
    QList<QStringList> batches;
    EngineBatch batch() {
        return [this](const QList<ScannedItem>& items, DeletionMode) {
            QStringList given;
            for (const ScannedItem& i : items) given << i.path;
            batches << given;
            return testenv::engineAnswer(items, [this](const ScannedItem& i) {
                EXPECT_TRUE(i.isSelected);
                if (refuses.contains(i.path)) return CleanItemStatus::refused;
                if (failsOn.contains(i.path)) return CleanItemStatus::failed;
                QDir(i.path).removeRecursively();
                return CleanItemStatus::removed;
            });
        };
    }
};

TEST(CleanSelection, NestedItemsAreDeletedAndCountedOnce) {
    testenv::ScratchDir dir;
    const QString npm = dir.makeDir(".npm");
    const QString cacache = dir.makeDir(".npm/_cacache");
    const QString pip = dir.makeDir(".cache/pip");
    FakeEngine engine;
    const auto outcome = cleanSelection({item(cacache, 200), item(npm, 500), item(pip, 70)},
                                        DeletionMode::permanentDelete, engine.batch());
    EXPECT_EQ(engine.batches, (QList<QStringList>{{npm, pip}}));
    EXPECT_EQ(outcome.removed, (QStringList{npm, pip}));
    EXPECT_EQ(outcome.goneWithFolder, QStringList{cacache});
    EXPECT_EQ(outcome.freedBytes, 570);
    EXPECT_EQ(outcome.removedCount(), 2);
    EXPECT_EQ(outcome.leftCount(), 0);
    EXPECT_EQ(outcome.mode, DeletionMode::permanentDelete);
}

TEST(CleanSelection, InnerItemIsTriedWhenItsFolderWasRefusedAndOutcomesAreTruthful) {
    testenv::ScratchDir dir;
    const QString npm = dir.makeDir(".npm");
    const QString cacache = dir.makeDir(".npm/_cacache");
    const QString stuck = dir.makeDir("Library/Caches/stuck");
    FakeEngine engine;
    engine.refuses = {npm};
    engine.failsOn = {stuck};
    const auto outcome = cleanSelection({item(npm, 500), item(cacache, 200), item(stuck, 40)},
                                        DeletionMode::moveToTrash, engine.batch());
    EXPECT_EQ(engine.batches, (QList<QStringList>{{npm, stuck}, {cacache}}));
    EXPECT_EQ(outcome.refused, QStringList{npm});
    EXPECT_EQ(outcome.failed, QStringList{stuck});
    EXPECT_EQ(outcome.removed, QStringList{cacache});
    EXPECT_EQ(outcome.freedBytes, 200);
    EXPECT_EQ(outcome.leftCount(), 2);
    EXPECT_TRUE(QDir(npm).exists());
    EXPECT_TRUE(QDir(stuck).exists());
}

TEST(CleanSelection, EmptySelectionTouchesNothing) {
    FakeEngine engine;
    const auto outcome = cleanSelection({}, DeletionMode::moveToTrash, engine.batch());
    EXPECT_TRUE(engine.batches.isEmpty());
    EXPECT_EQ(outcome.freedBytes, 0);
    EXPECT_EQ(outcome.leftCount(), 0);
}

}  // namespace

namespace {

// The real engine on a fixture home: each item's outcome is the engine's own, in both modes.
class CleanSelectionOnTheEngine : public ::testing::TestWithParam<DeletionMode> {
protected:
    void SetUp() override {
        home = scratch.makeDir("home/me");
        store = std::make_unique<platform::SettingsStore>(scratch / "settings.conf");
        guard = std::make_unique<SafetyGuard>(home, store.get());
        engine = std::make_unique<TrashEngine>(*guard, home + "/.local/share/Trash");
    }
    EngineBatch batch() {
        return [this](const QList<ScannedItem>& items, DeletionMode mode) {
            return engine->cleanItems(items, mode, false, false);
        };
    }
    testenv::ScratchDir scratch;
    QString home;
    std::unique_ptr<platform::SettingsStore> store;
    std::unique_ptr<SafetyGuard> guard;
    std::unique_ptr<TrashEngine> engine;
};

TEST_P(CleanSelectionOnTheEngine, AnItemReachedThroughALinkIsNotCountedTwiceAndRefusedAbsentItemsAreNotRemoved) {
    const QString file = scratch.writeFile("home/me/.cache/pip/real/http/blob.bin", 20'000);
    struct stat st {};
    ASSERT_EQ(::lstat(QFile::encodeName(file).constData(), &st), 0);
    const qint64 folderBytes = testenv::allocatedBytes(home + "/.cache/pip/real/http");
    ASSERT_TRUE(QFile::link(home + "/.cache/pip/real", home + "/.cache/pip/alias"));
    const QString direct = home + "/.cache/pip/real/http";
    const QString viaLink = home + "/.cache/pip/alias/http";
    const QString absentRefused = home + "/Documents/never-there.bin";  // the guard keeps it; nothing is there

    const CleanOutcome outcome =
        cleanSelection({item(direct, 20'000), item(viaLink, 20'000), item(absentRefused, 5)}, GetParam(), batch());
    EXPECT_EQ(outcome.removed, QStringList{direct});
    EXPECT_EQ(outcome.removedCount(), 1);
    // The file and the folder that held it, counted once.
    EXPECT_EQ(outcome.freedBytes, qint64(st.st_blocks) * 512 + folderBytes);
    EXPECT_EQ(QSet<QString>(outcome.refused.begin(), outcome.refused.end()), (QSet<QString>{viaLink, absentRefused}));
    EXPECT_FALSE(outcome.isGone(absentRefused));
    EXPECT_TRUE(QFileInfo(home + "/.cache/pip/alias").isSymLink());
    // Each keeps the engine's own reason, which the toast says.
    EXPECT_EQ(outcome.reasons.value(viaLink), CleanItemReason::throughLink);
    EXPECT_EQ(outcome.reasons.value(absentRefused), CleanItemReason::notAdmitted);
    const QString said = leftInPlaceSentence(outcome);
    EXPECT_TRUE(said.contains("http\u2069 because it is reached through a symbolic link")) << said.toStdString();
    EXPECT_TRUE(said.contains("never-there.bin\u2069 because the safety rules keep it")) << said.toStdString();
}

// An item marked immutable whose mark this user may not take off (root can): the clean leaves it
// whole, and its row is unticked for good and says why, as every list says a refusal.
TEST_P(CleanSelectionOnTheEngine, AnItemWhoseMarkCannotBeTakenOffStaysUntickedAndItsRowSaysWhy) {
    const QString locked = scratch.makeDir("home/me/.cache/pip/locked");
    scratch.writeFile("home/me/.cache/pip/locked/blob.bin", 5000);
    scratch.makeDir("home/me/.local/share/Trash");
    ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";
    const DeletionMode mode = GetParam();
    const bool said = testenv::runUnprivileged([&] {
        if (::geteuid() == 0) return false;  // root may take the mark off: nothing to show
        const CleanOutcome outcome = cleanSelection({item(locked, 5000)}, mode, batch());
        return outcome.failed == QStringList{locked} && outcome.refusedForGood() == QStringList{locked} &&
               keptReasons(outcome).value(locked).contains("marked immutable") && QFileInfo::exists(locked + "/blob.bin");
    });
    EXPECT_TRUE(said);
    EXPECT_TRUE(QFileInfo::exists(locked + "/blob.bin"));
}

INSTANTIATE_TEST_SUITE_P(BothModes, CleanSelectionOnTheEngine,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const ::testing::TestParamInfo<DeletionMode>& info) {
                             return std::string(info.param == DeletionMode::moveToTrash ? "Trash" : "Permanent");
                         });

}  // namespace
