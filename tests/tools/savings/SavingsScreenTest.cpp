// SPDX-License-Identifier: GPL-3.0-or-later
// The savings screen over a real ledger and application state: empty and filled, the shortcuts,
// the reset confirmation, the history keeping the screen's scroll position, a damaged ledger, and
// pictures of both states in both appearances under build/screens/.

#include <gtest/gtest.h>

#include "support/AppearanceSwitch.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QMessageBox>
#include <QPalette>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include "core/StatsTrackerService.h"
#include "platform/SettingsStore.h"
#include "shell/AppState.h"
#include "shell/ToolRegistry.h"
#include "support/NoticeRecorder.h"
#include "tools/savings/CategoryPanel.h"
#include "tools/savings/CleanupHistoryModel.h"
#include "tools/savings/HistoryPanel.h"
#include "tools/savings/SavingsStatsView.h"
#include "tools/savings/ShortcutButtons.h"
#include "tools/savings/StatPillar.h"
#include "tools/savings/StorageCard.h"

namespace {

class SavingsScreen : public ::testing::Test {
protected:
    // The store's file lies inside `dir`, so `dir` must stay declared before `store`: members are
    // built in declaration order, and swapping them would read the path of a directory not yet
    // constructed.
    SavingsScreen() : store(dir.path() + "/Harborstead.conf") {}

    // `ledger`: the savings ledger whose cleanups make the found caches stale (none when null).
    std::unique_ptr<AppState> makeState(StatsTrackerService* ledger = nullptr) {
        // Every test's state reads this store, registry and home, all inside the temporary
        // directory, so tests share nothing between runs.
        AppState::Environment env;
        env.settings = &store;
        env.registry = &registry;
        env.ledger = ledger;
        // Fixed figures the tests check against: 440 GB used less 40 GB of installed applications
        // gives the 400 GB "Other Files" part expected later.
        env.fetchMetrics = [] {
            SystemMetrics m = SystemMetrics::placeholder();
            m.totalDiskBytes = 500'000'000'000;
            m.usedDiskBytes = 440'000'000'000;
            m.freeDiskBytes = 60'000'000'000;
            m.installedAppsBytes = 40'000'000'000;
            m.purgeableRamBytes = 1'200'000'000;
            m.fileVaultStatus = "N/A";
            return m;
        };
        env.playSound = [](Theme::SoundName) {};
        // The home directory handed to the state is the temporary directory itself.
        env.homeDirectory = [this] { return dir.path(); };
        // One hour between metric refreshes, far longer than any wait in these tests.
        env.metricsIntervalMs = 3'600'000;
        return std::make_unique<AppState>(env);
    }

    // The view is sized and shown, and the test waits until it is exposed, so grabs, layouts and
    // scroll ranges have real geometry before any test reads them.
    std::unique_ptr<SavingsStatsView> makeView(AppState& state, StatsTrackerService& ledger) {
        auto view = std::make_unique<SavingsStatsView>(state, ledger, nullptr,
                                                       notices.soundSink());
        view->resize(1000, 700);
        view->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(view.get()));
        return view;
    }

