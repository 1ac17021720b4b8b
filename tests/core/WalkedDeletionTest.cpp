// SPDX-License-Identifier: GPL-3.0-or-later
// The deletion engine acting on entries a walk found, after the disk changed beneath them: a
// mount or a link placed since on the way, or another file at the place, is refused as changed
// since the scan and nothing behind it goes, inside the home and outside it, in both modes.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

#include "EngineHome.h"
#include "core/TrashEngine.h"
#include "support/FileChecks.h"
#include "support/ScratchMounts.h"
#include "support/TestConsent.h"

namespace {

using testenv::existsAt;
using testenv::identityOf;

class WalkedDeletion : public ::testing::TestWithParam<DeletionMode>, protected testenv::EngineHome {
protected:
    // A file the walk of `root` found, as the tools hand it over.
    static ScannedItem walkedItem(const QString& root, const QString& path) {
        ScannedItem one = item(path, 4000);
        one.nativePath = QFile::encodeName(path);
        one.walked = platform::WalkedPlace{QFile::encodeName(root), identityOf(path)};
        return one;
    }
    CleanResult remove(const QList<ScannedItem>& items) {
        const ChosenDeletion how = GetParam() == DeletionMode::moveToTrash
                                       ? ChosenDeletion::toTrash()
                                       : ChosenDeletion::permanently(yesTo(platform::IrreversibleAct::permanentDelete));
        return engine->removeChosen(items, how, /*allowUserOverride=*/true);
    }

    testenv::ScratchMounts mounts;  // after the scratch tree: detached before it is removed
};

struct Change {
    const char* what;
    std::function<bool(testenv::ScratchMounts&, const QString& walked, const QString& outside)> make;
};

}  // namespace

TEST_P(WalkedDeletion, AMountOrALinkPlacedAfterTheWalkIsRefusedAsAChangeAndNothingBehindItGoes) {
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QList<Change> changes{
        {"a bind mount over a folder on the way",
         [](testenv::ScratchMounts& m, const QString& walked, const QString& outside) {
             return m.bind(outside + "/A", walked + "/A");
         }},
        {"a bind mount over the folder holding the file",
         [](testenv::ScratchMounts& m, const QString& walked, const QString& outside) {
             return m.bind(outside + "/A/B", walked + "/A/B");
         }},
        {"a link in place of a folder on the way",
         [](testenv::ScratchMounts&, const QString& walked, const QString& outside) {
             return QDir(walked + "/A").removeRecursively() && QFile::link(outside + "/A", walked + "/A");
         }},
    };
    // Walked inside the home, and outside it (a user folder on another disk, a picked folder),
    // where the engine used to reach from "/" and cross any mount.
    int round = 0;
    for (const QString& base : {QStringLiteral("home/me/Work"), QStringLiteral("data/Work")}) {
        for (const Change& change : changes) {
            SCOPED_TRACE(std::string(change.what) + " in " + base.toStdString());
            const QString walked = scratch.makeDir(base + QString::number(round));
            const QString outside = scratch.makeDir("home/me/Documents/outside" + QString::number(round++));
            const QString secret = scratch.writeFile(walked.mid(scratch.path().size() + 1) + "/A/B/secret.txt", 4000);
            const QString other = scratch.writeFile(outside.mid(scratch.path().size() + 1) + "/A/B/secret.txt", 4000);
            const ScannedItem found = walkedItem(walked, secret);
            ASSERT_TRUE(change.make(mounts, walked, outside));

            const CleanResult r = remove({found});
            EXPECT_EQ(r.deletedCount, 0);
            EXPECT_EQ(r.freedBytes, 0);
            ASSERT_EQ(r.itemResults.size(), 1);
            EXPECT_EQ(r.itemResults[0].status, CleanItemStatus::refused);
            EXPECT_EQ(r.itemResults[0].reason, CleanItemReason::changedSinceScan);
            EXPECT_TRUE(existsAt(other));
            EXPECT_EQ(trashCount(), 0);
        }
    }
}

TEST_P(WalkedDeletion, AnotherFileAtTheWalkedPlaceStaysAndTheWalkedFileGoes) {
    const QString walked = dir("Work");
    const QString kept = file("Work/report.pdf", 4000);
    const ScannedItem found = walkedItem(walked, kept);
    // Replaced since the walk by a file of the same name (an editor's save, a download again).
    file("Work/report.pdf.new", 4000);
    ASSERT_EQ(::rename(QFile::encodeName(at("Work/report.pdf.new")).constData(), QFile::encodeName(kept).constData()), 0);
    const CleanResult changed = remove({found});
    ASSERT_EQ(changed.itemResults.size(), 1);
    EXPECT_EQ(changed.itemResults[0].reason, CleanItemReason::changedSinceScan);
    EXPECT_TRUE(existsAt(kept));

    const CleanResult r = remove({walkedItem(walked, kept)});
    EXPECT_EQ(r.deletedCount, 1);
    EXPECT_FALSE(existsAt(kept));
    EXPECT_EQ(trashCount(), GetParam() == DeletionMode::moveToTrash ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(BothModes, WalkedDeletion,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const auto& info) {
                             return info.param == DeletionMode::moveToTrash ? std::string("Trash")
                                                                            : std::string("Permanent");
                         });
