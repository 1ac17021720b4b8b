// SPDX-License-Identifier: GPL-3.0-or-later
// The deletion engine against the ways a real tree can turn a clean into data loss or a false
// report: parents swapped for links, bind and tmpfs mounts, names that are not UTF-8, links among
// the credentials, hard links, "..", immutable items, partial removals, vanished items and names
// too long for the Trash. Every driver runs in both deletion modes on a fixture home.

#include <gtest/gtest.h>

#include <QDir>
#include <QtConcurrent/QtConcurrentRun>
#include <QFile>
#include <QFileInfo>
#include <fcntl.h>
#include <linux/fs.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

#include "core/WorkerPool.h"
#include "support/TestConsent.h"
#include "core/SafetyGuard.h"
#include "core/CleanOutcome.h"
#include "core/TrashEngine.h"
#include "platform/SettingsStore.h"
#include "platform/files/TreeWalk.h"
#include "EngineHome.h"
#include "platform/files/FileAttributes.h"
#include "platform/files/FileRemoval.h"
#include "platform/files/FreedesktopTrash.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "support/AttributeMark.h"
#include "support/ScratchMounts.h"
#include "support/Unprivileged.h"
#include "support/TestEnvironment.h"

namespace {

using testenv::existsAt;
using testenv::isImmutable;
using testenv::setImmutable;

bool writeBytes(const QByteArray& path, qint64 size) {
    const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const QByteArray data(size, 'x');
    const bool ok = ::write(fd, data.constData(), size_t(data.size())) == data.size();
    ::close(fd);
    return ok;
}

// Clears the attribute again whatever happens, so the scratch tree can be removed.
struct ImmutableGuard {
    QStringList paths;
    ~ImmutableGuard() {
        for (const QString& p : paths) setImmutable(p, false);
    }
};

class DeletionSafety : public ::testing::TestWithParam<DeletionMode>, protected testenv::EngineHome {
protected:
    DeletionMode mode() const { return GetParam(); }
    bool toTrash() const { return mode() == DeletionMode::moveToTrash; }
    // Whether the link was made; the test asserts it.
    [[nodiscard]] bool link(const QString& from, const QString& to) const {
        QDir().mkpath(QFileInfo(at(from)).absolutePath());
        return QFile::link(at(to), at(from));
    }
    CleanResult clean(const QList<ScannedItem>& items, bool override = false) {
        return engine->cleanItems(items, mode(), override, false);
    }

