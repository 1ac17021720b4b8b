// SPDX-License-Identifier: GPL-3.0-or-later
// Walks the main window through every section in the dark and the light appearance, saves a
// picture of each under build/screens/ and checks that each section really painted.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QAction>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <algorithm>
#include <iostream>
#include <memory>
#include <QAbstractScrollArea>
#include <QDir>
#include <QScrollBar>
#include <QFile>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QSignalSpy>
#include <QTest>

#include "PaintChecks.h"
#include "TourFixture.h"
#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "onboarding/OnboardingView.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsView.h"
#include "shell/AppCommands.h"
#include "shell/hub/ToolCatalogue.h"
#include "shell/OnboardingOverlay.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "shell/ToolRegistry.h"
#include "shell/CollapsedSidebarBar.h"
#include "shell/SidebarSectionsView.h"
#include "shell/SidebarView.h"
#include "style/FittedLabel.h"
#include "style/Color.h"
#include "style/LiteralLabel.h"
#include "shell/ToastView.h"
#include "support/AppearanceSwitch.h"
#include "shell/permissions/PermissionCardView.h"
#include "support/TestEnvironment.h"
#include "tools/disklens/DiskLensViewModel.h"
#include "tools/uninstaller/AppCardList.h"
#include "tools/vitals/VitalsViewModel.h"
#include "tools/uninstaller/AppUninstallerEngine.h"
#include "tools/uninstaller/UninstallerViewModel.h"

using namespace shelltest;
using namespace tour;
using S = NavigationSection;

namespace {


TEST(ScreenTour, EverySectionPaintsInBothAppearances) {
    fillHomeWithCaches();
    TourFixture fx;
    // The size the pictures are looked at: a common laptop screen's.
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == QSize(1440, 900); }, 3000));
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    MainWindowView* view = fx.window->view();

    for (const bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        for (S section : NavigationSections::allCases()) {
            const QString name = QString("%1-%2").arg(dark ? "dark" : "light", NavigationSections::rawValue(section));
            SCOPED_TRACE(name.toStdString());
            fx.state->navigateTo(section);
            ASSERT_TRUE(waitForSectionToSettle(section));
            SectionArea* area = view->sectionArea();
            ASSERT_EQ(area->shownSection(), section);
            ASSERT_TRUE(area->currentScreen() && area->currentScreen()->isVisible());
            // The old screen's fading picture goes when the fade ends; a busy machine may take longer
            // than the fade's 0.2 s to get there.
            ASSERT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
            EXPECT_EQ(area->currentScreen()->size(), area->size());

            const QImage shot = fx.window->grab().toImage();
            ASSERT_TRUE(shot.save(folder + "/" + name + ".png"));
            ASSERT_EQ(shot.size(), QSize(1440, 900) * shot.devicePixelRatio());
            const QRect areaRect(area->mapTo(fx.window.get(), QPoint(0, 0)), area->size());
            EXPECT_GT(distinctColours(shot, areaRect), 8) << "the section painted nothing";
            // Lists fit the window's width at 1440 px too: long names elide, nothing scrolls sideways.
            EXPECT_EQ(sidewaysScrollers(*area->currentScreen()), QStringList{});
            // The content background shows around the screen.
            const QColor corner = shot.pixelColor(areaRect.topRight() + QPoint(-2, 2));
            EXPECT_TRUE(painttest::near(corner, Theme::contentBackground(dark), 12)) << corner.name().toStdString();
            // The sidebar paints its own background and the selected entry in the accent blue.
            const QRect sidebarRect(view->sidebar()->mapTo(fx.window.get(), QPoint(0, 0)), view->sidebar()->size());
            EXPECT_TRUE(painttest::contains(shot, sidebarRect, [](QColor c) { return painttest::near(c, Color::appBlue(), 6); }));
            // A filled button's title is drawn on the button's fill, never on a patch of the
            // pane's colour a container's style rule spread onto it.
            if (auto* uninstall = area->currentScreen()->findChild<QPushButton*>("uninstall"); uninstall && uninstall->isVisible()) {
                FittedLabel* title = nullptr;
                for (FittedLabel* label : uninstall->findChildren<FittedLabel*>())
                    if (label->text() == uninstall->toolTip()) title = label;
                ASSERT_TRUE(title);
                const QRect titleRect = QRect(title->mapTo(fx.window.get(), QPoint(0, 0)), title->size()) & shot.rect();
                int red = 0;
                for (int y = titleRect.top(); y <= titleRect.bottom(); ++y)
                    for (int x = titleRect.left(); x <= titleRect.right(); ++x)
                        if (painttest::near(shot.pixelColor(x, y), Color::appRed(), 40)) ++red;
                EXPECT_GT(red, titleRect.width() * titleRect.height() / 2) << "the uninstall button's title is not on its red";
            }
        }

        // Sidebar hidden, a toast up: the collapsed bar and the card at the bottom-leading corner.
        fx.state->toggleSidebar();
        fx.state->showToast("Cleanup Complete", "Freed 1.2 GB of caches and leftovers from your disk.", true);
        // Both slide in; wait for them to arrive rather than for a fixed time. The card follows the
        // section area to the window's leading edge.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->collapsedBar()->isVisible() && !view->sidebar()->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return view->toastView()->isVisible() && view->toastView()->geometry().bottom() + 1 == view->height() - 20 &&
                   view->toastView()->x() == 0;
        }, 5000));
        EXPECT_LE(view->toastView()->width(), 380);
        EXPECT_EQ(view->toastView()->x(), 0);
        EXPECT_EQ(view->toastView()->geometry().bottom() + 1, view->height() - 20);
        ASSERT_TRUE(fx.window->grab().save(folder + QString("/%1-collapsed-toast.png").arg(dark ? "dark" : "light")));
        fx.state->toggleSidebar();
        // The sidebar slides back in: wait until all of it is in view again, also on a busy machine.
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return view->sidebar()->isVisible() &&
                   view->sidebar()->visibleRegion().boundingRect().width() == view->sidebar()->width();
        }, 5000));
    }
}

