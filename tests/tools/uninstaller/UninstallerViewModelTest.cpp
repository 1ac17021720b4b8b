// SPDX-License-Identifier: GPL-3.0-or-later
// The view model over fake engine answers: load, filter and search, selection, the batch and the
// single uninstall with their toasts, sounds and savings records.

#include <gtest/gtest.h>

#include <QTest>
#include <atomic>

#include "support/NoticeRecorder.h"
#include "support/Records.h"
#include "support/TestConsent.h"
#include "tools/uninstaller/UninstallerViewModel.h"
#include "support/SentenceNames.h"

namespace {

// Tests the uninstaller view model against fake engine and service callbacks that a Harness builds
// from its own fields and that log every call into a shared Recorded. Each test sets the harness
// fields, calls make() to build the view model, calls load(), then drives selection or uninstalls
// and waits with waitForUninstall() before checking the recorded uninstalls, orphan removals,
// savings records, toasts and sounds. The fakes capture the harness by pointer, so a field changed
// after make() still shapes the next answer. The expected toast texts and record tuples are the
// contract being pinned down.
ScannedItem leftover(const QString& path, qint64 size) {
    return testenv::scanned(path, size, ScanCategoryID::appLeftovers, /*selected=*/true);
}

// The id is built from the name, so "Vim" gives "/apps/Vim.desktop", the string the tests pass to
// toggleAppSelection. The identifier "org.example.Vim" is what the search "EXAMPLE.vim" matches.
InstalledAppInfo makeApp(const QString& name, qint64 size, bool store = false, bool unused = false) {
    InstalledAppInfo app;
    app.id = "/apps/" + name + ".desktop";
    app.name = name;
    app.bundleIdentifier = "org.example." + name;
    app.appSize = size;
    app.isAppStoreApp = store;
    app.isUnusedOver6Months = unused;
    return app;
}

// Holds what the fakes and the service sinks saw, shared through a shared_ptr copied into the
// callbacks. loads is atomic so the count stays well defined even if scanApps runs off the test
// thread.
struct Recorded : testenv::NoticeRecorder {
    // Each tuple is the category, freed bytes, item count and note passed to recordCleanup; its
    // fifth argument is dropped.
    QList<std::tuple<QString, qint64, int, QString>> records;
    QStringList uninstalled;
    QStringList forced;
    QList<QStringList> orphanRemovals;
    std::atomic<int> loads = 0;
};

// Fields set before make() shape the fake engine. Because the callbacks capture this and read the
// fields at call time, a test can also change failing, keeps or apps between runs and have it take
// effect.
struct Harness {
    std::shared_ptr<Recorded> rec = std::make_shared<Recorded>();
    QList<InstalledAppInfo> apps;
    QList<ScannedItem> orphans;
    QSet<QString> failing;
    QSet<QString> running;  // applications that do not quit when asked politely
    QHash<QString, QStringList> keeps;  // ticked leftovers an application's removal keeps, with why
    QHash<QString, QString> notes;      // what an application's removal says beside its outcome
    // When it is n ≥ 0, only the first n orphans passed in count as removed and the rest come back
    // refused.
    int orphansTheEngineRemoves = -1;  // all
    DeletionMode mode = DeletionMode::moveToTrash;
    std::unique_ptr<UninstallerViewModel> vm;

    // Default data: four apps in a fixed order, with Vim carrying two ticked leftovers of 100 and
    // 50 bytes. Vim's cleanable size is therefore 3000 + 150 = 3150. Obsidian is the only app
    // flagged unused, and there is a single 400,000-byte orphan.
    Harness() {
        InstalledAppInfo vim = makeApp("Vim", 3000, true);
        vim.leftovers = {leftover("/h/.config/vim", 100), leftover("/h/.cache/vim", 50)};
        apps = {makeApp("Notes", 5000, true), vim, makeApp("Obsidian", 1000, false, true), makeApp("Tool", 200)};
        orphans = {ScannedItem("/h/.config/com.gone.App", 400'000, true, std::nullopt, ScanCategoryID::appLeftovers,
                               SafetyLevel::caution, false)};
    }

