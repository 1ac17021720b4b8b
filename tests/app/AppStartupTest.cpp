// SPDX-License-Identifier: GPL-3.0-or-later
// The application as AppStartup builds it, in this process: what its first picture is painted with,
// and where what the settings store says about its file is said.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QTest>
#include <QThreadPool>

#include "app/AppStartup.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "support/QtPrinters.h"
#include "support/ScratchMounts.h"

TEST(AppStartup, TheFirstPictureIsPaintedWithFewThreadsInTheDesignsFontAndThePoolHasItsMeasureAfterIt) {
    QThreadPool* pool = QThreadPool::globalInstance();
    pool->setMaxThreadCount(8);
    QApplication::setFont(QFont(QStringLiteral("DejaVu Sans"), 9));  // a desktop's own, as Qt finds it
    AppStartup startup;
    bool exposed = false;
    QObject::connect(&startup.window(), &MainWindow::firstExposed, [&exposed] { exposed = true; });
    // Shown and not yet on screen: Qt's painter shares its large fills among two threads at most.
    EXPECT_EQ(pool->maxThreadCount(), 2);
    // The menu bar writes in the screens' font, not in a second family.
    EXPECT_EQ(QApplication::font().family(), QStringLiteral("Inter"));
    EXPECT_EQ(startup.window().menuBar()->font().family(), QStringLiteral("Inter"));
    ASSERT_TRUE(QTest::qWaitFor([&exposed] { return exposed; }, 10000));
    EXPECT_EQ(pool->maxThreadCount(), 8);
}

// A save of the settings (the savings ledger among them) that does not reach the disk is said in
// the window, with why.
TEST(AppStartup, ASaveThatFailsIsSaidInTheWindow) {
    testenv::ScratchMounts mounts;
    if (auto why = mounts.unavailableReason()) GTEST_SKIP() << why->toStdString();
    AppStartup startup;
    platform::SettingsStore& store = platform::SettingsStore::shared();
    const QString folder = QFileInfo(store.filePath()).path();
    ASSERT_TRUE(QDir().mkpath(folder));
    ASSERT_TRUE(mounts.tmpfs(folder));
    QFile filler(folder + "/filler");
    ASSERT_TRUE(filler.open(QIODevice::WriteOnly));
    filler.write(QByteArray(5 << 20, 'f'));  // more than the 4 MB the scratch file system holds
    filler.close();
    store.setBool(QStringLiteral("harborstead.test_saved"), true);
    const auto said = [] {
        const std::optional<ToastMessage> toast = AppState::shared().currentToast();
        return toast && toast->title == QStringLiteral("Settings Not Saved");
    };
    ASSERT_TRUE(QTest::qWaitFor(said, 5000));
    EXPECT_TRUE(AppState::shared().currentToast()->message.contains(QStringLiteral("No space left on device")));
}