// The words of the table that name Apple's system, in any text, tooltip or title shown in `root`.
QStringList macWordsShown(QWidget& root) {
    static const QRegularExpression words(
        QStringLiteral("\\bMacs?\\b|\\bmacOS\\b|Macintosh|(?<!Duplicate )(?<!Files )(?<!File )\\bFinder\\b|Spotlight|"
                       "Quick ?Look|Launch ?Agents?\\b|Launch ?Daemons?\\b|\\b[Ll]ogin [Ii]tems?\\b|App Store|"
                       "Gatekeeper|FileVault|APFS|\\bMach\\b|\u2318|\\bCmd\\b|Apple Silicon"));
    QStringList found;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(&root);
    for (QWidget* w : widgets) {
        if (!w->isVisible()) continue;
        QStringList texts{w->toolTip(), w->windowTitle()};
        if (auto* label = qobject_cast<QLabel*>(w)) texts << label->text();
        if (auto* button = qobject_cast<QAbstractButton*>(w)) texts << button->text();
        for (const QString& text : texts)
            if (words.match(text).hasMatch()) found << QString("%1: \"%2\"").arg(w->metaObject()->className(), text);
    }
    return found;
}

// A user who narrows the window after visiting the screens finds each of them fitted to it.
TEST(ScreenTour, ScreensSeenInALargeWindowFitItOnceItIsNarrowed) {
    fillHomeWithCaches();
    TourFixture fx;
    SectionArea* area = fx.window->view()->sectionArea();
    for (S section : NavigationSections::allCases()) {
        fx.state->navigateTo(section);
        ASSERT_TRUE(waitForSectionToSettle(section));
    }
    fx.window->resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == QSize(1024, 700); }, 3000));
    for (S section : NavigationSections::allCases()) {
        SCOPED_TRACE(NavigationSections::rawValue(section).toStdString());
        fx.state->navigateTo(section);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
        EXPECT_EQ(sidewaysScrollers(*area->currentScreen()), QStringList{});
        const QRect screenRect(area->currentScreen()->mapTo(fx.window.get(), QPoint(0, 0)),
                               area->currentScreen()->size());
        EXPECT_LE(screenRect.right(), fx.window->width() - 1);
    }
}