    testenv::ScratchMounts mounts;  // after the scratch tree: detached before it is removed
};

// 1. A listed cache whose parent became a link into the documents: the documents stay.
TEST_P(DeletionSafety, AParentSwappedForALinkIsRefusedAndNothingBehindItGoes) {
    const QString goKeep = file("Documents/proj/cache/keep.txt", 300);
    const QString pipKeep = file("Documents/pipdata/http/keep.bin", 300);
    file("go/pkg/mod/cache/a.bin");
    file(".cache/pip/http/b.bin");
    const QList<ScannedItem> listed{item(at("go/pkg/mod/cache")), item(at(".cache/pip/http"))};
    ASSERT_TRUE(QDir(at("go/pkg/mod")).removeRecursively());
    ASSERT_TRUE(QDir(at(".cache/pip")).removeRecursively());
    ASSERT_TRUE(link("go/pkg/mod", "Documents/proj"));
    ASSERT_TRUE(link(".cache/pip", "Documents/pipdata"));

    const CleanResult r = clean(listed);
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_EQ(r.freedBytes, 0);
    EXPECT_EQ(r.refusedItems.size() + r.failedItems.size(), 2);
    EXPECT_TRUE(existsAt(goKeep));
    EXPECT_TRUE(existsAt(pipKeep));
    EXPECT_EQ(trashCount(), 0);
    ASSERT_EQ(r.itemResults.size(), 2);
    for (const CleanItemResult& one : r.itemResults) EXPECT_EQ(one.status, CleanItemStatus::refused);
}

// 2. A bind mount (same file system) and a tmpfs inside a cache: never emptied, never trashed.
// The folder holding them is kept whole in both modes, refused before anything of it goes, and
// said with the mount it holds.
TEST_P(DeletionSafety, MountPointsInsideACacheAreNeverEmptiedOrTrashed) {
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString precious = file("Documents/precious/p.txt", 500);
    const QString loose = file(".cache/pip/loose.bin", 4096);
    const qint64 looseBytes = testenv::allocatedBytes(loose);
    ASSERT_TRUE(mounts.bind(at("Documents/precious"), dir(".cache/pip/bound")));
    ASSERT_TRUE(mounts.tmpfs(dir(".cache/pip/ram")));
    const QString onTmpfs = file(".cache/pip/ram/t.bin", 100);

    // The mount points themselves are refused outright.
    const CleanResult points = clean({item(at(".cache/pip/bound")), item(at(".cache/pip/ram"))});
    EXPECT_EQ(points.deletedCount, 0);
    EXPECT_EQ(points.refusedItems.size(), 2);

    const CleanResult r = clean({item(at(".cache/pip"))});
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_TRUE(existsAt(precious));
    EXPECT_TRUE(existsAt(onTmpfs));
    EXPECT_EQ(trashCount(), 0);
    EXPECT_EQ(r.refusedItems, QStringList{at(".cache/pip")});
    EXPECT_TRUE(r.failedItems.isEmpty());
    EXPECT_TRUE(existsAt(loose)) << "nothing around the mounts goes either";
    EXPECT_EQ(r.freedBytes, 0);
    const CleanItemResult* kept = r.resultFor(at(".cache/pip"));
    ASSERT_NE(kept, nullptr);
    EXPECT_EQ(kept->reason, CleanItemReason::holdsMount);
    EXPECT_EQ(kept->heldCredential, "holds a mounted folder: bound");
    CleanOutcome outcome;
    outcome.take({at(".cache/pip")}, r);
    EXPECT_EQ(outcome.refusedForGood(), QStringList{at(".cache/pip")});
    EXPECT_EQ(outcome.keptWhole.value(at(".cache/pip")), "holds a mounted folder: bound");
    (void)looseBytes;
}

// 3. A name that is not UTF-8 is acted on by its exact bytes; its look-alike sibling stays.
TEST_P(DeletionSafety, NamesThatAreNotUtf8AreRemovedByTheirExactBytesOnly) {
    const QByteArray folder = QFile::encodeName(dir(".cache/pip/app"));
    const QByteArray bad = folder + "/bad\xff.bin";
    const QByteArray sibling = folder + "/bad\xef\xbf\xbd.bin";  // really named with U+FFFD
    ASSERT_TRUE(writeBytes(bad, 100));
    ASSERT_TRUE(writeBytes(sibling, 100));

    // Listed by the walker, as the scanners list: the exact bytes travel with the item.
    const auto listing = platform::files::listFolder(QFile::decodeName(folder));
    ASSERT_TRUE(listing);
    QList<ScannedItem> listed;
    for (const auto& entry : *listing) {
        if (entry.nativePath != bad) continue;
        ScannedItem one = item(entry.path);
        one.nativePath = entry.nativePath;
        listed << one;
    }
    ASSERT_EQ(listed.size(), 1);

    // Without its bytes, the re-encoded name would be the sibling's: never acted on.
    ScannedItem lossy = item(QFile::decodeName(bad));
    const CleanResult refused = clean({lossy});
    EXPECT_EQ(refused.deletedCount, 0);
    EXPECT_TRUE(existsAt(bad));
    EXPECT_TRUE(existsAt(sibling));

    const CleanResult r = clean(listed);
    EXPECT_EQ(r.deletedCount, 1);
    EXPECT_FALSE(existsAt(bad));
    EXPECT_TRUE(existsAt(sibling));
    if (toTrash()) {
        EXPECT_TRUE(existsAt(QFile::encodeName(trash) + "/files/bad\xff.bin"));
        QFile info(trash + "/info/" + QFile::decodeName("bad\xff.bin") + ".trashinfo");
        EXPECT_TRUE(existsAt(QFile::encodeName(trash) + "/info/bad\xff.bin.trashinfo"));
    }
}

// 4. A link among the credentials is judged at its own place, not by the cache it points into.
TEST_P(DeletionSafety, ALinkIsJudgedAtItsOwnPlace) {
    dir(".cache/pip");
    file(".ssh/id_ed25519", 10);
    ASSERT_TRUE(link(".ssh/config", ".cache/pip"));
    const CleanResult r = clean({item(at(".ssh/config"))});
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_EQ(r.refusedItems, QStringList{at(".ssh/config")});
    EXPECT_TRUE(QFileInfo(at(".ssh/config")).isSymLink());
    EXPECT_TRUE(guard->isProtectedSystemPath(at(".ssh/config")));
}

// 6. Hard links: only blocks whose last name went are freed; two selected names count once.
TEST_P(DeletionSafety, HardLinksFreeTheirBlocksOnlyWithTheLastName) {
    const QString user = file("Documents/user.bin", 100'000);
    const QString inCache = at(".cache/pip/app/user.bin");
    dir(".cache/pip/app");
    ASSERT_EQ(::link(QFile::encodeName(user).constData(), QFile::encodeName(inCache).constData()), 0);
    const CleanResult shared = clean({item(inCache, 100'000)});
    EXPECT_EQ(shared.deletedCount, 1);
    EXPECT_EQ(shared.freedBytes, 0);
    EXPECT_TRUE(existsAt(user));

    const QString first = file(".cache/pip/a/twin.bin", 50'000);
    const QString second = at(".cache/pip/b/twin.bin");
    dir(".cache/pip/b");
    ASSERT_EQ(::link(QFile::encodeName(first).constData(), QFile::encodeName(second).constData()), 0);
    const qint64 once = testenv::allocatedBytes(first);
    const CleanResult both = clean({item(first, 50'000), item(second, 50'000)});
    EXPECT_EQ(both.deletedCount, 2);
    EXPECT_EQ(both.freedBytes, once);
}

// 10. "x/.." is judged (and acted on) as the folder it names lexically, never as a link's parent.
TEST_P(DeletionSafety, APathEndingInDotDotIsJudgedInItsNormalisedForm) {
    const QString kept = file(".cache/pip/sub/keep.bin", 10);
    file(".cache/other/x.bin", 10);
    ASSERT_TRUE(link(".cache/jump", ".cache/pip/sub"));
    // Through the kernel this is ~/.cache/pip (a cache); lexically it is ~/.cache itself.
    const CleanResult r = clean({item(at(".cache/jump/.."))});
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_EQ(r.refusedItems, QStringList{at(".cache/jump/..")});
    EXPECT_TRUE(r.failedItems.isEmpty());
    EXPECT_TRUE(existsAt(kept));
    EXPECT_TRUE(existsAt(at(".cache/other/x.bin")));
    EXPECT_FALSE(guard->isSafeToDelete(at(".cache/jump/..")));
}

// 10b. "lnk/.." names one folder lexically and another through the kernel: the item goes only when
// both forms are admitted, with and without the user's override, at selection and at removal.
TEST_P(DeletionSafety, APathEndingInDotDotGoesOnlyWhenBothItsFormsAreAdmitted) {
    struct Case {
        const char* target;  // where ~/.cache/pip/lnk points, relative to home
        bool override;
        const char* kernelReaches;
    };
    const Case cases[] = {
        {"Documents/proj", false, "~/Documents, a personal folder"},
        {".ssh/keys", true, "~/.ssh, the keys"},
        {"proj", true, "the home folder itself"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kernelReaches);
        const QString cached = file(".cache/pip/http/blob.bin", 4096);
        file(QString(c.target) + "/keep.txt", 10);
        QFile::remove(at(".cache/pip/lnk"));
        ASSERT_TRUE(link(".cache/pip/lnk", c.target));
        const QString item = at(".cache/pip/lnk/..");
        // Lexically the item is the pip cache, which the guard admits on its own.
        ASSERT_TRUE(guard->isSafeToDelete(at(".cache/pip")));
        EXPECT_FALSE(guard->isSafeToDelete(item));
        if (c.override) {
            EXPECT_TRUE(guard->isProtectedSystemPath(item));
        }
        EXPECT_FALSE(engine->isAdmitted(item, c.override));

        const CleanResult r = clean({EngineHome::item(item)}, c.override);
        EXPECT_EQ(r.deletedCount, 0);
        EXPECT_EQ(r.refusedItems, QStringList{item});
        EXPECT_TRUE(existsAt(cached)) << "the pip cache the path names lexically stays";
        EXPECT_TRUE(existsAt(at(QString(c.target) + "/keep.txt")));
        EXPECT_EQ(trashCount(), 0);
    }
}

// 10c. A mount below a folder this process cannot list is still seen (through the mount table):
// the folder is never moved into the Trash with the mount inside it.
TEST_P(DeletionSafety, AMountBelowAnUnlistableFolderKeepsTheFolderOutOfTheTrash) {
    if (!toTrash()) GTEST_SKIP() << "the Trash move only";
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString loose = file(".cache/pip/loose.bin", 4096);
    const QString locked = dir(".cache/pip/locked");
    ASSERT_TRUE(mounts.tmpfs(dir(".cache/pip/locked/ram")));
    const QString onTmpfs = file(".cache/pip/locked/ram/t.bin", 100);
    dir(".local/share/Trash");
    // The test may run as root, who lists every folder: the move runs as "nobody", who owns the
    // cache and the Trash but may not list the locked folder.
    const uid_t nobody = 65534;
    for (const QString& owned : {at(".cache"), at(".cache/pip"), loose, locked, trash})
        ASSERT_EQ(::lchown(QFile::encodeName(owned).constData(), nobody, nobody), 0);
    for (QString folder = home; folder.startsWith(scratch.path()); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    ASSERT_EQ(::chmod(QFile::encodeName(locked).constData(), 0), 0);

    const QByteArray pip = QFile::encodeName(at(".cache/pip"));
    const QByteArray root = QFile::encodeName(home);
    const QString homeTrash = trash;
    const bool refused = testenv::runUnprivileged([&] {
        platform::HardLinkLedger ledger;
        return platform::moveItemToTrash(pip, root, homeTrash, ledger).outcome == platform::RemovalOutcome::holdsMount;
    });
    ::chmod(QFile::encodeName(locked).constData(), 0755);
    EXPECT_TRUE(refused);
    EXPECT_TRUE(existsAt(loose));
    EXPECT_TRUE(existsAt(onTmpfs));
    EXPECT_EQ(trashCount(), 0);
}

// 10d. A cache that is its own mount (~/.cache on tmpfs): the items on it are reached from the
// mount's root and go to that volume's Trash (or for good); the mount point itself and a mount
// inside an item are still never removed, moved or entered.
TEST_P(DeletionSafety, ItemsOnACacheThatIsItsOwnMountAreCleaned) {
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(mounts.tmpfs(dir(".cache")));
    const QString blob = file(".cache/pip/http/blob.bin", 8192);
    const qint64 blobBytes = testenv::allocatedBytes(blob);
    file(".cache/app/keep.bin", 10);
    ASSERT_TRUE(mounts.tmpfs(dir(".cache/app/inner")));
    const QString inner = file(".cache/app/inner/t.bin", 10);

    const CleanResult r = clean({item(at(".cache/pip")), item(at(".cache")), item(at(".cache/app/inner"))});
    EXPECT_EQ(r.deletedCount, 1);
    EXPECT_EQ(r.freedBytes, blobBytes);
    EXPECT_FALSE(existsAt(at(".cache/pip")));
    EXPECT_EQ(r.refusedItems.size(), 2) << "the mount points themselves";
    EXPECT_TRUE(existsAt(inner));
    const QString volumeTrash = at(".cache/.Trash-" + QString::number(::getuid()));
    // Moved into the volume's own Trash, never across to the home Trash.
    EXPECT_EQ(existsAt(volumeTrash + "/files/pip/http/blob.bin"), toTrash());
    EXPECT_EQ(existsAt(volumeTrash + "/info/pip.trashinfo"), toTrash());
    EXPECT_EQ(trashCount(), 0);

    // A folder holding a mount is still kept out of the Trash and never emptied through it.
    const CleanResult holding = clean({item(at(".cache/app"))});
    EXPECT_EQ(holding.deletedCount, 0);
    EXPECT_TRUE(existsAt(inner));
}

// 11. A failed move to the Trash leaves the item as it was, immutable attribute included.
TEST_P(DeletionSafety, AFailedTrashMoveRestoresTheImmutableAttribute) {
    if (!toTrash()) GTEST_SKIP() << "only a move to the Trash fails this way (a permanent delete takes it: 15)";
    const QString locked = file(".cache/pip/app/locked.bin", 10);
    ImmutableGuard cleanup{{locked}};
    if (!setImmutable(locked, true)) GTEST_SKIP() << "the immutable attribute cannot be set here";
    scratch.writeFile("home/me/.local/share/Trash/files", 1);  // the Trash cannot take anything
    const CleanResult r = clean({item(locked)});
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_TRUE(existsAt(locked));
    EXPECT_EQ(r.failedItems, QStringList{locked});
    EXPECT_TRUE(isImmutable(locked));
}

// 12. A permanent delete stopped part-way reports what went; a vanished item is "already gone".
// What stops it is a folder inside that this user may not empty (root's, in a home handed to
// "nobody"): the walk that judges the folder sees nothing wrong with it, the removal meets it.
TEST_P(DeletionSafety, PartialRemovalsAndVanishedItemsAreReportedTruthfully) {
    const QString app = dir(".cache/pip/app");
    const QString loose = file(".cache/pip/app/loose.bin", 40'000);
    const QString stuck = file(".cache/pip/app/sub/stuck.bin", 10);
    const qint64 looseBytes = testenv::allocatedBytes(loose);
    dir(".local/share/Trash");

    const QString vanished = at(".cache/pip/gone/item.bin");
    const CleanResult gone = clean({item(vanished)});
    EXPECT_TRUE(gone.failedItems.isEmpty());
    EXPECT_EQ(gone.alreadyGoneItems, QStringList{vanished});
    EXPECT_EQ(gone.deletedCount, 0);
    EXPECT_TRUE(gone.isCompleteSuccess());

    if (::geteuid() != 0) GTEST_SKIP() << "a folder this user may not empty is made by handing the home to another";
    ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    ASSERT_EQ(::lchown(QFile::encodeName(at(".cache/pip/app/sub")).constData(), 0, 0), 0);
    const QList<ScannedItem> items{item(app)};
    const DeletionMode how = mode();
    const bool toTheTrash = toTrash();
    SafetyGuard& judge = *guard;
    const QString trashFolder = trash;
    const bool reported = testenv::runUnprivileged([&] {
        // An engine of the child's own: the threads of the one that ran before stayed behind.
        TrashEngine cleaner(judge, trashFolder);
        const CleanResult r = cleaner.cleanItems(items, how, false, false);
        if (toTheTrash) return r.deletedCount == 1;  // the folder moves whole
        const CleanItemResult* one = r.resultFor(app);
        return r.deletedCount == 0 && r.failedItems == QStringList{app} && r.freedBytes == looseBytes && one &&
               one->reason == CleanItemReason::partlyRemoved;
    });
    EXPECT_TRUE(reported);
    if (!toTheTrash) {
        EXPECT_FALSE(existsAt(loose));
        EXPECT_TRUE(existsAt(stuck));
    }
}

// 13. A name whose record would pass 255 bytes still reaches the Trash, shortened inside files/.
TEST_P(DeletionSafety, LongNamesReachTheTrashUnderAShortenedName) {
    const QString name = QString(250, QChar('n'));
    const QString longFile = file(".cache/pip/app/" + name, 10);
    const CleanResult r = clean({item(longFile)});
    EXPECT_EQ(r.deletedCount, 1);
    EXPECT_FALSE(existsAt(longFile));
    if (toTrash()) {
        const QStringList entries = QDir(trash + "/files").entryList(QDir::Files);
        ASSERT_EQ(entries.size(), 1);
        EXPECT_LE(QFile::encodeName(entries.first()).size() + 10, 255);
        QFile info(trash + "/info/" + entries.first() + ".trashinfo");
        ASSERT_TRUE(info.open(QIODevice::ReadOnly));
        EXPECT_TRUE(info.readAll().contains("/" + QFile::encodeName(name) + "\n"));
    }
}

// 14. A move to the Trash on a disk with no room left for the Trash's record of it leaves the item
// where it was, and says why: the user can make room, so it is no refusal for good.
TEST_P(DeletionSafety, AFullDiskLeavesTheItemAndSaysTheTrashHadNoRoomForItsRecord) {
    if (!toTrash()) GTEST_SKIP() << "only a move to the Trash writes a record";
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    ASSERT_TRUE(mounts.tmpfs(dir(".cache")));
    const QString kept = file(".cache/pip/a.bin", 4096);
    {
        const int fd = ::open(QFile::encodeName(at(".cache/filler")).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0600);
        ASSERT_GE(fd, 0);
        const QByteArray block(64 * 1024, 'f');
        while (::write(fd, block.constData(), size_t(block.size())) > 0) {}
        ::close(fd);
    }
    const CleanResult r = clean({item(at(".cache/pip"))});
    EXPECT_EQ(r.deletedCount, 0);
    EXPECT_TRUE(existsAt(kept));
    const CleanItemResult* one = r.resultFor(at(".cache/pip"));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->status, CleanItemStatus::failed);
    EXPECT_EQ(one->reason, CleanItemReason::noRoomInTrash);
    EXPECT_FALSE(CleanOutcome::failedForGood(one->reason)) << "offered again once there is room";
}

// 15. An item marked immutable or append-only (chattr +i, +a) is still the one the user chose: its
// own mark is taken off and it goes in both modes, and what went into the Trash carries no mark, so
// emptying the Trash takes it as well.
TEST_P(DeletionSafety, AnItemMarkedImmutableOrAppendOnlyGoesAndTheTrashEmptiesIt) {
    const struct {
        const char* what;
        const char* relative;
        bool folder;
        int flags;
    } cases[] = {
        {"a cache folder marked immutable", ".cache/pip/locked", true, FS_IMMUTABLE_FL},
        {"a file marked immutable", ".cache/pip/blob.bin", false, FS_IMMUTABLE_FL},
        {"a folder marked append-only", ".cache/pip/journal", true, FS_APPEND_FL},
        {"a file marked append-only", ".cache/pip/log.txt", false, FS_APPEND_FL},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString path = c.folder ? dir(c.relative) : file(c.relative, 5000);
        if (c.folder) file(QString(c.relative) + "/sub/inner.bin", 5000);
        const testenv::AttributeMark mark(path, c.flags);
        if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";
        const CleanResult r = clean({item(path)});
        EXPECT_EQ(r.deletedCount, 1);
        EXPECT_TRUE(r.failedItems.isEmpty());
        EXPECT_FALSE(existsAt(path));
        if (toTrash()) {
            const QString moved = trash + "/files/" + QFileInfo(path).fileName();
            ASSERT_TRUE(existsAt(moved));
            const std::optional<unsigned> flags = platform::fileAttributeFlags(moved);
            ASSERT_TRUE(flags);
            EXPECT_EQ(*flags & unsigned(platform::kRemovalMarks), 0u) << "marked again inside the Trash";
        }
        const EmptiedTrash emptied = engine->emptyTrashBin(yesToEmptyTrash());
        EXPECT_TRUE(emptied.isComplete()) << emptied.failedCount;
        EXPECT_EQ(trashCount(), 0);
    }
}

// 16. A mark this user may not take off (it takes CAP_LINUX_IMMUTABLE, which root has): the item
// stays untouched, nothing of what it holds emptied, and its result says why, for good, so its row
// is unticked and says so.
TEST_P(DeletionSafety, AMarkThisUserMayNotTakeOffKeepsTheItemWholeAndSaysWhy) {
    const QString locked = dir(".cache/pip/locked");
    const QString inner = file(".cache/pip/locked/sub/inner.bin", 5000);
    dir(".local/share/Trash");
    // The clean runs as "nobody", who owns the whole home.
    ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";

    const QList<ScannedItem> items{item(locked)};
    const DeletionMode how = mode();
    TrashEngine& cleaner = *engine;
    const bool keptAndSaid = testenv::runUnprivileged([&] {
        if (::geteuid() == 0) return false;  // root may take the mark off: nothing to show
        const CleanResult r = cleaner.cleanItems(items, how, false, false);
        const CleanItemResult* one = r.resultFor(locked);
        return one && one->status == CleanItemStatus::failed && one->reason == CleanItemReason::markedImmutable &&
               r.freedBytes == 0 && r.failedItems == QStringList{locked};
    });
    EXPECT_TRUE(keptAndSaid);
    EXPECT_TRUE(existsAt(inner)) << "emptied in part though the folder could not go";
    EXPECT_TRUE(isImmutable(locked));
    EXPECT_EQ(trashCount(), 0);
    EXPECT_TRUE(CleanOutcome::failedForGood(CleanItemReason::markedImmutable)) << "a second try meets the same mark";
}

// 17. A folder holding an entry marked immutable or append-only: the removal takes off only the
// item's own mark, so the folder is kept whole in both modes, refused before anything of it goes
// and said with the marked entry; nothing of it reaches the Trash to stick there, even as root.
TEST_P(DeletionSafety, AFolderHoldingAMarkedEntryIsKeptWholeAndSaysWhich) {
    const struct {
        const char* what;
        const char* marked;  // below the folder
        int flags;
        const char* said;
    } cases[] = {
        {"a file marked immutable", "sub/inner.bin", FS_IMMUTABLE_FL, "holds a file marked immutable: sub/inner.bin"},
        {"a file marked append-only", "sub/inner.bin", FS_APPEND_FL, "holds a file marked append-only: sub/inner.bin"},
        {"a folder marked immutable", "sub", FS_IMMUTABLE_FL, "holds a folder marked immutable: sub"},
        // A tool's own tree is that tool's content for credentials; a mark sticks wherever it is.
        {"a file in a package's tree", "node_modules/pkg/index.js", FS_IMMUTABLE_FL,
         "holds a file marked immutable: node_modules/pkg/index.js"},
    };
    dir(".local/share/Trash");
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString relative = QStringLiteral(".cache/thumbnails%1").arg(++n);
        const QString folder = dir(relative);
        const QString loose = file(relative + "/loose.bin", 4096);
        file(relative + "/sub/inner.bin", 5000);
        file(relative + "/node_modules/pkg/package.json", 40);
        file(relative + "/node_modules/pkg/index.js", 300);
        const testenv::AttributeMark mark(at(relative + "/" + c.marked), c.flags);
        if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags";

        const CleanResult r = clean({item(folder)});
        EXPECT_EQ(r.deletedCount, 0);
        EXPECT_EQ(r.freedBytes, 0);
        EXPECT_EQ(r.refusedItems, QStringList{folder});
        const CleanItemResult* kept = r.resultFor(folder);
        ASSERT_NE(kept, nullptr);
        EXPECT_EQ(kept->status, CleanItemStatus::refused);
        EXPECT_EQ(kept->heldCredential, c.said);
        CleanOutcome outcome;
        outcome.take({folder}, r);
        EXPECT_EQ(outcome.refusedForGood(), QStringList{folder}) << "its row is unticked, not offered again";
        EXPECT_EQ(outcome.keptWhole.value(folder), c.said);
        EXPECT_TRUE(existsAt(loose)) << "nothing of it goes";
        EXPECT_EQ(trashCount(), 0);
    }
}

INSTANTIATE_TEST_SUITE_P(BothModes, DeletionSafety,
                         ::testing::Values(DeletionMode::moveToTrash, DeletionMode::permanentDelete),
                         [](const ::testing::TestParamInfo<DeletionMode>& info) {
                             return std::string(info.param == DeletionMode::moveToTrash ? "Trash" : "Permanent");
                         });

// 5. The user's own linked layout (a dotfiles ~/.local, or the Trash itself a link) is resolved
// once: the Trash is written to, sized and emptied where it lies, alike. Below it nothing is
// followed: a files/ that is a link is never emptied, and a Trash that could not be opened is
// never reported as emptied.
TEST(EmptyingTheTrash, AUsersLinkedTrashIsWrittenSizedAndEmptiedAlike) {
    struct Layout {
        const char* name;
        const char* linkAt;      // below home
        const char* linkTarget;  // below the scratch folder, outside home
    };
    for (const Layout& layout : {Layout{"a linked ~/.local", ".local", "dotfiles/local"},
                                 Layout{"a linked Trash", ".local/share/Trash", "elsewhere/Trash"}}) {
        SCOPED_TRACE(layout.name);
        testenv::ScratchDir scratch;
        const QString home = scratch.makeDir("home/me");
        scratch.makeDir(layout.linkTarget);
        if (QString(layout.linkAt).contains("Trash")) scratch.makeDir("home/me/.local/share");
        else scratch.makeDir(QString(layout.linkTarget) + "/share");
        ASSERT_TRUE(QFile::link(scratch / layout.linkTarget, home + "/" + layout.linkAt));
        const QString report = scratch.writeFile("home/me/report.txt", 60'000);
        platform::SettingsStore store(scratch / "settings.conf");
        SafetyGuard guard(home, &store);
        TrashEngine engine(guard, home + "/.local/share/Trash");

        // A Trash-mode clean reaches the Trash.
        ScannedItem item(report, 60'000, false, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
        const CleanResult moved = engine.cleanItems({item}, DeletionMode::moveToTrash, true, false);
        ASSERT_EQ(moved.deletedCount, 1) << "the Trash-mode clean failed";
        EXPECT_FALSE(existsAt(report));

        // The listing sizes exactly what emptying then removes.
        const platform::TrashFolder trash = platform::trashFolders(home + "/.local/share/Trash", home).first();
        const platform::TrashContents listed = platform::readTrash(trash.path, trash.volumeTop, true);
        ASSERT_TRUE(listed.readable);
        EXPECT_EQ(listed.count, 1);
        EXPECT_GT(listed.bytes, 0);
        const EmptiedTrash emptied = engine.emptyTrashBin(yesToEmptyTrash());
        // The engine moved it there, so its bytes were counted then (the record says so).
        EmptiedTrash expected{listed.bytes, 1, 0, 0};
        expected.countedBeforeCount = 1;
        expected.countedBeforeBytes = moved.freedBytes;
        EXPECT_EQ(emptied, expected);
        EXPECT_TRUE(QDir(scratch / (QString(layout.linkTarget) + (QString(layout.linkAt).contains("Trash") ? "/files" : "/share/Trash/files"))).isEmpty());
    }
}

// What the listing says emptying frees is what emptying frees: a 60 MiB file whose other name
// stays in Downloads frees nothing.
TEST(EmptyingTheTrash, FreesWhatTheListingSaysItFrees) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QString downloads = scratch.writeFile("home/me/Downloads/disk.iso", 60 * 1024 * 1024);
    const QString trash = scratch.makeDir("home/me/.local/share/Trash");
    scratch.writeFile("home/me/.local/share/Trash/info/note.txt.trashinfo", 40);
    scratch.writeFile("home/me/.local/share/Trash/info/disk.iso.trashinfo", 40);
    scratch.writeFile("home/me/.local/share/Trash/files/note.txt", 2000);
    ASSERT_EQ(::link(QFile::encodeName(downloads).constData(), QFile::encodeName(trash + "/files/disk.iso").constData()), 0);
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, trash);
    const platform::TrashContents listed = platform::readTrash(trash, "/", false);
    EXPECT_EQ(listed.count, 2);
    EXPECT_LT(listed.freeableBytes, listed.bytes);
    EXPECT_EQ(engine.emptyTrashBin(yesToEmptyTrash()), (EmptiedTrash{listed.freeableBytes, 2, 0, 0}));
    EXPECT_TRUE(existsAt(downloads));
}

TEST(EmptyingTheTrash, AFilesFolderThatIsALinkIsNeverEmptiedAndNeverReportedAsEmptied) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    const QString other = scratch.writeFile("home/me/Documents/linked-files/report.txt", 100);
    scratch.makeDir("home/me/trash2");
    ASSERT_TRUE(QFile::link(scratch / "home/me/Documents/linked-files", scratch / "home/me/trash2/files"));
    TrashEngine second(guard, home + "/trash2");
    EXPECT_EQ(second.emptyTrashBin(yesToEmptyTrash()), (EmptiedTrash{0, 0, 0, 1}));
    EXPECT_TRUE(QFileInfo::exists(other));

    // A Trash named through a link in its way (not resolved by the one function) is not opened,
    // and the outcome says so.
    const QString behind = scratch.writeFile("dotfiles/local/share/Trash/files/kept.txt", 100);
    ASSERT_TRUE(QFile::link(scratch / "dotfiles/local", home + "/.local"));
    const EmptiedTrash unopened = second.emptyTrashFolders({{home + "/.local/share/Trash", home, "/"}}, yesToEmptyTrash());
    EXPECT_EQ(unopened, (EmptiedTrash{0, 0, 0, 1}));
    EXPECT_FALSE(unopened.isComplete());
    EXPECT_TRUE(QFileInfo::exists(behind));
}

}  // namespace

namespace {

// Emptying every Trash reaches the Trash folders of mounted volumes too, with their records, and
// leaves what lies beside them on the volume alone (the Trash folders are given here).
TEST(EmptyingTheTrash, EveryTrashIncludesTheTrashFoldersOfMountedVolumes) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QString userTrash = home + "/.local/share/Trash";
    const QString mine = scratch.writeFile("home/me/.local/share/Trash/files/old.txt", 3000);
    scratch.writeFile("home/me/.local/share/Trash/info/old.txt.trashinfo", 10);
    const QString mountTop = scratch.makeDir("media/usb");
    const QString uid = QString::number(::getuid());
    const QString onVolume = scratch.writeFile("media/usb/.Trash-" + uid + "/files/holiday.mov", 9000);
    const QString record = scratch.writeFile("media/usb/.Trash-" + uid + "/info/holiday.mov.trashinfo", 10);
    const QString besides = scratch.writeFile("media/usb/Photos/keep.jpg", 500);

    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, userTrash);
    // A Trash folder on a volume that is a link is not followed.
    const QString linkedTop = scratch.makeDir("media/linked");
    const QString elsewhere = scratch.writeFile("home/me/Documents/not-trash/files/thesis.pdf", 800);
    ASSERT_TRUE(QFile::link(scratch / "home/me/Documents/not-trash", linkedTop + "/.Trash-" + uid));
    const EmptiedTrash emptied = engine.emptyTrashFolders({{userTrash, home, "/"},
                                                           {mountTop + "/.Trash-" + uid, mountTop, mountTop},
                                                           {linkedTop + "/.Trash-" + uid, linkedTop, linkedTop}}, yesToEmptyTrash());
    EXPECT_GE(emptied.freedBytes, 12000);
    EXPECT_EQ(emptied.removedCount, 2);
    EXPECT_EQ(emptied.failedCount, 0);
    EXPECT_TRUE(QFileInfo::exists(elsewhere));
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_FALSE(QFileInfo::exists(onVolume));
    EXPECT_FALSE(QFileInfo::exists(record));
    EXPECT_TRUE(QFileInfo::exists(besides));
}

}  // namespace

namespace {

// Emptyings asked for at the same time run one after another: the first takes everything, the
// second finds nothing left, and the bytes are counted once.
TEST(EmptyingTheTrash, EmptyingsAskedTogetherRunOneAfterAnother) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    for (int i = 0; i < 400; ++i) {
        const QString name = QString("item-%1.bin").arg(i);
        scratch.writeFile("home/me/.local/share/Trash/files/" + name, 4096);
        scratch.writeFile("home/me/.local/share/Trash/info/" + name + ".trashinfo", 10);
    }
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, home + "/.local/share/Trash");
    QFuture<qint64> first = QtConcurrent::run(&workerPool(), [&] { return engine.emptyTrashBin(yesToEmptyTrash()).freedBytes; });
    QFuture<qint64> second = QtConcurrent::run(&workerPool(), [&] { return engine.emptyTrashBin(yesToEmptyTrash()).freedBytes; });
    const qint64 a = first.result();
    const qint64 b = second.result();
    EXPECT_EQ(a + b, 400 * 4096);
    EXPECT_TRUE(a == 0 || b == 0) << a << " and " << b;
    EXPECT_TRUE(QDir(home + "/.local/share/Trash/files").isEmpty());
}

}  // namespace

