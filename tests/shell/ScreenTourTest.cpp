// Walks the main window through every section in the dark and the light appearance, saves a
// picture of each under build/screens/ and checks that each section really painted.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenuBar>
#include <QSet>
#include <QTest>

#include "PaintChecks.h"
#include "ShellFakes.h"
#include "app/ToolRegistration.h"
#include "onboarding/OnboardingView.h"
#include "settings/SettingsTab.h"
#include "settings/SettingsView.h"
#include "shell/AppCommands.h"
#include "shell/OnboardingOverlay.h"
#include "shell/MainWindow.h"
#include "shell/MainWindowView.h"
#include "shell/PermissionsManager.h"
#include "shell/SectionArea.h"
#include "shell/CollapsedSidebarBar.h"
#include "shell/SidebarSectionsView.h"
#include "shell/SidebarView.h"
#include "style/Color.h"
#include "shell/ToastView.h"
#include "support/TestEnvironment.h"

using namespace shelltest;
using S = NavigationSection;

namespace {


struct TourFixture : Fixture {
    std::unique_ptr<AppState> state;
    std::unique_ptr<PermissionsManager> permissions;
    std::unique_ptr<MainWindow> window;

    TourFixture() {
        registerAllTools();
        auto env = environment();
        env.fetchMetrics = [] {
            SystemMetrics m = SystemMetrics::placeholder();
            m.totalDiskBytes = 500'000'000'000;
            m.usedDiskBytes = 123'400'000'000;
            m.freeDiskBytes = m.totalDiskBytes - m.usedDiskBytes;
            return m;
        };
        state = std::make_unique<AppState>(env);
        permissions = std::make_unique<PermissionsManager>(grantedDesk(store.get()));
        window = std::make_unique<MainWindow>(*state, *permissions);
        window->resize(1280, 820);
        window->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        EXPECT_TRUE(QTest::qWaitFor([&] { return state->systemMetrics().totalDiskBytes == 500'000'000'000; }, 5000));
    }
};

// Fills the test home with the caches the cleaner screens look for, so their pictures show what a
// user with real caches would see.
void fillHomeWithCaches() {
    const QString home = testenv::home();
    auto cache = [&](const QString& relative, qint64 bytes) {
        const QString file = home + "/" + relative + "/blob.bin";
        QDir().mkpath(QFileInfo(file).absolutePath());
        QFile f(file);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(bytes, 'x'));
    };
    cache("Library/Developer/Xcode/DerivedData/Harbor-abcdef", 2'400'000);
    cache(".npm/_cacache", 1'800'000);
    cache(".cache/pip", 1'100'000);
    cache("Library/Caches/Homebrew", 900'000);
    cache(".ollama/models", 3'200'000);
    cache(".cache/huggingface/hub", 1'300'000);
    cache("Library/Caches/Firefox", 650'000);
    cache("Library/Application Support/Firefox/Profiles/ab12.default-release/cache2", 420'000);
}

// Waits until the section's view model (if it scans) has finished loading.
[[nodiscard]] bool waitForSectionToSettle(S section) {
    QObject* vm = AppState::shared().viewModel(section);
    if (!vm || vm->property("isLoading").isNull()) return true;  // a section that does not scan
    const bool settled = QTest::qWaitFor([&] { return !vm->property("isLoading").toBool(); }, 15000);
    QTest::qWait(100);
    return settled;
}

// How many different colours the area shows: a painted screen shows far more than one.
int distinctColours(const QImage& image, const QRect& area) {
    QSet<QRgb> colours;
    for (int y = area.top(); y <= area.bottom(); y += 3)
        for (int x = area.left(); x <= area.right(); x += 3) colours.insert(image.pixel(x, y));
    return int(colours.size());
}

TEST(ScreenTour, EverySectionPaintsInBothAppearances) {
    fillHomeWithCaches();
    TourFixture fx;
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    MainWindowView* view = fx.window->view();

    for (const bool dark : {true, false}) {
        painttest::Appearance appearance(dark);
        for (S section : NavigationSections::allCases()) {
            const QString name = QString("%1-%2").arg(dark ? "dark" : "light", NavigationSections::rawValue(section));
            SCOPED_TRACE(name.toStdString());
            fx.state->navigateTo(section);
            ASSERT_TRUE(waitForSectionToSettle(section));
            SectionArea* area = view->sectionArea();
            ASSERT_EQ(area->shownSection(), section);
            ASSERT_TRUE(area->currentScreen() && area->currentScreen()->isVisible());
            // The fade-in drops its opacity effect when it ends; a busy machine may take longer
            // than the fade's 0.2 s to get there.
            ASSERT_TRUE(QTest::qWaitFor([&] { return area->currentScreen()->graphicsEffect() == nullptr; }, 5000));
            EXPECT_EQ(area->currentScreen()->size(), area->size());

            const QImage shot = fx.window->grab().toImage();
            ASSERT_TRUE(shot.save(folder + "/" + name + ".png"));
            const QRect areaRect(area->mapTo(fx.window.get(), QPoint(0, 0)), area->size());
            EXPECT_GT(distinctColours(shot, areaRect), 8) << "the section painted nothing";
            // The content background shows around the screen.
            const QColor corner = shot.pixelColor(areaRect.topRight() + QPoint(-2, 2));
            EXPECT_TRUE(painttest::near(corner, Theme::contentBackground(dark), 12)) << corner.name().toStdString();
            // The sidebar paints its own background and the selected entry in the accent blue.
            const QRect sidebarRect(view->sidebar()->mapTo(fx.window.get(), QPoint(0, 0)), view->sidebar()->size());
            EXPECT_TRUE(painttest::contains(shot, sidebarRect, [](QColor c) { return painttest::near(c, Color::appBlue(), 6); }));
        }

        // Sidebar hidden, a toast up: the collapsed bar and the card at the bottom-leading corner.
        fx.state->toggleSidebar();
        fx.state->showToast("Cleanup Complete", "Freed 1.2 GB of caches and leftovers from your disk.", true);
        // Both slide in; wait for them to arrive rather than for a fixed time.
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->collapsedBar()->isVisible() && !view->sidebar()->isVisible(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] {
            return view->toastView()->isVisible() && view->toastView()->geometry().bottom() + 1 == view->height() - 20;
        }, 5000));
        EXPECT_LE(view->toastView()->width(), 380);
        EXPECT_EQ(view->toastView()->x(), 0);
        EXPECT_EQ(view->toastView()->geometry().bottom() + 1, view->height() - 20);
        ASSERT_TRUE(fx.window->grab().save(folder + QString("/%1-collapsed-toast.png").arg(dark ? "dark" : "light")));
        fx.state->toggleSidebar();
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->sidebar()->isVisible(); }, 5000));
    }
}

TEST(ScreenTour, WalkthroughStepsAndSettingsTabsInBothAppearances) {
    TourFixture fx;
    const QString folder = QString(HARBORSTEAD_BINARY_DIR) + "/screens";
    QDir().mkpath(folder);
    MainWindowView* view = fx.window->view();
    for (const bool dark : {true, false}) {
        painttest::Appearance appearance(dark);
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
    for (QAction* menuAction : fx.window->menuBar()->actions()) menus << menuAction->text();
    EXPECT_EQ(menus, (QStringList{"Harborstead", "View", "Actions", "Navigate"}));
    QList<QAction*> all = fx.window->actions();
    for (QAction* menuAction : fx.window->menuBar()->actions()) all += menuAction->menu()->actions();
    for (QAction* a : all) {
        for (const QKeySequence& key : a->shortcuts()) {
            const QString k = key.toString();
            EXPECT_FALSE(byKey.contains(k)) << k.toStdString() << " is taken by " << byKey[k].toStdString();
            byKey.insert(k, a->text());
        }
    }
    const QMap<QString, QString> expected = {
        {"Ctrl+,", "Settings..."},          {"Ctrl+A", "Select All"},
        {"Ctrl+Shift+A", "Deselect All"},   {"Ctrl+R", "Scan / Refresh"},
        {"Ctrl+Return", "Clean / Uninstall Selected"}, {"Ctrl+Alt+R", "Purge RAM Turbo"},
        {"Ctrl+Alt+M", "Run Maintenance Routine"},     {"Ctrl+1", "Zeruv Iror"},
        {"Ctrl+2", "Disk Explorer"},        {"Ctrl+3", "Uninstaller"},
        {"Ctrl+4", "RAM Turbo"},            {"Ctrl+5", "Duplicate Finder"},
        {"Ctrl+6", "Large Files"},          {"Ctrl+7", "Developer Cleaner"},
        {"Ctrl+8", "Browser Privacy"},      {"Ctrl+0", "All Tools Hub"},
        {"Ctrl+[", "Back"},                 {"Ctrl+]", "Forward"},
        {"Ctrl+\\", "Toggle Sidebar"},
    };
    for (auto it = expected.begin(); it != expected.end(); ++it)
        EXPECT_EQ(byKey.value(it.key()), it.value()) << it.key().toStdString();
}

TEST(ScreenTour, KeysNavigateAndNavigateMenuAddsNoHistory) {
    TourFixture fx;
    QWidget* target = fx.window->view()->sectionArea();
    fx.window->activateWindow();
    fx.state->navigateTo(S::uninstaller);
    QTest::keyClick(target, Qt::Key_2, Qt::ControlModifier);  // Disk Explorer, directly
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