// At the smallest window the application is meant for (1024 x 700), every screen shows its texts
// whole: none cut at the right edge or by a too-narrow parent, none drawn over another, and none
// naming Apple's system. Each picture is saved under build/screens/compact-*.png.
TEST(ScreenTour, EveryScreenFitsTheSmallestWindow) {
    fillHomeWithCaches();
    TourFixture fx;
    fx.window->resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == QSize(1024, 700); }, 3000));
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    MainWindowView* view = fx.window->view();
    AppearanceSwitch appearance(true);
    for (S section : NavigationSections::allCases()) {
        const QString name = NavigationSections::rawValue(section);
        SCOPED_TRACE(name.toStdString());
        fx.state->navigateTo(section);
        ASSERT_TRUE(waitForSectionToSettle(section));
        SectionArea* area = view->sectionArea();
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
        if (section == S::uninstaller) {
            // The tour's own applications, more than fit: the list scrolls down, never sideways.
            auto* list = area->currentScreen()->findChild<AppCardListView*>();
            ASSERT_NE(list, nullptr);
            // The screen's list outlives a test: one made before this test wrote its applications is
            // asked to read them again.
            auto* uninstaller = qobject_cast<UninstallerViewModel*>(AppState::shared().viewModel(section));
            ASSERT_NE(uninstaller, nullptr);
            uninstaller->scanOrRefresh();
            ASSERT_TRUE(waitForSectionToSettle(section));
            const auto names = [&] {
                QStringList shown;
                for (int row = 0; row < list->model()->rowCount(); ++row)
                    shown << list->model()->index(row, 0).data().toString();
                return shown;
            };
            const auto listsEveryTourApplication = [&] {
                const QStringList shown = names();
                return std::all_of(kTourApplications.begin(), kTourApplications.end(),
                                   [&](const QString& app) { return shown.contains(app); });
            };
            ASSERT_TRUE(QTest::qWaitFor(listsEveryTourApplication, 15000)) << names().join(", ").toStdString();
            QApplication::processEvents();
            EXPECT_GT(list->verticalScrollBar()->maximum(), 0) << "the fixture is long enough to scroll";
        }
        const QImage shot = fx.window->grab().toImage();
        ASSERT_TRUE(shot.save(folder + "/compact-" + name + ".png"));
        ASSERT_EQ(shot.size(), fx.window->size() * shot.devicePixelRatio());

        // The sidebar is the shell's: it fits beside every screen.
        EXPECT_EQ(painttest::textProblems(*view->sidebar()), QStringList{});
        EXPECT_EQ(macWordsShown(*view->sidebar()), QStringList{});
        // A screen whose figures arrive while it is looked at (the vitals' live readings) may be read
        // between a new value and the layout pass that makes room for it: a text that never fits is
        // still cut after the wait, one caught mid-update is not.
        const auto problems = [&] {
            return painttest::textProblems(*area->currentScreen()) + macWordsShown(*area->currentScreen());
        };
        QStringList found = problems();
        if (!found.isEmpty() && QTest::qWaitFor([&] { return problems().isEmpty(); }, 3000)) found.clear();
        // Joined, so that a failure reads as the texts it found.
        EXPECT_EQ(found.join('\n').toStdString(), "");
        // Nothing hides behind a sideways scroll bar: lists and columns fit the window's width.
        EXPECT_EQ(sidewaysScrollers(*area->currentScreen()), QStringList{});
        // The screen ends at the window's edge: nothing of it lies beyond.
        const QRect screenRect(area->currentScreen()->mapTo(fx.window.get(), QPoint(0, 0)),
                               area->currentScreen()->size());
        EXPECT_LE(screenRect.right(), fx.window->width() - 1);
    }
}