    // Builds the view model from fresh callbacks; it must run after the fields the test wants and
    // before load().
    void make() {
        UninstallerViewModel::Dependencies deps;
        auto r = rec;
        // Counts every scan, so a test can tell whether an action started a reload.
        deps.scanApps = [this, r] {
            ++r->loads;
            return apps;
        };
        deps.scanOrphans = [this](const QList<InstalledAppInfo>&) { return orphans; };
        // The name is logged before any outcome, so failed and still-running apps also appear in
        // uninstalled. failing is checked before running. A success frees appSize plus the size of
        // the app's selected leftovers.
        deps.uninstall = [this, r](const InstalledAppInfo& app, DeletionMode, const platform::Consent&) {
            r->uninstalled << app.name;
            if (failing.contains(app.name)) return UninstallResult{false, 0, "locked"};
            if (running.contains(app.name)) {
                UninstallResult stillRunning{false, 0, app.name + " did not quit; nothing was removed."};
                stillRunning.stillRunning = true;
                return stillRunning;
            }
            UninstallResult done{true, app.appSize + app.selectedLeftoversSize(), {}};
            done.note = notes.value(app.name);
            // A keep replaces any note with "Kept …", listing what stayed.
            if (keeps.contains(app.name)) {
                done.keptLeftovers = keeps.value(app.name);
                done.note = "Kept " + keeps.value(app.name).join(", ") + ".";
            }
            return done;
        };
        // The forced path always succeeds and frees the same bytes as a normal success; it takes a
        // second consent beside the uninstall one.
        deps.forceUninstall = [this, r](const InstalledAppInfo& app, DeletionMode, const platform::Consent&,
                                        const platform::Consent&) {
            r->forced << app.name;
            return UninstallResult{true, app.appSize + app.selectedLeftoversSize(), {}};
        };
        deps.removeOrphans = [this, r](const QList<ScannedItem>& items, DeletionMode mode) {
            QStringList paths;
            CleanResult result;
            result.mode = mode;
            // Example: with orphansTheEngineRemoves = 0 and one orphan, removing is 0, so
            // freedBytes and deletedCount stay 0 and the orphan's path lands in refusedItems.
            const int removing = orphansTheEngineRemoves < 0 ? int(items.size()) : orphansTheEngineRemoves;
            for (int i = 0; i < items.size(); ++i) {
                paths << items[i].path;
                if (i < removing) {
                    result.freedBytes += items[i].size;
                    ++result.deletedCount;
                } else {
                    result.refusedItems << items[i].path;
                }
            }
            // Every path handed over is logged, whether it was removed or refused.
            r->orphanRemovals << paths;
            return result;
        };
        // The mode is read on each call, so the per-case mode reaches the toast wording.
        deps.services.deletionMode = [this] { return mode; };
        deps.services.showToast = r->toastSink();
        deps.services.recordCleanup = [r](const QString& c, qint64 b, int i, const QString& n, const QString&) {
            r->records << std::make_tuple(c, b, i, n);
        };
        deps.services.playSound = r->soundSink();
        vm = std::make_unique<UninstallerViewModel>(deps);
    }