    // Five cleanups adding up to 3.2 + 1.1 + 8.4 + 0.04 + 0.65 = 13.39 GB and 42 + 310 + 3 + 5 +
    // 12 = 372 items. Browser Privacy is recorded last and has an empty icon name.
    static void fill(StatsTrackerService& ledger) {
        ledger.recordCleanup("Developer Cleaner", 3'200'000'000, 42, "npm, pip & cargo caches", "hammer.fill");
        ledger.recordCleanup("Zeruv Iror", 1'100'000'000, 310, "System junk, logs & Trash", "wand.and.stars");
        ledger.recordCleanup("AI Space Hub", 8'400'000'000, 3, "Hugging Face hub models", "brain.head.profile");
        ledger.recordCleanup("File Shredder", 40'000'000, 5, "5 items shredded (DoD 5220.22-M)", "lock.slash.fill");
        ledger.recordCleanup("Browser Privacy", 650'000'000, 12, "Chrome and Firefox caches", "");
    }

    QTemporaryDir dir;
    platform::SettingsStore store;
    ToolRegistry registry;
    testenv::NoticeRecorder notices;
};

// Whether the picture was saved; the test asserts it.
[[nodiscard]] bool savePicture(QWidget& view, const QString& name) {
    // The folder is created first so that `save` does not fail on a missing directory in a fresh
    // build tree.
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    QTest::qWait(50);  // let posted layout requests settle after the appearance change
    return view.grab().save(folder + "/" + name + ".png");
}

TEST_F(SavingsScreen, AnEmptyLedgerInvitesAFirstCleanup) {
    auto state = makeState();
    StatsTrackerService ledger(store);
    auto view = makeView(*state, ledger);
    EXPECT_TRUE(view->categoryPanel()->showsToolCards());
    EXPECT_EQ(view->categoryPanel()->subtitle(), "Real-time cleanup tracking per functional category");
    EXPECT_EQ(view->findChildren<ProactiveToolCard*>().size(), 3);
    EXPECT_TRUE(view->historyPanel()->showsEmptyState());
    EXPECT_EQ(view->historyPanel()->countText(), "0 sessions logged");
    EXPECT_EQ(view->pillars()[0]->pillar().subtext, "Moved to the Trash or deleted \u00B7 0 cleanup runs");
    // Each iteration's switch lives only for that iteration, and processing events lets the
    // widgets repaint in the new appearance before the grab.
    for (bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        QApplication::processEvents();
        ASSERT_TRUE(savePicture(*view, QString("savings-empty-%1").arg(dark ? "dark" : "light")));
    }
}

TEST_F(SavingsScreen, RealCleanupsFillThePillarsCardsAndHistory) {
    auto state = makeState();
    StatsTrackerService ledger(store);
    auto view = makeView(*state, ledger);
    // The view exists before the cleanups are recorded, so the expectations show that it follows
    // the ledger as it changes, not only at construction.
    fill(ledger);
    EXPECT_FALSE(view->categoryPanel()->showsToolCards());
    // Cards are ordered by bytes freed, largest first: 8.4, 3.2, 1.1, 0.65 and 0.04 GB.
    EXPECT_EQ(view->categoryPanel()->cardNames(),
              (QStringList{"AI Space Hub", "Developer Cleaner", "Zeruv Iror", "Browser Privacy", "File Shredder"}));
    EXPECT_EQ(view->categoryPanel()->subtitle(), "5 categories active • 13.39 GB total cleaned");
    EXPECT_EQ(view->historyPanel()->countText(), "5 sessions logged");
    EXPECT_EQ(view->historyPanel()->model()->rowCount(), 5);
    // History lists the newest session first, and Browser Privacy was recorded last in `fill`.
    EXPECT_EQ(view->historyPanel()->model()->index(0).data().toString(), "Browser Privacy");
    // What the ledger records, and only that: no memory figure (nothing records a purge).
    ASSERT_EQ(view->pillars().size(), 2);
    EXPECT_EQ(view->pillars()[0]->pillar().label, "Storage Cleaned");
    EXPECT_EQ(view->pillars()[0]->pillar().value, "13.39 GB");
    EXPECT_EQ(view->pillars()[0]->pillar().subtext, "Moved to the Trash or deleted \u00B7 5 cleanup runs");
    EXPECT_EQ(view->pillars()[1]->pillar().value, "372");
    for (StatPillar* pillar : view->pillars()) EXPECT_FALSE(pillar->pillar().label.contains("RAM"));
    // The metrics refresh reaches the storage card.
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->storageCard()->figures().disk.totalBytes == 500'000'000'000; }, 5000));
    EXPECT_EQ(view->storageCard()->figures().fileVaultStatus, "N/A");
    // The bar's parts are what was measured: the installed applications, the rest as Other Files.
    const QList<SavingsRules::UsedPart> parts = view->storageCard()->usedParts();
    ASSERT_EQ(parts.size(), 2);
    EXPECT_EQ(parts[0].label, "Other Files");
    EXPECT_EQ(parts[0].bytes, 400'000'000'000);
    EXPECT_EQ(parts[1].label, "Applications");
    EXPECT_EQ(parts[1].bytes, 40'000'000'000);
    for (bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        QApplication::processEvents();
        ASSERT_TRUE(savePicture(*view, QString("savings-full-%1").arg(dark ? "dark" : "light")));
    }
}

// Label and byte count are joined into one string, so a single list comparison shows both in its
// failure message.
QStringList labelsOf(const QList<SavingsRules::UsedPart>& parts) {
    QStringList labels;
    for (const SavingsRules::UsedPart& part : parts) labels << part.label + " " + QString::number(part.bytes);
    return labels;
}

// The bar's caches part is the largest figure the scans reported, drawn as soon as it is reported,
// gone once the ledger records a cleanup and back when a scan reports again.
TEST_F(SavingsScreen, TheCachesPartIsWhatTheScansFoundUntilACleanup) {
    // Only this test passes the ledger to the state, so a recorded cleanup can mark the found
    // caches as stale.
    StatsTrackerService ledger(store);
    auto state = makeState(&ledger);
    auto view = makeView(*state, ledger);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->storageCard()->figures().disk.totalBytes == 500'000'000'000; }, 5000));
    const QStringList measuredOnly{"Other Files 400000000000", "Applications 40000000000"};
    EXPECT_EQ(labelsOf(view->storageCard()->usedParts()), measuredOnly) << "no scan has reported: no caches part";

    // Of the two reports, the larger one (12 GB) becomes the caches part, and Other Files shrinks
    // by it: 400 − 12 = 388 GB.
    state->reportFoundCaches("smartScan", 12'000'000'000);
    state->reportFoundCaches("developerCleaner", 9'000'000'000);
    EXPECT_EQ(view->storageCard()->figures().cachesBytes, 12'000'000'000);
    EXPECT_EQ(labelsOf(view->storageCard()->usedParts()),
              (QStringList{"Other Files 388000000000", "Applications 40000000000", "Caches & Junk 12000000000"}));

    ledger.recordCleanup("Large Files", 2'000'000'000, 1, "1 file", "");
    EXPECT_EQ(labelsOf(view->storageCard()->usedParts()), measuredOnly) << "a cleanup makes the figures stale";

    // After the cleanup only the new 7 GB report counts; the earlier 12 GB figure does not return,
    // so Other Files is 400 − 7 = 393 GB.
    state->reportFoundCaches("developerCleaner", 7'000'000'000);
    EXPECT_EQ(labelsOf(view->storageCard()->usedParts()),
              (QStringList{"Other Files 393000000000", "Applications 40000000000", "Caches & Junk 7000000000"}));
}

TEST_F(SavingsScreen, ANewCleanupKeepsTheScreensScrollPosition) {
    auto state = makeState();
    StatsTrackerService ledger(store);
    // Thirty sessions are recorded before the view exists, so the screen opens tall enough to
    // scroll.
    for (int i = 0; i < 30; ++i) ledger.recordCleanup("Developer Cleaner", 1000 + i, 1, QString("run %1").arg(i), "");
    auto view = makeView(*state, ledger);
    QScrollBar* bar = view->scrollArea()->verticalScrollBar();
    // Layout settles asynchronously; the scroll range must exceed 600 before the position can be
    // set to 600 and kept.
    ASSERT_TRUE(QTest::qWaitFor([&] { return bar->maximum() > 600; }, 5000));
    bar->setValue(600);
    QListView* list = view->historyPanel()->list();
    const QWidget* before = list;
    ledger.recordCleanup("Large Files", 5'000'000, 2, "Two old disk images", "doc.fill");
    QApplication::processEvents();
    EXPECT_EQ(bar->value(), 600);
    EXPECT_EQ(view->historyPanel()->list(), before);  // the same list, one row more, not a rebuilt one
    EXPECT_EQ(list->model()->rowCount(), 31);
    EXPECT_EQ(list->model()->index(0, 0).data().toString(), "Large Files");
    // At 46 pixels a row, the list is exactly as tall as its 31 rows, so the outer scroll area
    // scrolls the list rather than the list scrolling itself.
    EXPECT_EQ(list->height(), 31 * 46);
}

TEST_F(SavingsScreen, ShortcutsSwitchTheSectionWithoutAHistoryEntry) {
    auto state = makeState();
    StatsTrackerService ledger(store);
    state->navigateTo(NavigationSection::stats);
    // The history is taken after one navigation, so each press below is compared against a
    // non-trivial history.
    const auto history = state->navigationHistory();
    const qint64 index = state->historyIndex();
    auto view = makeView(*state, ledger);

    struct Press {
        QAbstractButton* button;
        NavigationSection expected;
    };
    QList<Press> presses = {{view->runSmartScanButton(), NavigationSection::smartScan}};
    for (QuickNavButton* b : view->findChildren<QuickNavButton*>()) presses.append({b, b->shortcut().section});
    for (ProactiveToolCard* c : view->findChildren<ProactiveToolCard*>()) presses.append({c, c->shortcut().section});
    // One Smart Scan button, plus the quick-navigation buttons and the three tool cards an empty
    // ledger shows.
    ASSERT_EQ(presses.size(), 7);
    for (const Press& press : presses) {
        // Every press starts from the stats section, and the sound list is cleared, so each press
        // must give exactly one pop and its own section.
        state->setCurrentSection(NavigationSection::stats);
        notices.sounds.clear();
        QTest::mouseClick(press.button, Qt::LeftButton);
        EXPECT_EQ(state->currentSection(), press.expected) << press.button->text().toStdString();
        EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
        EXPECT_EQ(state->navigationHistory(), history);
        EXPECT_EQ(state->historyIndex(), index);
    }
}

TEST_F(SavingsScreen, ResetAsksFirstAndOnlyConfirmingClearsTheLedger) {
    auto state = makeState();
    StatsTrackerService ledger(store);
    fill(ledger);
    auto view = makeView(*state, ledger);
    // An ASSERT inside this lambda leaves only the lambda, not the test; the checks after each
    // call still run.
    auto answer = [&](const QString& buttonText) {
        QTest::mouseClick(view->resetButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->resetAlert() && view->resetAlert()->isVisible(); }, 3000));
        QMessageBox* alert = view->resetAlert();
        EXPECT_EQ(alert->windowTitle(), "Reset All Stats?");
        EXPECT_EQ(alert->text(), "Clears lifetime savings and all cleanup history. Cannot be undone.");
        QAbstractButton* chosen = nullptr;
        for (QAbstractButton* b : alert->buttons())
            if (b->text() == buttonText) chosen = b;
        ASSERT_NE(chosen, nullptr);
        chosen->click();
        // The alert is gone once the view no longer holds it, and only then is the ledger read.
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resetAlert(); }, 3000));
    };
    answer("Cancel");
    EXPECT_EQ(ledger.recentEvents().size(), 5);

    // Enter and Escape keep everything: the destructive button is never the default.
    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
        QTest::mouseClick(view->resetButton(), Qt::LeftButton);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->resetAlert() && view->resetAlert()->isVisible(); }, 3000));
        QMessageBox* alert = view->resetAlert();
        for (QAbstractButton* b : alert->buttons()) {
            // No ampersand means no button gets a keyboard mnemonic that could confirm the reset.
            EXPECT_FALSE(b->text().contains('&')) << b->text().toStdString();
            if (alert->buttonRole(b) == QMessageBox::DestructiveRole) {
                EXPECT_NE(alert->defaultButton(), b);
                EXPECT_FALSE(static_cast<QPushButton*>(b)->autoDefault());
            }
        }
        // Return, Enter and Escape each close the alert without clearing anything, so the count
        // stays at five after every key.
        QTest::keyClick(alert, key);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !view->resetAlert(); }, 3000));
        EXPECT_EQ(ledger.totalCleanupSessions(), 5) << "reset by a key";
    }
    EXPECT_EQ(ledger.totalCleanupSessions(), 5);
    // Confirming clears the totals, the events, and the stored events key itself, and both panels
    // fall back to their empty forms.
    answer("Reset Everything");
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 0);
    EXPECT_TRUE(ledger.recentEvents().isEmpty());
    EXPECT_FALSE(store.contains(StatsTrackerService::eventsKey));
    EXPECT_TRUE(view->historyPanel()->showsEmptyState());
    EXPECT_TRUE(view->categoryPanel()->showsToolCards());
}