// A warning that stays (its card rests until dismissed) comes and goes over every section at the
// smallest window: no button, field or list of the section moves while it shows or after it went,
// so a click aimed before the card came lands where it was aimed.
TEST(ScreenTour, AToastComingAndGoingMovesNoControlOfAnySection) {
    fillHomeWithCaches();
    TourFixture fx;
    fx.window->resize(1024, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == QSize(1024, 700); }, 3000));
    MainWindowView* view = fx.window->view();
    // Where each visible control of the section lies in the window.
    const auto controls = [&] {
        QHash<QWidget*, QRect> where;
        for (QWidget* child : view->sectionArea()->currentScreen()->findChildren<QWidget*>()) {
            if (!child->isVisible() || child->size().isEmpty()) continue;
            if (!qobject_cast<QAbstractButton*>(child) && !qobject_cast<QLineEdit*>(child) &&
                !qobject_cast<QAbstractScrollArea*>(child))
                continue;
            const QRect placed(child->mapTo(fx.window.get(), QPoint(0, 0)), child->size());
            // A control scrolled out of the window is aimed at by nobody.
            if (placed.intersects(fx.window->rect())) where.insert(child, placed);
        }
        return where;
    };
    // A layout that followed the card would move a control up or pull a bottom edge the user sees
    // up: that is what is compared. A live reading may widen a button by a pixel or add rows to a
    // list whose end lies below the window; neither moves what a click aims at.
    const auto moved = [&](const QHash<QWidget*, QRect>& before) {
        QStringList found;
        const QHash<QWidget*, QRect> now = controls();
        const int windowBottom = fx.window->height() - 1;
        for (auto it = before.begin(); it != before.end(); ++it) {
            const QRect was = it.value(), is = now.value(it.key());
            const bool bottomShown = was.bottom() <= windowBottom || is.bottom() <= windowBottom;
            if (!now.contains(it.key()) || was.top() != is.top() || (bottomShown && was.bottom() != is.bottom()))
                found << QString("%1 %2 from y %3-%4 to y %5-%6")
                             .arg(it.key()->metaObject()->className(), it.key()->objectName())
                             .arg(was.top()).arg(was.bottom()).arg(is.top()).arg(is.bottom());
        }
        return found;
    };
    for (S section : NavigationSections::allCases()) {
        const QString name = NavigationSections::rawValue(section);
        SCOPED_TRACE(name.toStdString());
        fx.state->navigateTo(section);
        ASSERT_TRUE(waitForSectionToSettle(section));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->sectionArea()->leavingScreen() == nullptr; }, 5000));
        // A section whose figures arrive on their own (the vitals' passes, whose anomalies come and go
        // with the machine's load) may move its controls itself: the looks are taken between two of
        // its passes, the next one awaited while one is in flight.
        auto* vitals = qobject_cast<VitalsViewModel*>(fx.state->viewModel(section));
        const auto published = vitals ? std::make_unique<QSignalSpy>(vitals, &VitalsViewModel::changed) : nullptr;
        const auto settled = [&] { return !vitals || !vitals->isRefreshInFlight(); };
        const auto passCame = [&] { return published && !published->isEmpty(); };
        for (int retaken = 0;;) {
            // Still: two looks a moment apart find every control where it was.
            QHash<QWidget*, QRect> before;
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    if (!settled()) return false;
                    if (published) published->clear();
                    before = controls();
                    QTest::qWait(150);
                    return moved(before).isEmpty() && !passCame();
                },
                15000));
            ASSERT_FALSE(before.isEmpty());

            fx.state->showToast(QStringLiteral("Low Free Space"),
                                QStringLiteral("Only 4.2 GB is free on System Disk, below your 20 GB threshold."), false);
            ASSERT_TRUE(QTest::qWaitFor(
                [&] {
                    const ToastView* toast = view->toastView();
                    return toast && toast->isVisible() && toast->geometry().bottom() + 1 == view->height() - 20;
                },
                3000));
            QTest::qWait(50);  // a layout that followed the card would have moved by now
            const QString whileShown = moved(before).join(", ");
            // The card covers none of the section's controls where they show (a list's rows scrolled
            // past its bottom edge show nowhere).
            const QRect card(view->toastView()->mapTo(fx.window.get(), QPoint(0, 0)), view->toastView()->size());
            for (auto it = before.begin(); it != before.end(); ++it) {
                if (qobject_cast<QAbstractScrollArea*>(it.key())) continue;
                const QRect shown = it.key()->visibleRegion().boundingRect();
                if (shown.isEmpty()) continue;
                EXPECT_FALSE(QRect(it.key()->mapTo(fx.window.get(), shown.topLeft()), shown.size()).intersects(card))
                    << it.key()->metaObject()->className() << " " << it.key()->objectName().toStdString()
                    << " under the toast: " << shown.height() << " high at y " << it.key()->mapTo(fx.window.get(), shown.topLeft()).y()
                    << ", the card from y " << card.y() << ", the section to y "
                    << view->sectionArea()->mapTo(fx.window.get(), QPoint(0, view->sectionArea()->height())).y();
            }

            fx.state->dismissToast();
            ASSERT_TRUE(QTest::qWaitFor([&] { return !view->toastView()->isVisible(); }, 3000));
            QTest::qWait(50);
            const QString afterGone = moved(before).join(", ");
            // A pass that came meanwhile may have moved what it shows: the look is taken again.
            if (passCame() && ++retaken < 5) continue;
            EXPECT_EQ(whileShown.toStdString(), "") << "while the toast shows";
            EXPECT_EQ(afterGone.toStdString(), "") << "after the toast went";
            break;
        }
    }
}