namespace {

// An item moved out of a tmpfs volume goes to that volume's Trash, which is one of the Trash
// folders the engine empties: the bytes that went to the Trash are the bytes emptied from it.
TEST(EmptyingTheTrash, WhatWentIntoATmpfsVolumesTrashIsEmptiedFromIt) {
    testenv::ScratchDir scratch;
    testenv::ScratchMounts mounts;
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    const QString home = scratch.makeDir("home/me");
    const QString volume = scratch.makeDir("home/me/.cache");
    ASSERT_TRUE(mounts.tmpfs(volume));
    scratch.writeFile("home/me/.cache/pip/http/blob.bin", 8192);
    scratch.writeFile("home/me/.cache/.npm-old/x.bin", 4096);
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, home + "/.local/share/Trash");
    QList<ScannedItem> items;
    for (const char* name : {"pip", ".npm-old"})
        items << ScannedItem(volume + "/" + name, 0, true, std::nullopt, ScanCategoryID::systemJunk, SafetyLevel::safe, true);
    const CleanResult moved = engine.cleanItems(items, DeletionMode::moveToTrash, false, false);
    ASSERT_EQ(moved.deletedCount, 2);
    const QString volumeTrash = volume + "/.Trash-" + QString::number(::getuid());
    ASSERT_TRUE(existsAt(volumeTrash + "/files/pip"));

