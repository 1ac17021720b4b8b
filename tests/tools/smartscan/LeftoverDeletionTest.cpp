// SPDX-License-Identifier: GPL-3.0-or-later
// The smart scan's clean of an application's leftovers through the real guard and deletion engine:
// a leftover the uninstaller's own admission refuses stays in place and is reported with the
// reason that admission gave.

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>

#include "core/SafetyGuard.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "support/QtPrinters.h"
#include "support/TestEnvironment.h"
#include "tools/smartscan/SmartScanDeletion.h"

namespace {

TEST(SmartScanLeftoverClean, ALeftoverOnTheIgnoreListStaysAndIsSaidAsSuch) {
    const QString folder = platform::homeDirectory() + "/.config/com.removed.Editor";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile state(folder + "/state");
    ASSERT_TRUE(state.open(QIODevice::WriteOnly));
    state.write(QByteArray(300'000, 's'));
    state.close();
    platform::SettingsStore& settings = platform::SettingsStore::shared();
    settings.setStringList(SafetyGuard::ignorePathsKey, {"~/.config/com.removed.Editor"});

    const ScannedItem leftover(folder, 300'000, true, std::nullopt, ScanCategoryID::appLeftovers, SafetyLevel::caution,
                               true, QStringLiteral("Settings"));
    const CleanOutcome outcome = smartscan::deleteSelection({leftover}, DeletionMode::permanentDelete);
    settings.remove(SafetyGuard::ignorePathsKey);

    EXPECT_TRUE(QFileInfo::exists(folder + "/state"));
    EXPECT_EQ(outcome.ignored, QStringList{folder});
    EXPECT_TRUE(outcome.refused.isEmpty());
    EXPECT_EQ(outcome.removedCount(), 0);
    QDir(folder).removeRecursively();
}

}  // namespace
