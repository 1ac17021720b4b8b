// SPDX-License-Identifier: GPL-3.0-or-later
// The settings sheet driven as a user would: its tabs edit the application state, the next clean
// honours the edits (through the real safety guard), and "Empty Trash Now" empties the Trash.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QSemaphore>
#include <QTest>
#include <QTimer>
#include <QUuid>
#include <atomic>

#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "core/WorkerPool.h"
#include "core/TrashEngine.h"
#include "monitoring/sampling/TrashScan.h"
#include "toolkit/IrreversibleQuestions.h"
#include "toolkit/TrashQuestion.h"
#include "core/StatsTrackerService.h"
#include "platform/Locations.h"
#include "platform/SettingsStore.h"
#include "settings/IgnorePathDialog.h"
#include "settings/SettingsView.h"
#include "settings/TrashEmptier.h"
#include "support/GateAnswers.h"
#include "support/TestConsent.h"
#include "shell/PermissionsManager.h"
#include "shell/ShellFakes.h"
#include "shell/permissions/PermissionCardView.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "support/NoticeRecorder.h"
#include "support/TestEnvironment.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"

using namespace shelltest;
using S = NavigationSection;

namespace {

struct Sheet {
    Fixture fx;
    std::atomic<int> fetches{0};
    std::unique_ptr<AppState> state;
    std::unique_ptr<PermissionsManager> permissions;

    Sheet() {
        auto env = fx.environment();
        env.homeDirectory = [] { return testenv::home(); };
        env.fetchMetrics = [this] {
            ++fetches;
            SystemMetrics m = SystemMetrics::placeholder();
            m.freeDiskBytes = 29'900'000'000;
            return m;
        };
        state = std::make_unique<AppState>(env);
        permissions = std::make_unique<PermissionsManager>(grantedDesk(fx.store.get()));
    }