// The disk lens on a folder with a long name that holds no picture, at the smallest window and at
// 1440 x 900: the centred "No images found in …" and "No items match your search …" show whole
// (wrapped, never cut to their first line), and the inspector's path keeps the file name.
TEST(ScreenTour, StateMessagesAndPathsShowWhole) {
    const QString folderName = "Quarterly reports archive 2019";
    const QString fileName = "notes of the quarterly review meeting with the regional teams.txt";
    const QString folder = testenv::home() + "/" + folderName;
    QDir().mkpath(folder + "/Regional summaries");
    QFile notes(folder + "/" + fileName);
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("Quarterly review\nRevenue up\nCosts down\n");
    notes.close();
    fillHomeWithCaches();
    TourFixture fx;
    const QString pictures = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(pictures);
    AppearanceSwitch appearance(true);
    fx.state->navigateTo(S::explore);
    ASSERT_TRUE(waitForSectionToSettle(S::explore));
    auto* lens = qobject_cast<DiskLensViewModel*>(AppState::shared().viewModel(S::explore));
    ASSERT_NE(lens, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lens->rootNode() && !lens->isLoading() && !lens->isCheckingContents(); }, 15000));
    // The lens outlives a test: one that ran before may have read the home before this test's folder
    // was made, so the home is read again now.
    lens->analyzeDirectory(testenv::home(), /*forceRescan=*/true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return lens->rootNode() && !lens->isLoading() && !lens->isCheckingContents(); }, 15000));
    const auto childNamed = [](const DiskNode::Ptr& parent, const QString& name) -> DiskNode::Ptr {
        if (!parent) return nullptr;
        if (!parent->listed && parent->tree) parent->listFromTree(1);
        for (const auto& child : parent->children)
            if (child->name == name) return child;
        return nullptr;
    };
    const DiskNode::Ptr archive = childNamed(lens->currentNode(), folderName);
    ASSERT_NE(archive, nullptr);
    lens->zoomInto(archive);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lens->isLoading() && lens->currentNode() == archive; }, 15000));
    SectionArea* area = fx.window->view()->sectionArea();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->leavingScreen() == nullptr; }, 5000));
    const auto shownTexts = [&] {
        QStringList texts;
        for (QLabel* label : area->currentScreen()->findChildren<QLabel*>())
            if (label->isVisible()) texts << label->text();
        return texts.join(" | ");
    };
    for (const QSize size : {QSize(1024, 700), QSize(1440, 900)}) {
        const QString tag = QString("%1x%2").arg(size.width()).arg(size.height());
        SCOPED_TRACE(tag.toStdString());
        fx.window->resize(size);
        ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->size() == size; }, 3000));

        // The inspector shows the text file: its path on one line, ending in the file's name.
        lens->setFileTypeFilter(DiskFileType::all);
        lens->setSearchQuery(QString());
        lens->setSelectedNode(childNamed(archive, fileName));
        QApplication::processEvents();
        auto* path = area->currentScreen()->findChild<QLabel*>("propertyPath");
        ASSERT_NE(path, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return path->isVisible() && path->toolTip().endsWith(fileName); }, 5000));
        QApplication::processEvents();
        EXPECT_TRUE(path->text() == path->toolTip() || path->text().contains(QChar(0x2026)))
            << path->text().toStdString();
        EXPECT_TRUE(path->text().endsWith(fileName) || !path->text().contains(folderName))
            << "the file name goes last: " << path->text().toStdString();
        EXPECT_LE(path->fontMetrics().horizontalAdvance(path->text()), path->contentsRect().width() + 1);
        ASSERT_TRUE(fx.window->grab().save(pictures + "/disklens-long-path-" + tag + ".png"));

        struct State { DiskFileType filter; QString query, expected, picture; };
        for (const State& state : {State{DiskFileType::image, QString(), "No images found in '" + folderName + "'.", "no-images"},
                                   State{DiskFileType::all, "zz no quarterly figure matches this",
                                         "No items match your search 'zz no quarterly figure matches this'.", "no-match"}}) {
            SCOPED_TRACE(state.picture.toStdString());
            lens->setFileTypeFilter(state.filter);
            lens->setSearchQuery(state.query);
            ASSERT_TRUE(QTest::qWaitFor([&] { return !lens->isFilteringMedia() && shownTexts().contains(state.expected); }, 10000))
                << shownTexts().toStdString();
            QApplication::processEvents();
            ASSERT_TRUE(fx.window->grab().save(pictures + "/disklens-" + state.picture + "-" + tag + ".png"));
            EXPECT_EQ(painttest::textProblems(*area->currentScreen()).join('\n').toStdString(), "");
        }
    }
}