    // Both answer whether the view model got there; the test asserts it.
    [[nodiscard]] bool load() {
        vm->loadApps();
        // Returns false if loading has not finished within 5000 ms.
        return QTest::qWaitFor([&] { return !vm->isLoading(); }, 5000);
    }
    [[nodiscard]] bool waitForUninstall() {
        // Both flags are checked because a finished uninstall starts a reload. Waiting for the
        // reload too lets tests see the cleared selection.
        return QTest::qWaitFor([&] { return !vm->isUninstalling() && !vm->isLoading(); }, 5000);
    }
};

// Collects names in list order, so comparisons also check the ordering.
QStringList names(const QList<InstalledAppInfo>& apps) {
    QStringList result;
    for (const auto& app : apps) result << app.name;
    return result;
}

TEST(UninstallerViewModel, StartsEmptyOnTheActivityTabAndLoadPublishesBothLists) {
    Harness h;
    h.make();
    EXPECT_EQ(h.vm->activeInspectorTab(), AppInspectorTab::activity);
    EXPECT_FALSE(h.vm->isAllAppsSelected());
    EXPECT_EQ(h.rec->loads, 0);
    ASSERT_TRUE(h.load());
    // Apps come out in the order the scan returned them, and the first one becomes the selection.
    EXPECT_EQ(names(h.vm->apps()), (QStringList{"Notes", "Vim", "Obsidian", "Tool"}));
    EXPECT_EQ(h.vm->orphanedResiduals().size(), 1);
    ASSERT_TRUE(h.vm->selectedApp());
    EXPECT_EQ(h.vm->selectedApp()->name, "Notes");
    EXPECT_TRUE(h.vm->lastScannedDate());
    // Only the load's pop sound has played at this point.
    EXPECT_EQ(h.rec->sounds, (QList<Theme::SoundName>{Theme::SoundName::pop}));

    // The fake reads these fields at call time, so the next load sees empty lists and must drop
    // the old selection.
    h.apps.clear();
    h.orphans.clear();
    ASSERT_TRUE(h.load());
    EXPECT_FALSE(h.vm->selectedApp());
    EXPECT_EQ(h.vm->selectedAppsCount(), 0);
    EXPECT_FALSE(h.vm->isAllAppsSelected());
}

TEST(UninstallerViewModel, FilterSearchAndSelectionCountWhatIsShownButTotalsCoverEverythingTicked) {
    Harness h;
    h.make();
    ASSERT_TRUE(h.load());
    h.vm->setSearchQuery("EXAMPLE.vim");  // matched by identifier, any letter case
    EXPECT_EQ(names(h.vm->filteredApps()), (QStringList{"Vim"}));
    h.vm->setSearchQuery("");
    h.vm->setAppFilter(AppFilterCategory::unused);
    // Under the unused filter only Obsidian is listed, so select-all ticks just Obsidian.
    h.vm->selectAllApps(true);
    EXPECT_TRUE(h.vm->isAllAppsSelected());
    h.vm->setAppFilter(AppFilterCategory::all);
    // With all four apps listed and only one ticked, the view no longer counts as all selected.
    EXPECT_FALSE(h.vm->isAllAppsSelected());
    EXPECT_EQ(h.vm->selectedAppsCount(), 1);
    h.vm->toggleAppSelection("/apps/Vim.desktop");
    // An unknown id changes nothing.
    h.vm->toggleAppSelection("/nope");
    h.vm->setAppFilter(AppFilterCategory::thirdParty);
    EXPECT_EQ(h.vm->selectedAppsCount(), 1);                       // Vim is hidden by the chip
    // Obsidian's 1000 bytes plus Vim's 3000 + 100 + 50.
    EXPECT_EQ(h.vm->totalSelectedCleanableBytes(), 1000 + 3150);  // but still counted
    // An unticked leftover stays on disk and out of the total, in the list and in the inspector.
    h.vm->setSelectedApp(h.vm->apps()[1]);
    h.vm->toggleLeftoverSelection("/apps/Vim.desktop", "/h/.cache/vim");
    // Unticking the 50-byte cache leaves Vim at 3000 + 100 = 3100.
    EXPECT_EQ(h.vm->totalSelectedCleanableBytes(), 1000 + 3100);
    EXPECT_FALSE(h.vm->selectedApp()->leftovers[1].isSelected);
    h.vm->selectAllOrphans(true);
    // Ticking the orphan adds its 400,000 bytes to the same total.
    EXPECT_EQ(h.vm->totalSelectedCleanableBytes(), 1000 + 3100 + 400'000);
}

TEST(UninstallerViewModel, NothingSelectedDoesNothing) {
    Harness h;
    h.make();
    ASSERT_TRUE(h.load());
    // Snapshot of the scan count, to show that the empty batch did not reload.
    const int loads = h.rec->loads;
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_FALSE(h.vm->isUninstalling());
    EXPECT_EQ(h.rec->loads, loads);
    EXPECT_TRUE(h.rec->toasts.isEmpty());
}

TEST(UninstallerViewModel, BatchRemovesTickedAppsThenOrphansAndRecordsOnlyWhatWent) {
    Harness h;
    // With one orphan ticked, the fake refuses it, so freed bytes for the orphan step stay 0.
    h.orphansTheEngineRemoves = 0;  // the guard keeps the orphan
    h.make();
    ASSERT_TRUE(h.load());
    h.vm->toggleAppSelection("/apps/Vim.desktop");
    h.vm->toggleAppSelection("/apps/Tool.desktop");
    h.vm->selectAllOrphans(true);
    QStringList namesSeen;
    // Logs each non-empty name shown while the batch runs, to check the order of its steps.
    QObject::connect(h.vm.get(), &UninstallerViewModel::uninstallingAppNameChanged, [&] {
        if (h.vm->uninstallingAppName()) namesSeen << *h.vm->uninstallingAppName();
    });
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    EXPECT_TRUE(h.vm->isUninstalling());
    // Notes never shows up in uninstalled below, which confirms this refusal.
    h.vm->uninstallSingleApp(h.vm->apps()[0], yesTo(platform::IrreversibleAct::uninstall));  // refused while the batch runs
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_EQ(h.rec->uninstalled, (QStringList{"Vim", "Tool"}));
    // The orphan step announces itself as "Leftover files" after the apps.
    EXPECT_EQ(namesSeen, (QStringList{"Vim", "Tool", "Leftover files"}));
    EXPECT_EQ(h.rec->orphanRemovals, (QList<QStringList>{{"/h/.config/com.gone.App"}}));
    ASSERT_EQ(h.rec->records.size(), 1);
    // 3150 for Vim plus 200 for Tool gives 3350 over 2 apps. The refused orphan adds nothing, so
    // there is one record and not a second one for the orphans.
    EXPECT_EQ(h.rec->records[0], std::make_tuple(QString("App Uninstaller"), qint64(3150 + 200), 2,
                                                 QString("Batch uninstalled 2 apps & residues")));
    ASSERT_EQ(h.rec->toasts.size(), 1);
    EXPECT_EQ(h.rec->toasts[0].title, "Uninstall Complete");
    EXPECT_FALSE(h.rec->toasts[0].success);  // the kept orphan is reported
    EXPECT_EQ(h.rec->sounds.last(), Theme::SoundName::error);
    EXPECT_FALSE(h.vm->uninstallingAppName());
    EXPECT_EQ(h.vm->selectedAppsCount(), 0);  // the reload clears the selection
}

TEST(UninstallerViewModel, BatchWhereEveryAppFailsRecordsNothing) {
    Harness h;
    // Both ticked apps fail, so nothing is freed and the failures are listed in selection order.
    h.failing = {"Vim", "Tool"};
    h.make();
    ASSERT_TRUE(h.load());
    h.vm->toggleAppSelection("/apps/Vim.desktop");
    h.vm->toggleAppSelection("/apps/Tool.desktop");
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_TRUE(h.rec->records.isEmpty());
    ASSERT_EQ(h.rec->toasts.size(), 1);
    EXPECT_EQ(h.rec->toasts[0], (testenv::Toast{"Partial Uninstall", "Freed Zero KB. Failed on: Vim, Tool.", false}));
    EXPECT_EQ(h.rec->sounds.last(), Theme::SoundName::error);
}

TEST(UninstallerViewModel, SingleUninstallReportsAndRecordsItsOutcome) {
    Harness h;
    h.make();
    ASSERT_TRUE(h.load());
    // apps()[1] is Vim, 3150 bytes with its two leftovers.
    h.vm->uninstallSingleApp(h.vm->apps()[1], yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    ASSERT_EQ(h.rec->records.size(), 1);
    EXPECT_EQ(h.rec->records[0], std::make_tuple(QString("App Uninstaller"), qint64(3150), 1,
                                                 QString("Uninstalled Vim & support files")));
    EXPECT_EQ(h.rec->toasts.last(),
              (testenv::Toast{"App Uninstalled", "Uninstalled and moved to Trash: " + testenv::named("Vim") + " (3 KB).", true}));
    EXPECT_EQ(h.rec->sounds.last(), Theme::SoundName::hero);
    ASSERT_TRUE(h.vm->selectedApp());
    // The reload after the uninstall selects the first listed app again; the fake still returns
    // Vim because apps is unchanged.
    EXPECT_EQ(h.vm->selectedApp()->name, "Notes");

    // Set after make(), and still honoured because the fake reads the field on each call.
    h.failing = {"Tool"};
    h.vm->uninstallSingleApp(h.vm->apps()[3], yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    // The failure leaves the record count at 1.
    EXPECT_EQ(h.rec->records.size(), 1);
    EXPECT_EQ(h.rec->toasts.last(), (testenv::Toast{"Uninstall Failed", "locked", false}));
}

// The toast at the end says where each kind that went went, from the plans that removed them: a
// package through its own tool, never to the Trash whatever the mode; files and ticked leftovers
// by the mode; and nothing of the Trash for a kind the removal did not hold.
TEST(UninstallerViewModel, TheToastSaysWhereEachKindWentFromItsPlan) {
    // Every case runs on a fresh harness whose kinds are set per app name before make().
    const DeletionMode trash = DeletionMode::moveToTrash, gone = DeletionMode::permanentDelete;
    const QString onePackage =
        "The package was uninstalled by its own tool: what it installed was deleted, not moved to the Trash.";
    const QString packages =
        "The packages were uninstalled by their own tools: what they installed was deleted, not moved to the Trash.";
    const struct Case {
        const char* what;
        QStringList apps;  // one: a single uninstall; more: a batch
        DeletionMode mode;
        QString message;
    } cases[] = {
        {"a package with ticked leftovers", {"Vim"}, trash,
         "Uninstalled: " + testenv::named("Vim") + " (3 KB). Ticked leftovers were moved to the Trash. " + onePackage},
        {"a package with ticked leftovers, for good", {"Vim"}, gone,
         "Uninstalled: " + testenv::named("Vim") + " (3 KB). Ticked leftovers were deleted permanently. " + onePackage},
        {"a Flatpak alone", {"Notes"}, trash, "Uninstalled: " + testenv::named("Notes") + " (5 KB). " + onePackage},
        {"an AppImage", {"Tool"}, trash, "Uninstalled and moved to Trash: " + testenv::named("Tool") + " (200 bytes)."},
        {"an AppImage, for good", {"Tool"}, gone, "Permanently uninstalled: " + testenv::named("Tool") + " (200 bytes)."},
        {"packages and an AppImage", {"Notes", "Vim", "Tool"}, trash,
         "Uninstalled 3 items \u2014 freed 8 KB. Files and ticked leftovers were moved to the Trash. " + packages},
        {"packages alone, for good", {"Notes", "Obsidian"}, gone, "Uninstalled 2 items \u2014 freed 6 KB. " + packages},
        {"an AppImage in a batch", {"Tool"}, trash, "Moved to Trash 1 item \u2014 freed 200 bytes."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Harness h;
        h.mode = c.mode;
        // Vim becomes a Debian package, Tool an AppImage, and Notes and Obsidian Flatpaks. Each
        // package name is the lowercased app name.
        for (InstalledAppInfo& app : h.apps) {
            app.kind = app.name == "Vim"      ? InstallKind::debianPackage
                       : app.name == "Tool"   ? InstallKind::appImage
                                              : InstallKind::flatpak;
            app.packageName = app.name.toLower();
        }
        h.make();
        ASSERT_TRUE(h.load());
        // Unticks the orphan so that only the apps' outcomes reach the toast.
        h.vm->selectAllOrphans(false);
        // One app runs as a batch only when the case text says so, which is what sets the last
        // case apart from the single AppImage case.
        const bool batch = c.apps.size() > 1 || QString(c.what).contains("batch");
        if (batch) {
            for (const QString& name : c.apps) h.vm->toggleAppSelection("/apps/" + name + ".desktop");
            h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
        } else {
            for (const InstalledAppInfo& app : h.vm->apps())
                if (app.name == c.apps[0]) h.vm->uninstallSingleApp(app, yesTo(platform::IrreversibleAct::uninstall));
        }
        ASSERT_TRUE(h.waitForUninstall());
        // Checks both which apps were sent and their order.
        ASSERT_EQ(h.rec->uninstalled, c.apps);
        ASSERT_FALSE(h.rec->toasts.isEmpty());
        EXPECT_EQ(h.rec->toasts.last().message, c.message);
    }
}

// What the removal says beside its outcome follows the outcome's own sentence, each with its stop.
TEST(UninstallerViewModel, TheRemovalsNoteIsASentenceOfItsOwn) {
    Harness h;
    h.notes.insert("Vim", "Only the launcher was removed; the program it started (/opt/vim/vim) stays installed.");
    // This note has no full stop, so the batch toast must add one.
    h.notes.insert("Tool", "Only the launcher was removed");
    h.make();
    ASSERT_TRUE(h.load());
    h.vm->uninstallSingleApp(h.vm->apps()[1], yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_EQ(h.rec->toasts.last().message,
              "Uninstalled and moved to Trash: " + testenv::named("Vim") + " (3 KB). Only the launcher was removed; the program it started "
              "(/opt/vim/vim) stays installed.");

    h.vm->toggleAppSelection("/apps/Tool.desktop");
    h.vm->toggleAppSelection("/apps/Notes.desktop");
    // Tool's 200 plus Notes' 5000 makes the 5 KB in the message. Notes has no note, so only Tool's
    // note follows, prefixed by its name.
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_EQ(h.rec->toasts.last().message,
              "Moved to Trash 2 items \u2014 freed 5 KB. Tool: Only the launcher was removed.");
}

// A ticked leftover the removal kept is named with its reason, and the outcome is no full success,
// alone or in a batch.
TEST(UninstallerViewModel, WhatTheRemovalKeptIsNamedAndNoFullSuccess) {
    Harness h;
    // The kept entry turns Vim's success into a partial outcome that names the entry.
    h.keeps.insert("Vim", {"~/.config/vim (the safety rules keep it or something it holds)"});
    h.make();
    ASSERT_TRUE(h.load());
    h.vm->uninstallSingleApp(h.vm->apps()[1], yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_FALSE(h.rec->toasts.last().success);
    EXPECT_TRUE(h.rec->toasts.last().message.contains("~/.config/vim (the safety rules keep it"))
        << h.rec->toasts.last().message.toStdString();

    h.vm->toggleAppSelection("/apps/Notes.desktop");
    // Inserted after the view model was built and still used by this batch.
    h.keeps.insert("Notes", {"~/.config/notes (it could not be removed)"});
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_FALSE(h.rec->toasts.last().success);
    EXPECT_TRUE(h.rec->toasts.last().message.contains("1 leftover could not be removed."))
        << h.rec->toasts.last().message.toStdString();
}

TEST(UninstallerViewModel, AnAppThatDidNotQuitIsForcedOnlyAfterTheUserAgrees) {
    Harness h;
    h.running = {"Vim"};
    h.make();
    ASSERT_TRUE(h.load());
    QStringList asked;
    QObject::connect(h.vm.get(), &UninstallerViewModel::forceQuitRequested, [&](const QString& name) { asked << name; });
    // A copy is taken so the same app can be passed again after reloads.
    const InstalledAppInfo vim = h.vm->apps()[1];
    ASSERT_EQ(vim.name, "Vim");

    // Declined: nothing forced, nothing removed, the toast says so.
    h.vm->uninstallSingleApp(vim, yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.vm->isAwaitingForceQuitAnswer(); }, 5000));
    EXPECT_EQ(asked, QStringList{"Vim"});
    EXPECT_TRUE(h.rec->forced.isEmpty());
    // No consent means decline: the app is not forced and the outcome is the did-not-quit failure.
    h.vm->answerForceQuit(std::nullopt);
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_TRUE(h.rec->forced.isEmpty());
    EXPECT_TRUE(h.rec->records.isEmpty());
    ASSERT_EQ(h.rec->toasts.size(), 1);
    EXPECT_EQ(h.rec->toasts[0].title, "Uninstall Failed");
    EXPECT_TRUE(h.rec->toasts[0].message.contains("did not quit"));

    // Agreed: forced once, then removed and recorded.
    h.vm->uninstallSingleApp(vim, yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.vm->isAwaitingForceQuitAnswer(); }, 5000));
    // Agreeing passes a signal-process consent, and the app goes through forceUninstall exactly
    // once.
    h.vm->answerForceQuit(yesTo(platform::IrreversibleAct::signalProcess));
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_EQ(h.rec->forced, QStringList{"Vim"});
    ASSERT_EQ(h.rec->records.size(), 1);
    EXPECT_EQ(h.rec->toasts.last().title, "App Uninstalled");

    // In a batch the question pauses the batch; the other applications go on after the answer.
    h.rec->forced.clear();
    // Vim is still at index 1 and still in running, so the batch meets the same question.
    h.vm->toggleAppSelection(h.vm->apps()[1].id);
    h.vm->toggleAppSelection(h.vm->apps()[3].id);
    h.vm->uninstallSelected(yesTo(platform::IrreversibleAct::uninstall));
    ASSERT_TRUE(QTest::qWaitFor([&] { return h.vm->isAwaitingForceQuitAnswer(); }, 5000));
    // Declining leaves Vim failed while Tool is removed, which makes the outcome a Partial
    // Uninstall.
    h.vm->answerForceQuit(std::nullopt);
    ASSERT_TRUE(h.waitForUninstall());
    EXPECT_TRUE(h.rec->forced.isEmpty());
    EXPECT_EQ(h.rec->toasts.last().title, "Partial Uninstall");
    EXPECT_TRUE(h.rec->toasts.last().message.contains("Vim"));
}

// The Actions menu's commands, as the shell sends them to the tool on screen: select-all flips the
// listed applications, deselect-all also clears the orphans, and the key only ever asks first.
TEST(UninstallerViewModel, ShellCommandsSelectScanAndAskBeforeUninstalling) {
    Harness h;
    h.make();
    // Drives the view model only through its ToolViewModel base, the way the shell does.
    ToolViewModel& tool = *h.vm;
    int confirmations = 0;
    QObject::connect(h.vm.get(), &ToolViewModel::confirmationRequested, [&] { ++confirmations; });

    tool.scanOrRefresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !h.vm->isLoading(); }, 5000));
    EXPECT_EQ(h.rec->loads, 1);
    EXPECT_EQ(h.vm->apps().size(), 4);

