// SPDX-License-Identifier: GPL-3.0-or-later
// What a Trash is, through the real guard and engine: a Trash reached through a link to the user's
// own folder is never listed, sized, emptied or written to, and the guard admits nothing in it;
// a real Trash gives up only the entries it records.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "support/FileChecks.h"
#include "support/LinkedTrashHome.h"
#include "support/TestConsent.h"
#include "support/TestEnvironment.h"

namespace {

// Every entry below `folder` with its size: what the user would see changed.
QMap<QString, qint64> contentsOf(const QString& folder) {
    QMap<QString, qint64> found;
    QDirIterator it(folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        found.insert(path.mid(folder.size()), it.fileInfo().isDir() ? -1 : it.fileInfo().size());
    }
    return found;
}

ScannedItem junk(const QString& path) {
    return ScannedItem(path, 1, false, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
}

}  // namespace

TEST(TrashThroughALink, ATrashLinkedToDocumentsLosesNothingAndReceivesNothing) {
    testenv::LinkedTrashHome fx;
    ASSERT_TRUE(fx.linked);
    const QString &home = fx.home, &documents = fx.documents, &trash = fx.trash;
    const QString contract = fx.write("Documents/files/contract.pdf", 2'000'000);
    fx.write("Documents/files/scan.tiff", 1'000'000);
    fx.write("Documents/info/scan.tiff.trashinfo", 40);  // shaped like a record, still Documents
    const QString cache = fx.write(".cache/thumbnails/large/a.png", 8192);
    const QMap<QString, qint64> before = contentsOf(documents);

    platform::SettingsStore store(fx.scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, trash);

    // No listing reads it: the set of Trash folders leaves it out.
    for (const platform::TrashFolder& listed : platform::trashFolders(trash, home)) {
        EXPECT_NE(listed.path, trash);
        EXPECT_NE(listed.path, documents);
    }
    EXPECT_EQ(platform::homeTrashFolder(trash, home).refusal, platform::TrashRefusal::leadsToUserFolder);

    // The guard admits nothing of Documents as a Trash entry, by either of its names.
    EXPECT_FALSE(guard.isSafeToDelete(contract));
    EXPECT_FALSE(guard.isSafeToDelete(trash + "/files/contract.pdf"));

    // A Trash-mode clean writes nothing into it: the item stays, with the reason.
    const CleanResult moved = engine.cleanItems({junk(cache)}, DeletionMode::moveToTrash, false, false);
    EXPECT_EQ(moved.deletedCount, 0);
    ASSERT_EQ(moved.itemResults.size(), 1);
    EXPECT_EQ(moved.itemResults[0].reason, CleanItemReason::noUsableTrash);
    EXPECT_TRUE(testenv::existsAt(cache));

    // Emptying opens nothing and says so.
    EXPECT_EQ(engine.emptyTrashBin(yesToEmptyTrash()), (EmptiedTrash{0, 0, 0, 1}));

    // A permanent delete of what lies in Documents/files is no Trash entry either.
    const CleanResult removed =
        engine.removeChosen({junk(trash + "/files/contract.pdf")},
                            ChosenDeletion::permanently(yesTo(platform::IrreversibleAct::permanentDelete)), false);
    EXPECT_EQ(removed.deletedCount, 0);

    EXPECT_EQ(contentsOf(documents), before) << "nothing of Documents was removed or written to";
}

// A real Trash gives up what it records: an entry without a record stays and is named.
TEST(TrashThroughALink, EmptyingTakesOnlyRecordedEntriesAndNamesTheRest) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QString trash = scratch.makeDir("home/me/.local/share/Trash");
    scratch.writeFile("home/me/.local/share/Trash/files/old.iso", 60'000);
    scratch.writeFile("home/me/.local/share/Trash/info/old.iso.trashinfo", 40);
    const QString stray = scratch.writeFile("home/me/.local/share/Trash/files/notes.txt", 2000);
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, trash);

    const platform::TrashContents listed = platform::readTrash(trash, "/", true);
    EXPECT_EQ(listed.count, 1);
    EXPECT_EQ(listed.unrecorded, (std::vector<QByteArray>{"notes.txt"}));
    const EmptiedTrash emptied = engine.emptyTrashBin(yesToEmptyTrash());
    EXPECT_EQ(emptied.removedCount, 1);
    EXPECT_EQ(emptied.freedBytes, listed.bytes);
    EXPECT_EQ(emptied.unrecorded, (QList<QByteArray>{QFile::encodeName(trash) + "/files/notes.txt"}));
    EXPECT_TRUE(testenv::existsAt(stray));
}