    std::unique_ptr<SettingsView> open(SettingsTab tab = SettingsTab::general) {
        auto view = std::make_unique<SettingsView>(*state, *permissions);
        view->show();
        if (tab != SettingsTab::general) view->selectTab(tab);
        return view;
    }
};

template <class W = QAbstractButton>
W* named(QWidget& root, const QString& name) {
    return root.findChild<W*>(name);
}

QStringList labelsOf(QWidget* root) {
    QStringList texts;
    for (auto* l : root->findChildren<QLabel*>()) texts << l->text();
    return texts;
}

TEST(SettingsSheet, OpensOnGeneralEveryTimeAndDoneClosesIt) {
    Sheet s;
    s.state->setShowingSettings(true);
    auto view = s.open();
    EXPECT_EQ(view->selectedTab(), SettingsTab::general);
    EXPECT_EQ(view->findChildren<QAbstractButton*>("tabRow").size(), 6);
    view->selectTab(SettingsTab::sidebar);
    EXPECT_EQ(view->selectedTab(), SettingsTab::sidebar);
    EXPECT_TRUE(labelsOf(view->content()).contains("Sidebar & Favorites"));
    named(*view, "doneButton")->click();
    EXPECT_FALSE(s.state->showingSettings());
    EXPECT_EQ(s.open()->selectedTab(), SettingsTab::general);
}

TEST(SettingsSheet, ItsControlsPlayTheirSoundsThroughTheSoundItWasGiven) {
    Sheet s;
    testenv::NoticeRecorder notices;
    SettingsView view(*s.state, *s.permissions, notices.soundSink());
    view.show();
    const QList<Theme::SoundName> none;
    EXPECT_EQ(notices.sounds, none);
    view.selectTab(SettingsTab::cleaning);
    EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
    named(*view.content(), "permanentChoice")->click();
    EXPECT_EQ(notices.sounds.size(), 2);
    view.selectTab(SettingsTab::sidebar);
    notices.clear();
    const auto cells = view.content()->findChildren<QAbstractButton*>("toolCell");
    ASSERT_FALSE(cells.isEmpty());
    cells.first()->click();
    EXPECT_EQ(notices.sounds, QList<Theme::SoundName>{Theme::SoundName::pop});
}

TEST(SettingsSheet, GeneralTabFollowsTheThresholdAndTheFreeSpace) {
    Sheet s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.state->systemMetrics().freeDiskBytes == 29'900'000'000; }, 5000));
    auto view = s.open();
    auto line = [&] { return named<QLabel>(*view->content(), "freeSpaceLine"); };
    ASSERT_NE(line(), nullptr);
    EXPECT_EQ(line()->text(), "Current Free Disk: 29.9 GB");
    EXPECT_EQ(line()->palette().color(QPalette::WindowText), Color::appRed());  // below the default 30 GB
    s.state->setLowDiskWarningThresholdGB(15);
    ASSERT_TRUE(QTest::qWaitFor([&] { return line() && line()->palette().color(QPalette::WindowText) == Color::appGreen(); }, 2000));
    EXPECT_EQ(s.fx.store->integerValue(AppState::lowDiskKey), 15);
}

TEST(SettingsSheet, DeletionModeChosenHereIsStoredAndUsedByTheNextClean) {
    Sheet s;
    auto view = s.open(SettingsTab::cleaning);
    ASSERT_TRUE(named(*view->content(), "trashChoice")->isChecked());
    named(*view->content(), "permanentChoice")->click();
    EXPECT_EQ(s.state->defaultDeletionMode(), DeletionMode::permanentDelete);
    EXPECT_EQ(s.fx.store->stringValue(AppState::deletionModeKey), DeletionModes::rawValue(DeletionMode::permanentDelete));
    ASSERT_TRUE(QTest::qWaitFor([&] {
        auto* card = named(*view->content(), "permanentChoice");
        return card && card->isChecked();
    }, 2000));
}

TEST(SettingsSheet, IgnoreListEditsAreHonouredByTheGuardAtOnce) {
    Sheet s;
    const QString home = testenv::home();
    const QString folder = home + "/Library/Caches/harbor-tool";
    const QString file = folder + "/blob.bin";
    QDir().mkpath(folder);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
    f.close();
    // A link elsewhere in the home that leads into the same folder.
    const QString link = home + "/harbor-link";
    QFile::remove(link);
    ASSERT_TRUE(QFile::link(folder, link));
    SafetyGuard guard(home, s.fx.store.get());
    ASSERT_TRUE(guard.isSafeToDelete(file, false));

    auto view = s.open(SettingsTab::cleaning);
    // Typed with a tilde and a trailing slash; stored as the guard compares it.
    view->context().choosePathToIgnore = [](QWidget*) { return QStringLiteral("~/Library/Caches/harbor-tool/"); };
    named(*view->content(), "addIgnorePath")->click();
    EXPECT_EQ(s.state->customIgnorePaths(), QStringList{folder});
    ASSERT_TRUE(s.state->currentToast().has_value());
    EXPECT_EQ(s.state->currentToast()->title, "Added to Ignore List");
    EXPECT_FALSE(guard.isSafeToDelete(file, false));
    EXPECT_FALSE(guard.isSafeToDelete(link + "/blob.bin", false));  // reached through the link

    // The same path again changes nothing and says nothing.
    s.state->showToast("Other", "", true);
    view->context().choosePathToIgnore = [folder](QWidget*) { return folder; };
    named(*view->content(), "addIgnorePath")->click();
    EXPECT_EQ(s.state->customIgnorePaths().size(), 1);
    EXPECT_EQ(s.state->currentToast()->title, "Other");

    ASSERT_TRUE(QTest::qWaitFor([&] { return named(*view->content(), "removeIgnorePath") != nullptr; }, 2000));
    named(*view->content(), "removeIgnorePath")->click();
    EXPECT_TRUE(s.state->customIgnorePaths().isEmpty());
    EXPECT_EQ(s.state->currentToast()->title, "Removed from Ignore List");
    EXPECT_TRUE(guard.isSafeToDelete(file, false));
    QFile::remove(link);
}

// An ignored path whose name carries a right-to-left override or a line break is shown as it is,
// in the toast and in its row.
TEST(SettingsSheet, AnIgnoredPathIsShownAsItIs) {
    Sheet s;
    const QString path = testenv::home() + QString::fromUtf8("/big\u202Eosi.exe\nnext");
    const QString shown = testenv::home() + "/big\\u202Eosi.exe\\u000Anext";
    auto view = s.open(SettingsTab::cleaning);
    view->context().choosePathToIgnore = [path](QWidget*) { return path; };
    named(*view->content(), "addIgnorePath")->click();
    ASSERT_TRUE(s.state->currentToast().has_value());
    EXPECT_EQ(s.state->currentToast()->message, shown);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->content()->findChild<QWidget*>("ignoreRow") != nullptr; }, 2000));
    QStringList texts;
    for (const QLabel* label : view->content()->findChild<QWidget*>("ignoreRow")->findChildren<QLabel*>()) texts << label->text();
    EXPECT_TRUE(texts.contains(shown)) << texts.join('|').toStdString();
    named(*view->content(), "removeIgnorePath")->click();
    EXPECT_EQ(s.state->currentToast()->message, shown);
}