TEST_F(SavingsScreen, ADamagedLedgerOpensEmptyAndKeepsTheOtherSettings) {
    // Each ledger key holds a value of the wrong form: text for a number, broken JSON, and an
    // empty array.
    store.setString(StatsTrackerService::storageKey, "lots");
    store.setString(StatsTrackerService::eventsKey, "{not json");
    store.setString(StatsTrackerService::categoryKey, "[]");
    // An unrelated setting, used to check that opening a damaged ledger leaves the rest of the
    // store as it was.
    store.setStringList(AppState::ignorePathsKey, {"/home/me/Projects"});
    auto state = makeState();
    StatsTrackerService ledger(store);
    auto view = makeView(*state, ledger);
    EXPECT_EQ(ledger.totalStorageFreedBytes(), 0);
    EXPECT_TRUE(view->historyPanel()->showsEmptyState());
    EXPECT_TRUE(view->categoryPanel()->showsToolCards());
    EXPECT_EQ(state->customIgnorePaths(), QStringList{"/home/me/Projects"});
    // The next real cleanup is recorded over the damaged values.
    ledger.recordCleanup("Large Files", 2048, 1, "One video", "doc.fill");
    EXPECT_EQ(view->historyPanel()->countText(), "1 session logged");
    EXPECT_EQ(store.stringListValue(AppState::ignorePathsKey), QStringList{"/home/me/Projects"});
}

}  // namespace