// The walkthrough's steps and the settings sheet's tabs at the smallest window: every text whole,
// nothing over anything else, no word naming Apple's system.
TEST(ScreenTour, WalkthroughAndSettingsFitTheSmallestWindow) {
    TourFixture fx;
    fx.window->resize(1024, 700);
    MainWindowView* view = fx.window->view();
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    AppearanceSwitch appearance(false);
    fx.permissions->reopenOnboarding();
    OnboardingOverlay* overlay = view->onboardingOverlay();
    ASSERT_NE(overlay, nullptr);
    auto* walkthrough = qobject_cast<OnboardingView*>(overlay->content());
    ASSERT_NE(walkthrough, nullptr);
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return overlay->graphicsEffect() == nullptr && walkthrough->leavingStepWidget() == nullptr &&
                   walkthrough->stepWidget()->graphicsEffect() == nullptr;
        }, 5000));
        ASSERT_TRUE(fx.window->grab().save(folder + QString("/compact-onboarding-step%1.png").arg(step)));
        EXPECT_EQ(painttest::textProblems(*walkthrough), QStringList{});
        EXPECT_EQ(macWordsShown(*walkthrough), QStringList{});
        // The step's texts lie inside the window, above the buttons.
        const QRect stepRect(walkthrough->stepWidget()->mapTo(fx.window.get(), QPoint(0, 0)),
                             walkthrough->stepWidget()->size());
        EXPECT_TRUE(QRect(QPoint(0, 0), fx.window->size()).contains(stepRect));
        walkthrough->pressPrimary();
    }
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->onboardingOverlay() == nullptr; }, 5000));

    fx.state->setShowingSettings(true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return view->settingsSheet() != nullptr; }, 5000));
    QDialog* sheet = view->settingsSheet();
    auto* settings = sheet->findChild<SettingsView*>();
    ASSERT_NE(settings, nullptr);
    // The sheet fits inside the window it belongs to.
    EXPECT_LE(sheet->width(), 1024);
    EXPECT_LE(sheet->height(), 700);
    for (SettingsTab tab : SettingsTabs::allCases()) {
        SCOPED_TRACE(SettingsTabs::title(tab).toStdString());
        settings->selectTab(tab);
        QTest::qWait(50);
        const QString name = SettingsTabs::title(tab).toLower().replace(' ', '-').remove('&');
        ASSERT_TRUE(sheet->grab().save(folder + QString("/compact-settings-%1.png").arg(name)));
        EXPECT_EQ(painttest::textProblems(*settings), QStringList{});
        EXPECT_EQ(macWordsShown(*settings), QStringList{});
        if (tab == SettingsTab::permissions) {
            // Linux has no gate for three of the four: they say so and claim nothing was granted.
            int notNeeded = 0;
            for (PermissionCardView* card : settings->findChildren<PermissionCardView*>()) {
                if (!card->isNotNeeded()) continue;
                ++notNeeded;
                EXPECT_FALSE(card->authorizeButton()->isVisible());
            }
            EXPECT_EQ(notNeeded, 3);
        }
    }
    fx.state->setShowingSettings(false);
}

TEST(ScreenTour, WalkthroughStepsAndSettingsTabsInBothAppearances) {
    TourFixture fx;
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    MainWindowView* view = fx.window->view();
    for (const bool dark : {true, false}) {
        AppearanceSwitch appearance(dark);
        const QString look = dark ? "dark" : "light";
        fx.permissions->reopenOnboarding();
        OnboardingOverlay* overlay = view->onboardingOverlay();
        ASSERT_NE(overlay, nullptr);
        auto* walkthrough = qobject_cast<OnboardingView*>(overlay->content());
        ASSERT_NE(walkthrough, nullptr);
        for (int step = 0; step < 4; ++step) {
            SCOPED_TRACE(QString("%1 step %2").arg(look).arg(step).toStdString());
            ASSERT_EQ(walkthrough->currentStep(), step);
            ASSERT_TRUE(QTest::qWaitFor([&] {
                return overlay->graphicsEffect() == nullptr && walkthrough->leavingStepWidget() == nullptr &&
                       walkthrough->stepWidget()->graphicsEffect() == nullptr;
            }, 5000));
            const QImage shot = fx.window->grab().toImage();
            ASSERT_TRUE(shot.save(folder + QString("/%1-onboarding-step%2.png").arg(look).arg(step)));
            // The walkthrough lies on the window material, not on the section beneath.
            EXPECT_FALSE(painttest::near(shot.pixelColor(view->width() - 5, view->height() - 5),
                                         Theme::contentBackground(dark), 2));
            walkthrough->pressPrimary();
        }
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->onboardingOverlay() == nullptr; }, 5000));

        fx.state->setShowingSettings(true);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->settingsSheet() != nullptr; }, 5000));
        auto* settings = view->settingsSheet()->findChild<SettingsView*>();
        ASSERT_NE(settings, nullptr);
        for (SettingsTab tab : SettingsTabs::allCases()) {
            settings->selectTab(tab);
            QTest::qWait(50);
            const QString name = SettingsTabs::title(tab).toLower().replace(' ', '-').remove('&');
            ASSERT_TRUE(view->settingsSheet()->grab().save(folder + QString("/%1-settings-%2.png").arg(look, name)));
        }
        fx.state->setShowingSettings(false);
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->settingsSheet() == nullptr; }, 5000));
    }
}