// "Add Path..." picks folders as well as files: accepting with a folder chosen answers that folder
// (Qt's own file dialog would open it instead), a file is answered as before, and the chooser
// starts in the home folder with hidden entries shown.
TEST(IgnorePathDialog, ChoosesAFolderOrAFileAndStartsAtHome) {
    const QString home = testenv::home();
    const QString folder = home + "/Projects/keep-me";
    const QString file = home + "/Projects/notes.txt";
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    {
        IgnorePathDialog dialog;
        EXPECT_EQ(QDir(dialog.directory()).canonicalPath(), QDir(home).canonicalPath());
        EXPECT_TRUE(dialog.filter().testFlag(QDir::Hidden));
    }
    for (const QString& chosen : {folder, file}) {
        SCOPED_TRACE(chosen.toStdString());
        IgnorePathDialog dialog;
        dialog.setDirectory(home + "/Projects");
        dialog.open();
        dialog.selectFile(chosen);
        dialog.accept();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(QFileInfo(dialog.chosenPath()).canonicalFilePath(), QFileInfo(chosen).canonicalFilePath());
    }
    // Nothing picked: the folder shown is the answer.
    IgnorePathDialog nothingPicked;
    nothingPicked.setDirectory(home + "/Projects");
    nothingPicked.open();
    nothingPicked.accept();
    EXPECT_EQ(nothingPicked.result(), QDialog::Accepted);
    EXPECT_EQ(QFileInfo(nothingPicked.chosenPath()).canonicalFilePath(), QFileInfo(home + "/Projects").canonicalFilePath());
}

// A new user types a folder's path in "Add Path...", presses Return (the folder opens) and then
// "Ignore Path" with nothing picked: that folder is the answer, with no second pick in the list.
TEST(IgnorePathDialog, IgnorePathAnswersTheFolderATypedPathOpened) {
    const QString home = testenv::home();
    const QString folder = home + "/Projects/client-site";
    ASSERT_TRUE(QDir().mkpath(folder + "/assets"));
    QFile inside(folder + "/index.html");
    ASSERT_TRUE(inside.open(QIODevice::WriteOnly));
    inside.close();
    IgnorePathDialog dialog;
    dialog.open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* buttons = dialog.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(name, nullptr);
    ASSERT_NE(buttons, nullptr);
    QAbstractButton* accept = nullptr;
    for (QAbstractButton* button : buttons->buttons())
        if (buttons->buttonRole(button) == QDialogButtonBox::AcceptRole) accept = button;
    ASSERT_NE(accept, nullptr);
    dialog.activateWindow();
    name->setFocus();
    QTest::keyClicks(name, "~/Projects/client-site/");
    QTest::keyClick(name, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.directory().absolutePath() == folder; }, 3000))
        << dialog.directory().absolutePath().toStdString() << ", the field holding " << name->text().toStdString();
    EXPECT_TRUE(dialog.isVisible()) << "Return opens the folder typed; it answers nothing";
    ASSERT_TRUE(QTest::qWaitFor([&] { return accept->isEnabled(); }, 2000)) << "\"Ignore Path\" stays disabled";
    ASSERT_TRUE(QTest::qWaitFor([&] { return accept->text() == "Ignore Path"; }, 2000)) << accept->text().toStdString();
    QTest::mouseClick(accept, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !dialog.isVisible(); }, 2000)) << "\"Ignore Path\" did nothing";
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.chosenPath(), folder);
}

