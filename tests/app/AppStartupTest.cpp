// SPDX-License-Identifier: GPL-3.0-or-later
// The application as AppStartup builds it, in this process: what its first picture is painted with.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenuBar>
#include <QTest>
#include <QThreadPool>

#include "app/AppStartup.h"
#include "shell/MainWindow.h"
#include "support/QtPrinters.h"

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
