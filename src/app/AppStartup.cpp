// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/AppStartup.h"

#include <QAction>
#include <QApplication>
#include <QThreadPool>
#include <QTimer>
#include <memory>
#include <utility>

#include "app/StartupStyle.h"
#include "app/ToolRegistration.h"
#include "core/RemovalJournal.h"
#include "core/StatsTrackerService.h"
#include "core/WorkerPool.h"
#include "monitoring/sampling/SystemMonitorService.h"
#include "platform/Notices.h"
#include "platform/SettingsStore.h"
#include "platform/files/TreeWalk.h"
#include "shell/AppCommands.h"
#include "shell/AppIcons.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/MenuBarExtra.h"
#include "shell/PermissionsManager.h"
#include "shell/state/StandingNotices.h"
#include "style/Typography.h"

#if __has_include("monitoring/MonitoringLinks.h")
#include "monitoring/MonitoringLinks.h"
#define HARBORSTEAD_HAS_MONITORING_LINKS 1
#endif

namespace {

// Names the application for the desktop and gives it its style; then links the
// monitoring core and registers every tool, which must come before the shared state exists.
// Returns the shared state, so the member initialisers run these steps first.
AppState& prepareApplication() {
    QApplication::setApplicationName("Harborstead");
    QApplication::setApplicationDisplayName("Harborstead");
    QApplication::setDesktopFileName(AppIcons::kDesktopId);
    QApplication::setStyle(new StartupStyle);
    // The design's system font is the application's: the menu bar and the standard dialogs write
    // in it as the screens do, and the first picture opens one family of fonts rather than two.
    QApplication::setFont(Typography::application());

#ifdef HARBORSTEAD_HAS_MONITORING_LINKS
    installMonitoringCoreLinks();
#endif
    registerAllTools();

    return AppState::shared();
}

// Qt's raster painter spreads each large fill over the global thread pool, which makes its threads
// the first time they are asked for: for the first picture that is a thread per core, started for
// one frame and dearer than the fills they share. Until that picture is on screen (or five seconds
// have passed) the pool keeps to a few; then it has its usual measure again.
constexpr int kFirstPictureThreads = 2;

// A clean the program did not live to finish left its record of what went: it joins the ledger
// in one step (one save, whatever the journal holds) once the window is on screen, and the window
// says so until the user has seen it. No clean of this start can have begun before it.
void foldCleansCutShort() {
    const InterruptedCleans found = foldRemovalJournal(RemovalJournal::defaultPath(), StatsTrackerService::shared());
    if (const auto notice = noticeOf(found)) platform::notices::say(platform::Notice{notice->title, notice->message, {}});
}

void foldCleansCutShortAfterFirstPicture(MainWindow& window) {
    auto folded = std::make_shared<bool>(false);
    const auto foldOnce = [folded] {
        if (std::exchange(*folded, true)) return;
        foldCleansCutShort();
    };
    QObject::connect(&window, &MainWindow::firstExposed, qApp, foldOnce, Qt::SingleShotConnection);
    // A window the desktop never exposes still has its ledger whole.
    QTimer::singleShot(5000, qApp, foldOnce);
}

void keepThreadPoolSmallUntilFirstPicture(MainWindow& window) {
    QThreadPool* pool = QThreadPool::globalInstance();
    const int usual = pool->maxThreadCount();
    if (usual <= kFirstPictureThreads) return;
    pool->setMaxThreadCount(kFirstPictureThreads);
    const auto restore = [usual] {
        QThreadPool* pool = QThreadPool::globalInstance();
        if (pool->maxThreadCount() == kFirstPictureThreads) pool->setMaxThreadCount(usual);
    };
    QObject::connect(&window, &MainWindow::firstExposed, qApp, restore, Qt::SingleShotConnection);
    QTimer::singleShot(5000, qApp, restore);
}

}  // namespace

AppStartup::AppStartup(const std::function<void(PermissionsManager&)>& beforeWindow)
    : m_state(prepareApplication()), m_permissions(PermissionsManager::shared()) {
    if (beforeWindow) beforeWindow(m_permissions);
    m_window = std::make_unique<MainWindow>(m_state, m_permissions);
    MainWindow& window = *m_window;
    if (!window.restoredFrame()) window.placeFirstFrame(QSize(1280, 820));
    keepThreadPoolSmallUntilFirstPicture(window);
    // What the program said before the window existed (a settings file set aside, a font
    // configuration left out) and says from now on stays in the window until dismissed.
    // Those not dismissed when it last ended are shown again.
    StandingNotices::shared().keepIn(platform::SettingsStore::shared());
    StandingNotices::shared().receiveProgramNotices();
    // The ledger is read now, as the window's figures need it; the journal joins it later.
    (void)StatsTrackerService::shared();
    foldCleansCutShortAfterFirstPicture(window);
    window.show();
    window.raise();
    window.activateWindow();
}

void AppStartup::finish() {
    // Closing stores the window's frame (a quit from the menu may leave the window open).
    if (m_window && m_window->isVisible()) m_window->close();
    platform::SettingsStore::shared().sync();
    platform::files::endEveryWalk();
}

void AppStartup::triggerQuit(QWidget& window) {
    if (auto* quit = window.findChild<QAction*>(QString::fromLatin1(AppCommands::quitActionName))) quit->trigger();
}

AppStartup::~AppStartup() {
    // Work still running on worker threads (a machine snapshot started at the first picture, and
    // the background scans it set off) finishes while the application and the libraries it uses
    // are still whole; the scans' threads would otherwise run on into the process's teardown.
    workerPool().waitForDone();
    QThreadPool::globalInstance()->waitForDone();
    SystemMonitorService::waitForSharedBackgroundScans();
}

void AppStartup::startAfterFirstPicture() {
    AppState& state = m_state;
    // Nothing that samples the machine or talks to the desktop runs before the first picture:
    // the machine snapshot starts then, and so does the menu-bar icon (asking the desktop for a
    // tray is a round trip to the display server or the session bus).
    std::unique_ptr<MenuBarExtra>& menuBarExtra = m_menuBarExtra;
    QObject::connect(m_window.get(), &MainWindow::firstExposed, qApp, [&menuBarExtra, &state] {
        // The icon's pictures are read and handed to the display server (every size of it) once the
        // window is on screen: the desktop takes the icon from the entry until then.
        QApplication::setWindowIcon(AppIcons::windowIcon());
        state.startMetricsRefresh();
        if (!menuBarExtra) menuBarExtra = std::make_unique<MenuBarExtra>();
    });
    // A window the desktop never exposes (opened on another workspace, minimised) still gets its
    // figures.
    QTimer::singleShot(5000, &state, [&state] { state.startMetricsRefresh(); });
}