TEST(ScreenTour, MenusHaveOneActionPerKeyAndTheirTitles) {
    TourFixture fx;
    QMap<QString, QString> byKey;
    QStringList menus;
    QSet<QString> mnemonics;
    for (QAction* menuAction : fx.window->menuBar()->actions()) {
        menus << QString(menuAction->text()).remove(QLatin1Char('&'));
        // Every menu opens with Alt and a letter of its own.
        const QString mnemonic = QKeySequence::mnemonic(menuAction->text()).toString();
        EXPECT_FALSE(mnemonic.isEmpty()) << menuAction->text().toStdString();
        EXPECT_FALSE(mnemonics.contains(mnemonic)) << mnemonic.toStdString();
        mnemonics.insert(mnemonic);
    }
    EXPECT_EQ(menus, (QStringList{"Harborstead", "View", "Actions", "Navigate"}));
    QList<QAction*> all = fx.window->actions();
    for (QAction* menuAction : fx.window->menuBar()->actions()) all += menuAction->menu()->actions();
    for (QAction* a : all) {
        // An entry's "&" is a word, never a mnemonic mark shown as an underlined blank.
        EXPECT_TRUE(QKeySequence::mnemonic(a->text()).isEmpty()) << a->text().toStdString();
        for (const QKeySequence& key : a->shortcuts()) {
            const QString k = key.toString();
            EXPECT_FALSE(byKey.contains(k)) << k.toStdString() << " is taken by " << byKey[k].toStdString();
            byKey.insert(k, labelShown(a->text()));
        }
    }
    const QMap<QString, QString> expected = {
        {"Ctrl+,", "Settings..."},          {"Ctrl+A", "Select All"},
        {"Ctrl+Shift+A", "Deselect All"},   {"Ctrl+R", "Scan / Refresh"},
        {"Ctrl+Return", "Clean / Uninstall Selected"}, {"Ctrl+Alt+R", "Purge RAM Turbo"},
        {"Ctrl+Alt+M", "Run Maintenance Routine"},     {"Ctrl+1", "Zeruv Iror"},
        {"Ctrl+2", "Disk Lens"},            {"Ctrl+3", "Applications"},
        {"Ctrl+4", "System Vitals & Monitor"}, {"Ctrl+5", "Duplicate Files"},
        {"Ctrl+6", "Large Files"},          {"Ctrl+7", "Developer Cleaner"},
        {"Ctrl+8", "Browser Privacy"},      {"Ctrl+9", "AI Space Hub"},
        {"Ctrl+0", "All Tools Hub"},        {"Ctrl+Alt+1", "File Shredder"},
        {"Ctrl+Alt+2", "Savings & Intelligence"}, {"Ctrl+Alt+3", "Maintenance"},
        {"Ctrl+Alt+4", "Extensions"},       {"Ctrl+Alt+5", "Startup Speed"},
        {"Ctrl+[", "Back"},                 {"Ctrl+]", "Forward"},
        {"Ctrl+\\", "Toggle Sidebar"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(byKey.value(it.key()), it.value()) << it.key().toStdString();
}

// A screen has one name: each Navigate entry opens the screen the sidebar calls by the entry's
// text, and each hub card names the screen it opens as the sidebar does.
TEST(ScreenTour, NavigateMenuAndHubCallEachScreenByItsSidebarName) {
    TourFixture fx;
    QMenu* navigate = nullptr;
    for (QAction* menuAction : fx.window->menuBar()->actions())
        if (QString(menuAction->text()).remove(QLatin1Char('&')) == "Navigate") navigate = menuAction->menu();
    ASSERT_NE(navigate, nullptr);
    ASSERT_FALSE(navigate->actions().isEmpty());
    QStringList sidebarTitles;
    for (S section : NavigationSections::allCases()) sidebarTitles << NavigationSections::title(section);
    for (QAction* entry : navigate->actions()) {
        const QString shown = labelShown(entry->text());
        const S from = shown == NavigationSections::title(S::stats) ? S::explore : S::stats;
        fx.state->navigateTo(from);
        entry->trigger();
        EXPECT_NE(fx.state->currentSection(), from) << shown.toStdString() << " opened nothing";
        EXPECT_EQ(shown, NavigationSections::title(fx.state->currentSection()));
        EXPECT_TRUE(sidebarTitles.contains(shown)) << shown.toStdString();
    }
    for (const ToolCardItem& card : ToolCatalogue::tools())
        EXPECT_EQ(card.title, NavigationSections::title(card.section)) << card.title.toStdString();
}

// The same one name heads each screen: the sidebar's, from the one table. The disk lens is headed
// by the folder it looks at, not by a name of its own. The privacy screen was once headed
// "Browser Caches" under the sidebar's "Browser Privacy".
TEST(ScreenTour, EachScreenIsHeadedByItsSidebarName) {
    TourFixture fx;
    MainWindowView* view = fx.window->view();
    for (S section : NavigationSections::allCases()) {
        if (section == S::explore) continue;
        const QString name = NavigationSections::title(section);
        SCOPED_TRACE(name.toStdString());
        fx.state->navigateTo(section);
        ASSERT_TRUE(waitForSectionToSettle(section));
        QWidget* screen = view->sectionArea()->currentScreen();
        ASSERT_NE(screen, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] {
            for (const QLabel* label : screen->findChildren<QLabel*>())
                if (label->isVisibleTo(screen) && label->text() == name) return true;
            return false;
        }, 5000)) << "no visible header reads the sidebar's name";
    }
}

