// SPDX-License-Identifier: GPL-3.0-or-later
// The Trash card over a home whose Trash is a link to Documents, with the application's own wiring:
// nothing of Documents is listed, and the card says why the Trash is not used; a real Trash's
// entries without a record are named on the card.

#include <gtest/gtest.h>

#include <QFile>
#include <QTest>

#include "app/SmartScanWiring.h"
#include "platform/files/TrashFolders.h"
#include "support/LinkedTrashHome.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/smartscan/TrashCardNote.h"
#include "support/SentenceNames.h"

namespace {

// The application's Trash scan and card note, nothing else.
SmartScanViewModel::Dependencies trashOnly() {
    const SmartScanViewModel::Dependencies standard = smartscan::standardDependencies();
    SmartScanViewModel::Dependencies deps;
    deps.scanTrash = standard.scanTrash;
    deps.trashNote = standard.trashNote;
    deps.services.playSound = [](Theme::SoundName) {};
    deps.services.reportFoundCaches = [](const QString&, qint64) {};
    return deps;
}

}  // namespace

TEST(TrashCard, ATrashLinkedToDocumentsListsNothingAndSaysWhy) {
    testenv::LinkedTrashHome fx;
    ASSERT_TRUE(fx.linked);
    const QString& home = fx.home;
    fx.write("Documents/files/contract.pdf", 3000);
    fx.write("Documents/info/contract.pdf.trashinfo", 40);

    SmartScanViewModel vm(trashOnly());
    vm.startSmartScan();
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 10000));
    const CategoryScanResult trash = vm.categoryResults().value(ScanCategoryID::trashBins);
    for (const ScannedItem& item : trash.items) EXPECT_FALSE(item.path.contains("contract")) << item.path.toStdString();
    EXPECT_TRUE(trash.note.startsWith("Your Trash is not used: ")) << trash.note.toStdString();
    EXPECT_TRUE(trash.note.contains(home + "/Documents, a folder of your own files")) << trash.note.toStdString();
}

TEST(TrashCard, EntriesWithoutARecordAreNamed) {
    testenv::ScratchDir scratch;
    const QString trash = scratch.makeDir("Trash");
    scratch.writeFile("Trash/files/kept.bin", 10);
    scratch.writeFile("Trash/info/kept.bin.trashinfo", 10);
    scratch.writeFile("Trash/files/stray.txt", 10);
    EXPECT_EQ(smartscan::trashCardNote({}, {{trash, "/", "/"}}),
              "1 item in the Trash folder has no Trash record and is left alone: " + testenv::named("stray.txt") + ".");
}
