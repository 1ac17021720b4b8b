// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's Trash card says at the listing what an emptying would refuse, through the real
// Trash listing over a scratch home: an entry holding a marked file is listed kept with why, never
// ticked or counted; a Trash this user may not take entries out of is named on its rows and in the
// card's note.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTest>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "support/AttributeMark.h"
#include "support/TestEnvironment.h"
#include "support/Unprivileged.h"
#include "tools/smartscan/SmartScanHost.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

class TrashRowsKept : public ::testing::Test {
protected:
    // An entry of the user's Trash with its record.
    void trashed(const QString& name) {
        ASSERT_TRUE(QDir().mkpath(trash + "/info"));
        QFile record(trash + "/info/" + name + ".trashinfo");
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("[Trash Info]\nPath=/home/me/" + name.toUtf8() + "\nDeletionDate=2024-05-01T10:00:00\n");
    }
    QList<ScannedItem> listed(QStringList* leftOut = nullptr) const {
        smartscan::JunkScanContext context;
        context.home = home;
        return smartscan::scanTrashFolders({{trash, home, "/"}}, context, leftOut);
    }
    static const ScannedItem* row(const QList<ScannedItem>& items, const QString& name) {
        for (const ScannedItem& item : items)
            if (item.name == name) return &item;
        return nullptr;
    }

    testenv::ScratchDir scratch;
    QString home = scratch.makeDir("home/me");
    testenv::HomeVariables variables{home};
    QString trash = platform::userTrashDirectory();
};

// The emptying takes off an entry's own mark where it may, never one of what it holds: the entry is
// listed kept, saying which file, and no tick of the card reaches it or counts its bytes.
TEST_F(TrashRowsKept, AnEntryHoldingAMarkedFileIsListedKeptAndNeverCounted) {
    ASSERT_TRUE(trash.startsWith(home));
    const QString locked = scratch.writeFile("home/me/.local/share/Trash/files/stuck/locked.bin", 3'000'000, 'l');
    scratch.writeFile("home/me/.local/share/Trash/files/loose.bin", 40'000, 'x');
    trashed("stuck");
    trashed("loose.bin");
    const testenv::AttributeMark mark(locked, FS_IMMUTABLE_FL);
    if (!mark.isSet()) GTEST_SKIP() << "this file system keeps no attribute flags, or this user may not set them";

    SmartScanViewModel::Dependencies d;
    d.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
    d.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
    d.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
    d.scanTrash = [this](QStringList* leftOut) { return listed(leftOut); };
    d.services = quietSmartScanServices();
    SmartScanViewModel vm(d);
    for (int scan = 0; scan < 2; ++scan) {  // a rescan offers it no more than the first scan
        SCOPED_TRACE(scan);
        vm.startSmartScan();
        ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan() && !vm.isScanning(); }, 10000));
        const QList<ScannedItem> items = vm.categoryResults()[ScanCategoryID::trashBins].items;
        const ScannedItem* stuck = row(items, "stuck");
        ASSERT_TRUE(stuck);
        EXPECT_TRUE(stuck->isKept());
        EXPECT_EQ(stuck->heldCredential.value_or(QString()), "holds a file marked immutable: locked.bin");
        vm.toggleCategoryAll(ScanCategoryID::trashBins, true);
        const QList<ScannedItem> ticked = vm.categoryResults()[ScanCategoryID::trashBins].items;
        EXPECT_FALSE(row(ticked, "stuck")->isSelected);
        EXPECT_TRUE(row(ticked, "loose.bin")->isSelected);
        // What the question's "permanently erases" counts: the loose entry alone.
        EXPECT_EQ(vm.selectedTrashSize(), row(ticked, "loose.bin")->size);
        vm.toggleCategoryAll(ScanCategoryID::trashBins, false);
    }
}

// A Trash whose folders belong to another user (root here): every entry is listed kept with why,
// and the card's note names the Trash once, before anything is tried.
TEST_F(TrashRowsKept, ATrashThisUserMayNotEmptyIsSaidAtTheListing) {
    scratch.writeFile("home/me/.local/share/Trash/files/old.bin", 5000);
    trashed("old.bin");
    ASSERT_TRUE(testenv::handOverToNobody(scratch.path(), home));
    for (const QString& folder : {trash, trash + "/files", trash + "/info"}) {
        ASSERT_EQ(::lchown(QFile::encodeName(folder).constData(), 0, 0), 0);
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0755), 0);
    }
    const QString refusal =
        "you may not take entries out of this Trash (it belongs to another user, or its permissions keep you out)";
    const bool said = testenv::runUnprivileged([&] {
        if (::geteuid() == 0) return false;  // root takes entries out of any Trash: nothing to show
        QStringList leftOut;
        const QList<ScannedItem> items = listed(&leftOut);
        const bool ok = items.size() == 1 && items[0].isKept() && !items[0].isSelected &&
                        items[0].keptBecause.value_or(QString()) == refusal &&
                        leftOut == QStringList{"~/.local/share/Trash (" + refusal + ")"};
        if (!ok) fprintf(stderr, "listed %d, note: %s\n", int(items.size()), qPrintable(leftOut.join(" | ")));
        return ok;
    });
    EXPECT_TRUE(said);
}

}  // namespace
