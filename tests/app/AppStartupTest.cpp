// SPDX-License-Identifier: GPL-3.0-or-later
// The application as AppStartup builds it, in this process: what its first picture is painted with,
// and where what the settings store says about its file is said.

#include <gtest/gtest.h>

#include <QApplication>
#include <algorithm>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QSet>
#include <QMenuBar>
#include <QTest>
#include <QThreadPool>

#include "app/AppStartup.h"
#include "monitoring/history/MetricsHistoryService.h"
#include "shell/MainWindowView.h"
#include "shell/PermissionsManager.h"
#include "shell/OnboardingOverlay.h"
#include "shell/state/StandingNotices.h"
#include "support/HostileFiles.h"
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
    const auto notice = []() -> std::optional<platform::Notice> {
        for (const platform::Notice& n : StandingNotices::shared().notices())
            if (n.title == QStringLiteral("Settings Not Saved")) return n;
        return std::nullopt;
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return notice().has_value(); }, 5000));
    EXPECT_TRUE(notice()->message.contains(QStringLiteral("No space left on device")));
}

namespace {

// The label on top of the window at its centre whose text holds `text`, if the user can read it
// there: shown, inside the window, not covered by anything.
QLabel* readableLabel(QWidget& window, const QString& text) {
    for (QLabel* label : window.findChildren<QLabel*>()) {
        if (!label->isVisible() || !label->text().contains(text)) continue;
        const QRect inWindow(label->mapTo(&window, QPoint(0, 0)), label->size());
        if (!window.rect().contains(inWindow)) continue;
        QWidget* top = window.childAt(inWindow.center());
        if (top == label || (top && label->isAncestorOf(top))) return label;
    }
    return nullptr;
}

}  // namespace

namespace {

// With its settings file a FIFO and its history's file a folder, the program starts on the
// walkthrough; what it set aside and turned off is still there to read once the walkthrough is
// done, however long the user took over it, in the window of 1024 x 700 and on its picture.
void startsWithWhatWasSetAsideOrTurnedOff() {
    const QString settings = platform::SettingsStore::defaultFilePath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(settings).path()));
    // The test home is the process's: a test before this one may have left its own files here.
    QFile::remove(settings);
    ASSERT_TRUE(testenv::makeFifo(settings));
    const std::optional<QString> history = MetricsHistoryService::defaultDatabasePath();
    ASSERT_TRUE(history);
    QFile::remove(*history);
    ASSERT_TRUE(QDir().mkpath(*history));

    AppStartup startup;
    MainWindow& window = startup.window();
    window.resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The history is opened with its first reading (the vitals' sampling asks for it the same way).
    MetricsHistoryService::shared().fetchHistory(HistoryTimeRange::hours12, 10, &window,
                                                 [](const QList<MetricDataPoint>&) {});
    ASSERT_NE(window.view()->onboardingOverlay(), nullptr);
    const QString setAside = QStringLiteral("Harborstead.conf") + QChar(0x2069) + QStringLiteral(" was");
    const QString historyOff = QStringLiteral("could not be opened at");
    // However long the user reads the walkthrough, the notices wait among the standing ones, not
    // as a toast that would end meanwhile.
    for (const QString& text : {setAside, historyOff}) {
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                const QList<platform::Notice>& standing = StandingNotices::shared().notices();
                return std::any_of(standing.begin(), standing.end(),
                                   [&](const platform::Notice& n) { return n.message.contains(text); });
            },
            5000))
            << text.toStdString();
        const std::optional<ToastMessage> toast = startup.state().currentToast();
        EXPECT_FALSE(toast && toast->message.contains(text)) << text.toStdString();
    }
    EXPECT_EQ(readableLabel(window, setAside), nullptr) << "shown on top of the walkthrough";
    startup.permissions().completeOnboarding();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window.findChild<OnboardingOverlay*>(); }, 5000));

    for (const QString& text : {setAside, historyOff}) {
        SCOPED_TRACE(text.toStdString());
        QLabel* label = nullptr;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (label = readableLabel(window, text)) != nullptr; }, 5000));
        // On the window's picture the label's place holds its text, not a plain fill.
        const QImage picture = window.grab().toImage();
        const QRect place(label->mapTo(&window, QPoint(0, 0)), label->size());
        QSet<QRgb> colours;
        for (int y = place.top(); y <= place.bottom(); ++y)
            for (int x = place.left(); x <= place.right(); ++x)
                colours.insert(picture.pixel(x * picture.width() / window.width(), y * picture.height() / window.height()));
        EXPECT_GT(colours.size(), 2);
    }
}

}  // namespace

// The program starts once a process and its settings store is the process's own: this start gets
// a process of its own, so no store an earlier test opened has read the file before it changed.
TEST(AppStartup, WhatWasSetAsideOrTurnedOffIsSeenAfterTheWalkthrough) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            startsWithWhatWasSetAsideOrTurnedOff();
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), "");
}