TEST(SettingsSheet, FavoritesReorderAndPin) {
    Sheet s;
    auto view = s.open(SettingsTab::sidebar);
    const QList<S> before = s.state->pinnedSections();
    ASSERT_GE(before.size(), 4);
    EXPECT_EQ(view->content()->findChildren<QWidget*>("topFourRow").size(), 4);
    EXPECT_EQ(view->content()->findChildren<QAbstractButton*>("moveUp").size(), 3);
    EXPECT_EQ(view->content()->findChildren<QAbstractButton*>("moveDown").size(), 3);
    named(*view->content(), "moveDown")->click();  // the first move-down belongs to #1
    const QList<S> after = s.state->pinnedSections();
    EXPECT_EQ(after[0], before[1]);
    EXPECT_EQ(after[1], before[0]);
    const QStringList stored = *s.fx.store->stringListValue(AppState::pinnedStorageKey);
    EXPECT_EQ(stored[0], NavigationSections::rawValue(before[1]));

    ASSERT_TRUE(QTest::qWaitFor([&] { return view->content()->findChildren<QAbstractButton*>("toolCell").size() == 14; }, 2000));
    QAbstractButton* stats = nullptr;
    for (auto* cell : view->content()->findChildren<QAbstractButton*>("toolCell"))
        if (cell->property("section").toString() == "stats") stats = cell;
    ASSERT_NE(stats, nullptr);
    const bool pinned = s.state->isSectionPinned(S::stats);
    stats->click();
    EXPECT_EQ(s.state->isSectionPinned(S::stats), !pinned);
}

TEST(SettingsSheet, PermissionsTabShowsFourCardsAndReopensTheIntro) {
    Sheet s;
    s.state->setShowingSettings(true);
    auto view = s.open(SettingsTab::permissions);
    EXPECT_EQ(view->content()->findChildren<PermissionCardView*>().size(), 4);
    named(*view->content(), "reopenIntro")->click();
    EXPECT_FALSE(s.state->showingSettings());
    EXPECT_TRUE(s.permissions->showingOnboarding());
    EXPECT_EQ(s.fx.store->boolValue(PermissionsManager::hasCompletedOnboardingKey), true);  // unchanged
}

