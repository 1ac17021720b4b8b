// Entry point of the Harborstead desktop application: starts it as AppStartup builds it (the tools,
// the shared state, the permissions manager and the main window; once its first picture is on
// screen, the machine snapshot and the menu-bar icon where the desktop has a tray), with the hooks
// of the start-up benchmark and the smoke test.

#include <QApplication>
#include <QTimer>
#include <cstdio>

#include "app/AppStartup.h"
#include "platform/FontConfiguration.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/NavigationSection.h"

int main(int argc, char** argv) {
    // The font configuration is read meanwhile the platform starts and the tools register; the
    // window waits for it before its first text.
    platform::FontConfigurationPreload fontConfiguration;
    QApplication app(argc, argv);
    AppStartup startup([&fontConfiguration](PermissionsManager&) { fontConfiguration.wait(); });
    AppState& state = startup.state();
    MainWindow& window = startup.window();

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

    startup.startAfterFirstPicture();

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
