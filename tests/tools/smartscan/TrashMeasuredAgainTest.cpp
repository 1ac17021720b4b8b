// SPDX-License-Identifier: GPL-3.0-or-later
// Another screen's clean moves a file into the Trash after the smart scan: the Trash card, read by
// the real Trash scan over a scratch home, measures the Trash again and lists what arrived, unticked
// and saying why, instead of keeping the scan's figures.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTest>

#include "core/ChosenDeletion.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanHost.h"
#include "tools/smartscan/SmartScanTexts.h"
#include "tools/smartscan/SmartScanView.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/SystemJunkTargets.h"

namespace {

class TrashMeasuredAgain : public ::testing::Test, protected SmartScanScreenHost {
protected:
    TrashMeasuredAgain() {
        registry.registerViewModel(NavigationSection::smartScan, [](QObject* parent) {
            SmartScanViewModel::Dependencies d;
            d.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
            d.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
            d.scanOrphanedLeftovers = [](QString*) { return QList<ScannedItem>{}; };
            d.scanTrash = [](QStringList* leftOut) {
                smartscan::JunkScanContext context;
                context.home = platform::homeDirectory();
                return smartscan::scanTrashFolders({{platform::userTrashDirectory(), context.home, "/"}}, context, leftOut);
            };
            d.services = quietSmartScanServices();
            return new SmartScanViewModel(d, parent);
        });
        show();
    }

    testenv::ScratchDir scratch;
    QString home = scratch.makeDir("home/me");
    testenv::HomeVariables variables{home};
    platform::SettingsStore settings{scratch.path() + "/settings.conf"};
    SafetyGuard guard{home, &settings};
};

TEST_F(TrashMeasuredAgain, AFileAnotherScreenMovedToTheTrashIsListedOnTheTrashCard) {
    const QString trash = platform::userTrashDirectory();
    ASSERT_TRUE(trash.startsWith(home));
    ASSERT_TRUE(QDir().mkpath(trash + "/files") && QDir().mkpath(trash + "/info"));
    const QString film = scratch.writeFile("home/me/Videos/trip.mkv", 300'000, 'f');
    vm->startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->hasCompletedScan() && !vm->isScanning(); }, 10000));
    state->navigateTo(NavigationSection::smartScan);
    ASSERT_TRUE(vm->categoryResults()[ScanCategoryID::trashBins].items.isEmpty());

    // Another screen moves the film into the Trash, through the real engine.
    TrashEngine engine(guard, trash);
    ScannedItem chosen(film, 300'000, false, std::nullopt, ScanCategoryID::largeFiles, SafetyLevel::caution, true);
    const CleanResult moved =
        engine.removeChosen({chosen}, *ChosenDeletion::forMode(DeletionMode::moveToTrash, std::nullopt), true);
    ASSERT_EQ(moved.deletedCount, 1);
    ASSERT_TRUE(QFile::exists(trash + "/files/trip.mkv"));

    ASSERT_TRUE(QTest::qWaitFor([&] { return vm->categoryResults()[ScanCategoryID::trashBins].items.size() == 1; }, 10000))
        << "the Trash card keeps the scan's figures";
    const ScannedItem arrived = vm->categoryResults()[ScanCategoryID::trashBins].items[0];
    EXPECT_EQ(arrived.path, trash + "/files/trip.mkv");
    EXPECT_TRUE(arrived.isKept());
    EXPECT_FALSE(arrived.isSelected);
    // On the card, open: its row says why it is not offered yet.
    view->setExpandedCategory(ScanCategoryID::trashBins);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            QWidget* card = view->findChild<QWidget*>("card-trash_bins");
            if (!card) return false;
            for (QLabel* label : card->findChildren<QLabel*>())
                if (label->isVisible() && label->text() == SmartScanTexts::movedSinceScan) return true;
            return false;
        },
        5000));
}

}  // namespace