// A permission's answer is said above "Reopen Intro", and stays said while the sheet builds its tab
// again (every fresh machine sample does): the button never moves under a click aimed at it.
TEST(SettingsSheet, ReopenIntroStaysInPlaceWhenTheTabIsBuiltAgainUnderAnAnswer) {
    Sheet s;
    PermissionDesk desk;
    PermissionsManager::Environment env = desk.environment();
    env.hasSettingsPanes = false;  // a desktop with nothing to grant: the card's answer says so
    desk.store.setBool(PermissionsManager::hasCompletedOnboardingKey, true);
    s.permissions = std::make_unique<PermissionsManager>(env);
    // The first sample is in: the tab is built again only when the test asks for a fresh one.
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.fetches >= 1 && !s.state->isMetricsRefreshInFlight(); }, 5000));
    QTest::qWait(50);
    s.state->setShowingSettings(true);
    auto view = s.open(SettingsTab::permissions);
    view->resize(720, 540);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    PermissionCardView* card = nullptr;
    for (auto* c : view->content()->findChildren<PermissionCardView*>())
        if (c->type() == AppPermissionType::accessibility) card = c;
    ASSERT_NE(card, nullptr);
    ASSERT_TRUE(card->authorizeButton()->isVisibleTo(card));
    card->authorizeButton()->click();
    auto* answer = view->content()->findChild<QLabel*>("permissionAnswer");
    ASSERT_NE(answer, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return answer->isVisible(); }, 3000));
    const QString said = answer->text();
    QTest::qWait(100);  // laid out with the answer
    const QPoint aimed = named(*view->content(), "reopenIntro")->mapTo(view.get(), QPoint(20, 8));

    // A fresh machine sample builds the tab again.
    QWidget* before = view->content();
    s.state->refreshMetrics();
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->content() != before; }, 5000));
    QTest::qWait(100);  // laid out
    answer = view->content()->findChild<QLabel*>("permissionAnswer");
    ASSERT_NE(answer, nullptr);
    EXPECT_TRUE(answer->isVisible()) << "the answer went with the build";
    EXPECT_EQ(answer->text(), said);
    QAbstractButton* reopen = named(*view->content(), "reopenIntro");
    EXPECT_EQ(reopen->mapTo(view.get(), QPoint(20, 8)), aimed);

    // The click aimed at it before the build reaches it.
    ASSERT_FALSE(s.permissions->showingOnboarding());
    QWidget* under = view->childAt(aimed);
    ASSERT_NE(under, nullptr);
    QTest::mouseClick(under, Qt::LeftButton, {}, under->mapFrom(view.get(), aimed));
    EXPECT_TRUE(s.permissions->showingOnboarding());
    EXPECT_FALSE(s.state->showingSettings());
}

// The products have no address the project owns: their cards show no button and a click on
// them opens nothing.
TEST(SettingsSheet, MoreFromCardsLinkNowhere) {
    Sheet s;
    auto view = s.open(SettingsTab::more);
    QStringList opened;
    view->context().openAddress = [&](const QString& address) { opened << address; };
    const auto cards = view->content()->findChildren<QWidget*>("productCard");
    ASSERT_EQ(cards.size(), 2);
    for (QWidget* card : cards) {
        EXPECT_TRUE(card->findChildren<QAbstractButton*>().isEmpty());
        QTest::mouseClick(card, Qt::LeftButton, {}, card->rect().center());
    }
    EXPECT_TRUE(opened.isEmpty());
    for (QLabel* label : view->content()->findChildren<QLabel*>())
        EXPECT_FALSE(label->text().contains("http")) << label->text().toStdString();
}

TEST(TrashEmptying, AsksFirstRunsOnceAtATimeAndReportsWhatWasFreed) {
    Sheet s;
    QSemaphore release;
    std::atomic<int> runs{0};
    auto* emptier = new TrashEmptier(*s.state, [&](const platform::Consent& yes) {
        EXPECT_TRUE(yes.covers(platform::IrreversibleAct::emptyTrash));
        ++runs;
        release.acquire();
        // Three of the four entries were moved there by this program, 1 MB of it counted then.
        EmptiedTrash emptied{1'500'000, 4, 0};
        emptied.countedBeforeCount = 3;
        emptied.countedBeforeBytes = 1'000'000;
        return emptied;
    }, s.state.get());
    StatsTrackerService& ledger = StatsTrackerService::shared();
    const qint64 storageBefore = ledger.totalStorageFreedBytes();
    const qint64 itemsBefore = ledger.totalItemsCleaned();
    auto view = s.open();
    named(*view->content(), "emptyTrashButton")->click();
    // The Trash is measured first; then the question opens.
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    QMessageBox* question = openIrreversibleQuestion();  // asked, nothing run yet
    EXPECT_FALSE(emptier->isRunning());
    EXPECT_TRUE(question->text().contains("cannot be undone")) << question->text().toStdString();
    EXPECT_EQ(question->defaultButton()->text(), "Cancel");  // the safe answer is the default
    ASSERT_TRUE(declineIrreversibleQuestion());
    EXPECT_FALSE(emptier->isRunning());  // declined: nothing happens
    EXPECT_EQ(runs.load(), 0);

    const int fetchesBefore = s.fetches.load();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !s.state->isMetricsRefreshInFlight(); }, 5000));
    named(*view->content(), "emptyTrashButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    ASSERT_TRUE(answerIrreversibleQuestion());
    EXPECT_TRUE(emptier->isRunning());
    EXPECT_FALSE(named(*view->content(), "emptyTrashButton")->isEnabled());
    release.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptier->isRunning(); }, 5000));
    EXPECT_EQ(runs.load(), 1);
    ASSERT_TRUE(s.state->currentToast().has_value());
    EXPECT_EQ(s.state->currentToast()->title, "Trash Emptied");
    EXPECT_EQ(s.state->currentToast()->message, "Freed 1.5 MB from Trash.");
    // The ledger takes only what it had not counted when it went in.
    EXPECT_EQ(ledger.totalStorageFreedBytes() - storageBefore, 500'000);
    EXPECT_EQ(ledger.totalItemsCleaned() - itemsBefore, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return s.fetches.load() > fetchesBefore; }, 5000));  // fresh figures
}

