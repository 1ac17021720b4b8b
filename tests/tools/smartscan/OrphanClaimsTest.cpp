// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's App Leftovers through the application's own wiring and the real uninstaller
// engine over a fixture machine: what an installed bundle, AppImage or package without a launcher
// keeps, and the uninstaller lists as that application's, is never offered as orphaned; the folders
// of software that is gone are.

#include <gtest/gtest.h>

#include <QDir>
#include <QDirIterator>
#include <QScopeGuard>
#include <QTest>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

#include "app/SmartScanWiring.h"
#include "core/PathText.h"
#include "core/WorkerPool.h"
#include "support/Unprivileged.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/uninstaller/InstalledClaimsMachine.h"

namespace {

// The App Leftovers card of a smart scan through the application's own wiring and the real engine
// over the machine `m`.
CategoryScanResult appLeftoversCard(uninstallertest::InstalledClaimsMachine& m) {
    const AppUninstallerEngine engine(m.environment());
    SmartScanViewModel::Dependencies deps = smartscan::standardDependenciesWith(engine);
    // Only the leftovers phase reads the fixture machine; the others find nothing.
    deps.scanSystemJunk = [](QStringList*) { return QList<ScannedItem>{}; };
    deps.scanDeveloperCaches = [](QString*) { return QList<DeveloperCacheGroup>{}; };
    deps.scanTrash = [](QStringList*) { return QList<ScannedItem>{}; };
    deps.trashNote = [] { return QString(); };
    deps.services.playSound = [](Theme::SoundName) {};
    deps.services.reportFoundCaches = [](const QString&, qint64) {};
    deps.services.refreshMetrics = [] {};
    SmartScanViewModel vm(deps);
    vm.startSmartScan();
    if (!QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000)) return {};
    return vm.categoryResults().value(ScanCategoryID::appLeftovers);
}

QStringList offeredOn(const CategoryScanResult& card) {
    QStringList offered;
    for (const ScannedItem& item : card.items) offered << item.path;
    return offered;
}

TEST(SmartScanOrphans, WhatAnInstalledApplicationKeepsIsNeverOfferedAsOrphaned) {
    uninstallertest::InstalledClaimsMachine m;
    const CategoryScanResult card = appLeftoversCard(m);
    const QStringList offered = offeredOn(card);
    ASSERT_FALSE(offered.isEmpty());
    for (const QString& path : m.claimed()) EXPECT_FALSE(offered.contains(path)) << path.toStdString();
    for (const QString& path : m.gone()) EXPECT_TRUE(offered.contains(path)) << offered.join(", ").toStdString();
    EXPECT_TRUE(card.note.isEmpty()) << card.note.toStdString();
}

// Flatpak's installation that cannot be read: no sandbox folder and no name a Flatpak id fits is
// offered, and the card says what could not be read, and where.
TEST(SmartScanOrphans, TheCardSaysWhatCouldNotBeReadAndOffersNothingItCouldClaim) {
    uninstallertest::InstalledClaimsMachine m;
    const QString apps = m.at("var/lib/flatpak/app");
    QDir(apps).removeRecursively();
    m.file(apps, 10);
    const CategoryScanResult card = appLeftoversCard(m);
    const QStringList offered = offeredOn(card);
    EXPECT_EQ(offered, QStringList{m.inHome(".config/tidepool-desktop")});
    EXPECT_EQ(card.note, "Not offered as orphaned: folders installed software may keep, since what is installed through "
                         "Flatpak could not be read (Flatpak: " + PathText::inSentence(apps) + ").");
}

// A place the orphan search could not list is said on the card with why, never taken for a place
// holding no leftovers; the places it could list are searched still. Root lists every folder, so
// the scan runs as "nobody" when the test is root.
TEST(SmartScanOrphans, APlaceItCouldNotListIsSaidOnTheCard) {
    uninstallertest::InstalledClaimsMachine m;
    for (QString folder = m.root.path(); folder.startsWith(QDir::tempPath() + "/"); folder = QFileInfo(folder).path())
        ::chmod(QFile::encodeName(folder).constData(), 0755);
    QDirIterator all(m.root.path(), QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (all.hasNext()) ::chmod(QFile::encodeName(all.next()).constData(), 0755);
    const QByteArray sandboxes = QFile::encodeName(m.inHome(".var/app"));
    ASSERT_EQ(::chmod(sandboxes.constData(), 0), 0);
    const auto reopen = qScopeGuard([&] { ::chmod(sandboxes.constData(), 0755); });
    // Threads do not survive a fork: the shared pool is emptied first, so the child starts its own.
    workerPool().waitForDone();
    const bool said = testenv::runUnprivileged([&] {
        ::alarm(60);  // a child that hangs fails instead of stalling the run
        const CategoryScanResult card = appLeftoversCard(m);
        const QStringList offered = offeredOn(card);
        std::printf("note: %s\noffered: %s\n", qPrintable(card.note), qPrintable(offered.join("; ")));
        std::fflush(stdout);
        return offered.contains(m.inHome(".config/org.example.lost")) &&
               card.note == "Not offered: ~/.var/app is a folder that could not be read (no permission).";
    });
    EXPECT_TRUE(said);
}

}  // namespace