    // With nothing ticked, the primary action does not request a confirmation.
    tool.primaryAction(DeletionMode::moveToTrash);  // nothing selected: nothing to ask
    EXPECT_EQ(confirmations, 0);

    tool.selectAll();
    EXPECT_TRUE(h.vm->isAllAppsSelected());
    EXPECT_EQ(h.vm->selectedAppsCount(), 4);
    // A second select-all, with everything already ticked, clears the selection.
    tool.selectAll();  // everything listed was selected: the command clears it
    EXPECT_EQ(h.vm->selectedAppsCount(), 0);

    tool.selectAll();
    h.vm->selectAllOrphans(true);
    // The primary action only requests confirmation; it starts no uninstall by itself.
    tool.primaryAction(DeletionMode::permanentDelete);
    EXPECT_EQ(confirmations, 1);
    EXPECT_FALSE(h.vm->isUninstalling());
    EXPECT_TRUE(h.rec->uninstalled.isEmpty());  // never an uninstall without the screen's confirmation

    tool.deselectAll();
    EXPECT_EQ(h.vm->selectedAppsCount(), 0);
    // The orphan's bytes are gone from the total too, so deselect-all cleared the orphans as well.
    EXPECT_EQ(h.vm->totalSelectedCleanableBytes(), 0);  // the orphans went out of the selection too
    tool.primaryAction(DeletionMode::moveToTrash);
    // After deselect-all there is nothing to confirm, so the count stays at 1.
    EXPECT_EQ(confirmations, 1);
}

}  // namespace