TEST(TrashEmptying, TheEngineEmptiesTheTrashWithItsRecords) {
    Sheet s;
    const QString trash = platform::userTrashDirectory();
    QDir().mkpath(trash + "/files/old-folder");
    QDir().mkpath(trash + "/info");
    for (const QString& path : {trash + "/files/old.txt", trash + "/files/old-folder/inner.txt",
                                trash + "/info/old.txt.trashinfo", trash + "/info/old-folder.trashinfo"}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    TrashEmptier& emptier = TrashEmptier::of(*s.state);
    EXPECT_EQ(&emptier, &TrashEmptier::of(*s.state));  // one per state
    ASSERT_TRUE(emptier.start(yesToEmptyTrash()));
    EXPECT_FALSE(emptier.start(yesToEmptyTrash()));  // one run at a time
    ASSERT_TRUE(QTest::qWaitFor([&] { return !emptier.isRunning(); }, 10000));
    EXPECT_TRUE(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_TRUE(QDir(trash + "/info").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(s.state->currentToast()->title, "Trash Emptied");
}

// "Empty Trash Now" whose result never reaches the ledger (the program ended first: a kill -9, a
// quit that did not wait) leaves what went in the removal journal, and the next start's ledger
// holds it, once.
TEST(TrashEmptying, AnEmptyingWhoseResultNeverArrivesIsInTheNextStartsLedger) {
    Sheet s;
    const QString journal = RemovalJournal::defaultPath();
    ASSERT_TRUE(QDir().mkpath(QFileInfo(journal).path()));
    testenv::ScratchDir scratch;
    // What earlier tests of this process left in the journal is no part of this one.
    {
        platform::SettingsStore elsewhere(scratch / "earlier.conf");
        StatsTrackerService earlier(elsewhere);
        foldRemovalJournal(journal, earlier, std::nullopt);
    }
    const QString home = scratch.makeDir("home/me");
    const QString trash = home + "/.local/share/Trash";
    for (int i = 0; i < 1500; ++i) scratch.writeFile(QString("home/me/.local/share/Trash/files/photos/p%1").arg(i), 1);
    scratch.writeFile("home/me/.local/share/Trash/info/photos.trashinfo", 1);
    scratch.writeFile("home/me/.local/share/Trash/files/old.iso", 30'000);
    scratch.writeFile("home/me/.local/share/Trash/info/old.iso.trashinfo", 1);
    const qint64 held = testenv::referenceAllocatedBytes(trash + "/files") - testenv::allocatedBytes(trash + "/files");
    platform::SettingsStore settings(scratch / "settings.conf");
    SafetyGuard guard(home, &settings);
    TrashEngine engine(guard, trash);
    StatsTrackerService& shared = StatsTrackerService::shared();
    const qint64 sharedBefore = shared.totalStorageFreedBytes();

    auto* emptier = new TrashEmptier(
        *s.state, [&engine](const platform::Consent& yes) { return engine.emptyTrashBin(yes); }, s.state.get());
    ASSERT_TRUE(emptier->start(yesToEmptyTrash()));
    // The program ends before the result is back on the main thread: the emptying still runs to
    // its end, and nothing records it.
    delete emptier;
    workerPool().waitForDone();
    QCoreApplication::processEvents();
    ASSERT_TRUE(QDir(trash + "/files").entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden).isEmpty());
    EXPECT_EQ(shared.totalStorageFreedBytes(), sharedBefore);

    platform::SettingsStore store(scratch / "Harborstead.conf");
    StatsTrackerService next(store);
    const InterruptedCleans found = foldRemovalJournal(journal, next, std::nullopt);
    EXPECT_EQ(found.cleans, 1);
    EXPECT_EQ(next.totalStorageFreedBytes(), held);
    EXPECT_EQ(next.totalItemsCleaned(), 2);
    EXPECT_FALSE(QFile::exists(journal));
    EXPECT_TRUE(foldRemovalJournal(journal, next, std::nullopt).isEmpty());
    EXPECT_EQ(next.totalStorageFreedBytes(), held);
}

// The question about emptying the Trash states what is there when it is asked: right after a
// Trash-mode clean, the sample of the machine's figures (taken before it) knows nothing of what
// went there; the question measures the Trash, and says so on its button while it does.
TEST(TrashEmptying, TheQuestionStatesWhatTheTrashHoldsWhenItIsAsked) {
    Sheet s;
    const QString home = testenv::home();
    const QString folder = home + "/.cache/question-" + QUuid::createUuid().toString(QUuid::WithoutBraces);
    QList<ScannedItem> items;
    for (const QString& name : {QStringLiteral("a.bin"), QStringLiteral("b.bin")}) {
        ASSERT_TRUE(QDir().mkpath(folder));
        QFile f(folder + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3'000'000, 'x'));
        f.close();
        items << ScannedItem(folder + "/" + name, 3'000'000, false, std::nullopt, ScanCategoryID::systemJunk,
                             SafetyLevel::safe, true);
    }
    SafetyGuard guard(home);
    TrashEngine engine(guard);
    ASSERT_EQ(engine.cleanItems(items, DeletionMode::moveToTrash, false, false).deletedCount, 2);
    const TrashScan::TrashTotals there = TrashQuestion::measureNow();
    ASSERT_GE(there.count, 2);
    ASSERT_EQ(s.state->systemMetrics().trashItemsCount, 0);  // the sample before the clean

    auto view = s.open();
    named(*view->content(), "emptyTrashButton")->click();
    ASSERT_TRUE(QTest::qWaitFor([] { return openIrreversibleQuestion() != nullptr; }, 5000));
    // The gate keeps a figure and its unit together with a no-break space.
    const QString asked = openIrreversibleQuestion()->text().replace(QChar(0x00A0), u' ');
    EXPECT_EQ(asked.toStdString(), IrreversibleQuestions::emptyTrash(there).text.toStdString());
    EXPECT_TRUE(asked.contains(QString("The %1 items in the Trash").arg(there.count))) << asked.toStdString();
    // The largest entries are named, each with its size.
    ASSERT_FALSE(there.largest.isEmpty());
    EXPECT_TRUE(asked.contains("\n\n\u2022 \u2068" + there.largest[0].name + "\u2069 (" +
                               Formatters::formatBytes(there.largest[0].bytes) + ")"))
        << asked.toStdString();
    ASSERT_TRUE(declineIrreversibleQuestion());
    // The sheet may have been laid out again meanwhile: its button, found again, rests no more.
    QAbstractButton* after = named(*view->content(), "emptyTrashButton");
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->isEnabled());
    EXPECT_EQ(after->text(), "Empty Trash Now");
}

}  // namespace