    // The machine's own volumes are in the set too; only this test's own folders are emptied.
    QList<platform::TrashFolder> ours;
    for (const platform::TrashFolder& trash : platform::trashFolders(home + "/.local/share/Trash", home))
        if (trash.path.startsWith(scratch.path() + "/")) ours << trash;
    ASSERT_TRUE(ours.contains(platform::TrashFolder{volumeTrash, volume, volume}));
    const EmptiedTrash emptied = engine.emptyTrashFolders(ours, yesToEmptyTrash());
    // Both went in through the engine, so both were counted then.
    EmptiedTrash expected{moved.freedBytes, 2, 0};
    expected.countedBeforeCount = 2;
    expected.countedBeforeBytes = moved.freedBytes;
    EXPECT_EQ(emptied, expected);
    EXPECT_TRUE(QDir(volumeTrash + "/files").isEmpty());
    EXPECT_TRUE(QDir(volumeTrash + "/info").isEmpty());
}

// What stays in the Trash is reported with its record, never counted as emptied.
TEST(EmptyingTheTrash, WhatStaysIsReportedWithItsRecord) {
    testenv::ScratchDir scratch;
    const QString home = scratch.makeDir("home/me");
    const QString trash = home + "/.local/share/Trash";
    const QString loose = scratch.writeFile("home/me/.local/share/Trash/files/project/loose.bin", 8192);
    const QString stuck = scratch.writeFile("home/me/.local/share/Trash/files/project/stuck.bin", 10);
    const QString other = scratch.writeFile("home/me/.local/share/Trash/files/other.bin", 4096);
    scratch.writeFile("home/me/.local/share/Trash/info/project.trashinfo", 10);
    scratch.writeFile("home/me/.local/share/Trash/info/other.bin.trashinfo", 10);
    const qint64 went = testenv::allocatedBytes(loose) + testenv::allocatedBytes(other);
    ImmutableGuard cleanup{{stuck}};
    if (!setImmutable(stuck, true)) GTEST_SKIP() << "the immutable attribute cannot be set here";
    platform::SettingsStore store(scratch / "settings.conf");
    SafetyGuard guard(home, &store);
    TrashEngine engine(guard, trash);
    const EmptiedTrash emptied = engine.emptyTrashBin(yesToEmptyTrash());
    EXPECT_EQ(emptied.freedBytes, went);
    EXPECT_EQ(emptied.removedCount, 1);
    EXPECT_EQ(emptied.failedCount, 1);
    ASSERT_EQ(emptied.stayed.size(), 1);  // the entry that stayed is named, for the notice
    EXPECT_TRUE(emptied.stayed.front().path.endsWith("/files/project")) << emptied.stayed.front().path.toStdString();
    EXPECT_FALSE(emptied.isComplete());
    EXPECT_TRUE(existsAt(stuck));
    EXPECT_TRUE(existsAt(trash + "/info/project.trashinfo"));
    EXPECT_FALSE(existsAt(trash + "/info/other.bin.trashinfo"));
}

}  // namespace
