// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's App Leftovers through the application's own wiring and the real uninstaller
// engine over a fixture machine: what an installed bundle, AppImage or package without a launcher
// keeps, and the uninstaller lists as that application's, is never offered as orphaned; the folders
// of software that is gone are.

#include <gtest/gtest.h>

#include <QTest>

#include "app/SmartScanWiring.h"
#include "tools/smartscan/SmartScanViewModel.h"
#include "tools/uninstaller/InstalledClaimsMachine.h"

namespace {

TEST(SmartScanOrphans, WhatAnInstalledApplicationKeepsIsNeverOfferedAsOrphaned) {
    uninstallertest::InstalledClaimsMachine m;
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
    ASSERT_TRUE(QTest::qWaitFor([&] { return vm.hasCompletedScan(); }, 30000));

    QStringList offered;
    for (const ScannedItem& item : vm.categoryResults().value(ScanCategoryID::appLeftovers).items) offered << item.path;
    for (const QString& path : m.claimed()) EXPECT_FALSE(offered.contains(path)) << path.toStdString();
    for (const QString& path : m.gone()) EXPECT_TRUE(offered.contains(path)) << offered.join(", ").toStdString();
}

}  // namespace