TEST(ScreenTour, KeysNavigateAndNavigateMenuAddsNoHistory) {
    TourFixture fx;
    QWidget* target = fx.window->view()->sectionArea();
    fx.window->activateWindow();
    fx.state->navigateTo(S::uninstaller);
    QTest::keyClick(target, Qt::Key_2, Qt::ControlModifier);  // Disk Lens, directly
    EXPECT_EQ(fx.state->currentSection(), S::explore);
    EXPECT_EQ(fx.state->navigationHistory(), (QList<S>{S::smartScan, S::uninstaller}));
    QTest::keyClick(target, Qt::Key_BracketLeft, Qt::ControlModifier);
    EXPECT_EQ(fx.state->currentSection(), S::smartScan);
    QTest::keyClick(target, Qt::Key_BracketRight, Qt::ControlModifier);
    EXPECT_EQ(fx.state->currentSection(), S::uninstaller);
    QTest::keyClick(target, Qt::Key_Backslash, Qt::ControlModifier);
    EXPECT_FALSE(fx.state->isSidebarVisible());
    QTest::keyClick(target, Qt::Key_Comma, Qt::ControlModifier);
    EXPECT_TRUE(fx.state->showingSettings());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fx.window->view()->settingsSheet() != nullptr; }, 5000));
    // Closing the sheet clears the flag.
    fx.window->view()->settingsSheet()->reject();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fx.state->showingSettings(); }, 5000));
}

TEST(ScreenTour, SidebarShowsTheGroupsOfThePins) {
    TourFixture fx;
    auto* sections = fx.window->view()->sidebar()->sections();
    const auto headings = [&] {
        QStringList list;
        for (const auto& e : sections->entries())
            if (e.kind == SidebarSectionsView::EntryKind::heading) list << e.heading;
        return list;
    };
    EXPECT_EQ(headings(), (QStringList{"FAVORITES", "PINNED TOOLS", "EXPLORE"}));
    fx.state->reorderPinnedSections({S::explore, S::stats});
    fx.state->navigateTo(S::duplicates);
    EXPECT_EQ(headings(), (QStringList{"FAVORITES", "ACTIVE TOOL", "EXPLORE"}));
    fx.state->navigateTo(S::allTools);
    EXPECT_EQ(headings(), (QStringList{"FAVORITES", "EXPLORE"}));
}

}  // namespace
