// Entry point of the Harborstead desktop application: registers the tools, creates the shared
// state and the permissions manager (in that order), opens the main window and, where the desktop
// has a tray, the menu-bar icon.

#include <QApplication>
#include <QDir>
#include <QTimer>

#include "app/ToolRegistration.h"
#include "shell/AppIcons.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/MenuBarExtra.h"
#include "shell/PermissionsManager.h"

#if __has_include("monitoring/MonitoringLinks.h")
#include "monitoring/MonitoringLinks.h"
#define HARBORSTEAD_HAS_MONITORING_LINKS 1
#endif

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationName("Harborstead");
    QApplication::setApplicationDisplayName("Harborstead");
    QApplication::setDesktopFileName("harborstead");

    if (const auto icon = AppIcons::firstLoadable(
            AppIcons::applicationIconCandidates(QApplication::applicationDirPath(), QDir::currentPath())))
        QApplication::setWindowIcon(QIcon(QPixmap::fromImage(*icon)));

#ifdef HARBORSTEAD_HAS_MONITORING_LINKS
    installMonitoringCoreLinks();
#endif
    registerAllTools();

    AppState& state = AppState::shared();
    PermissionsManager& permissions = PermissionsManager::shared();
    MenuBarExtra menuBarExtra;

    MainWindow window(state, permissions);
    if (!window.restoredFrame()) window.resize(1280, 820);
    window.show();
    window.raise();
    window.activateWindow();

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
