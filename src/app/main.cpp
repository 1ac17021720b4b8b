// Entry point of the Harborstead desktop application: registers the tools, creates the shared
// state and the permissions manager (in that order), opens the main window and, once its first
// picture is on screen, starts the machine snapshot and the menu-bar icon where the desktop has a
// tray.

#include <QApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>
#include <memory>

#include "app/StartupStyle.h"
#include "app/ToolRegistration.h"
#include "platform/FontConfiguration.h"
#include "shell/AppIcons.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/MenuBarExtra.h"
#include "shell/NavigationSection.h"
#include "shell/PermissionsManager.h"

#if __has_include("monitoring/MonitoringLinks.h")
#include "monitoring/MonitoringLinks.h"
#define HARBORSTEAD_HAS_MONITORING_LINKS 1
#endif

int main(int argc, char** argv) {
    // The font configuration is read meanwhile the platform starts; the window waits for it.
    platform::FontConfigurationPreload fontConfiguration;
    QApplication app(argc, argv);
    QApplication::setApplicationName("Harborstead");
    QApplication::setApplicationDisplayName("Harborstead");
    QApplication::setDesktopFileName("harborstead");
    QApplication::setStyle(new StartupStyle);

    if (const auto icon = AppIcons::firstLoadable(
            AppIcons::applicationIconCandidates(QApplication::applicationDirPath(), QDir::currentPath())))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*icon)));

#ifdef HARBORSTEAD_HAS_MONITORING_LINKS
    installMonitoringCoreLinks();
#endif
    registerAllTools();

    AppState& state = AppState::shared();
    PermissionsManager& permissions = PermissionsManager::shared();
    fontConfiguration.wait();
    MainWindow window(state, permissions);
    if (!window.restoredFrame()) window.resize(1280, 820);
    window.show();
    window.raise();
    window.activateWindow();

    // For the start-up benchmark: HARBORSTEAD_REPORT_FIRST_EXPOSE=1 prints one line on the main
    // window's first expose and quits; HARBORSTEAD_VISIT_ALL_SCREENS=1 then opens every section once,
    // prints a line and stays until it is ended, so its resident memory can be read. Connected
    // first, so the line marks the expose and not the work started after it.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_REPORT_FIRST_EXPOSE") || qEnvironmentVariableIsSet("HARBORSTEAD_VISIT_ALL_SCREENS")) {
        QObject::connect(&window, &MainWindow::firstExposed, &app, [&state] {
            std::fputs("harborstead: first expose\n", stdout);
            std::fflush(stdout);
            if (!qEnvironmentVariableIsSet("HARBORSTEAD_VISIT_ALL_SCREENS")) {
                QApplication::exit(0);
                return;
            }
            // One section per step; each step lets the screen appear and start what it starts.
            auto* timer = new QTimer(&state);
            timer->setInterval(400);
            QObject::connect(timer, &QTimer::timeout, &state, [timer, &state, next = qsizetype(0)]() mutable {
                const auto& sections = NavigationSections::allCases();
                if (next < sections.size()) {
                    state.navigateTo(sections[next++]);
                    return;
                }
                timer->stop();
                std::printf("harborstead: visited %lld screens\n", static_cast<long long>(sections.size()));
                std::fflush(stdout);
            });
            timer->start();
        });
    }

    // Nothing that samples the machine or talks to the desktop runs before the first picture:
    // the machine snapshot starts then, and so does the menu-bar icon (asking the desktop for a
    // tray is a round trip to the display server or the session bus).
    std::unique_ptr<MenuBarExtra> menuBarExtra;
    QObject::connect(&window, &MainWindow::firstExposed, &app, [&menuBarExtra, &state] {
        state.startMetricsRefresh();
        if (!menuBarExtra) menuBarExtra = std::make_unique<MenuBarExtra>();
    });
    // A window the desktop never exposes (opened on another workspace, minimised) still gets its
    // figures.
    QTimer::singleShot(5000, &state, [&state] { state.startMetricsRefresh(); });

    // The start-up check used by the test suite: show the window, then quit on our own.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_SMOKE_TEST")) {
        QTimer::singleShot(500, &app, [&] {
            const bool shown = window.isVisible() && window.windowTitle() == "Harborstead";
            window.close();
            QApplication::exit(shown ? 0 : 1);
        });
    }
    return app.exec();
}
