// SPDX-License-Identifier: GPL-3.0-or-later
// Entry point of the Harborstead desktop application: reads the command line (--help, --version,
// an unknown option refused) before anything else, hands a second start to
// the copy already running, else starts it as AppStartup builds it (the tools, the shared state,
// the permissions manager and the main window; once its first picture is on screen, the machine
// snapshot and the menu-bar icon where the desktop has a tray), with the hooks of the start-up
// benchmark and the smoke tests.

#include <QApplication>
#include <QStringList>
#include <QThreadPool>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>

#include "app/AppStartup.h"
#include "app/CommandLine.h"
#include "app/DisplayOpening.h"
#include "app/ScreenTour.h"
#include "app/SecondStart.h"
#include "core/WorkerPool.h"
#include "platform/DescriptorLimit.h"
#include "platform/FontConfiguration.h"
#include "platform/Locations.h"
#include "platform/ProcessEnd.h"
#include "platform/SessionEndSignals.h"
#include "platform/SessionBusAhead.h"
#include "platform/SingleInstance.h"
#include "shell/AppState.h"
#include "shell/MainWindow.h"
#include "shell/NavigationSection.h"
#include "tools/disklens/MediaPreviewModule.h"

int main(int argc, char** argv) {
    // Answered here, before a display is opened or a running copy is asked to come forward.
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Request request = CommandLine::read(arguments, QStringLiteral(HARBORSTEAD_VERSION));
    if (!request.run) {
        std::fputs(request.output.toLocal8Bit().constData(), request.toStandardError ? stderr : stdout);
        return request.exitCode;
    }
    // A session started with a low limit of open files would leave the toolkit without the
    // descriptors it takes at start: the limit goes up to what the system allows, and where that
    // is still too few the start ends with one line saying so, not with GLib's abort.
    const QByteArray descriptorShortage = platform::descriptorShortageLine(platform::raiseDescriptorLimit());
    if (!descriptorShortage.isEmpty()) {
        std::fputs(descriptorShortage.constData(), stderr);
        return 1;
    }
    // One copy per user: a second start asks the running one to bring its window forward and
    // returns before it opens a display or reads a font.
    platform::settleRuntimeDirectory();  // before Qt looks for it and warns
    platform::SingleInstance instance(QStringLiteral("harborstead"));
    switch (instance.claim(SecondStart::activationTokenFromLauncher(), std::chrono::seconds(10))) {
    case platform::SingleInstance::Role::running:
        // The session's SIGTERM, SIGHUP and SIGINT wait from here until the event loop can take
        // them: one sent while the program starts ends it as its Quit does, not half-started.
        // Not before: a second start waiting for a copy that does not answer ends at Ctrl+C.
        platform::SessionEndSignals::holdUntilTaken();
        break;
    case platform::SingleInstance::Role::handedOver:
        return 0;
    case platform::SingleInstance::Role::noAnswer:
        std::fputs("Harborstead is already running but does not answer; end it before starting it again.\n", stderr);
        return 1;
    }

    // The font configuration is read meanwhile the platform starts and the tools register; the
    // window waits for it before its first text.
    platform::FontConfigurationPreload fontConfiguration;
    // No display to open ends the start with one line and status 1, not Qt's abort.
    DisplayOpening displayOpening([&instance] { instance.release(); });
    QApplication app(argc, argv);
    displayOpening.opened();
    // The signals held since the claim are taken from here on (one sent meanwhile is caught
    // now) and end it as its Quit does once the event loop runs.
    platform::SessionEndSignals sessionEnd;
    // The session bus is reached on a side thread while the state and the window are built.
    platform::SessionBusAhead sessionBus;
    // Listening before the window is built: a later start meanwhile is answered as soon as the
    // event loop runs, rather than waiting for a socket that is not there yet.
    instance.listen();
    AppStartup startup([&fontConfiguration](PermissionsManager&) { fontConfiguration.wait(); });
    AppState& state = startup.state();
    MainWindow& window = startup.window();
    QObject::connect(&sessionEnd, &platform::SessionEndSignals::received, &window,
                     [&window] { AppStartup::triggerQuit(window); });
    // HARBORSTEAD_REPORT_SECOND_START=1 (the single-instance test) prints the first expose without
    // quitting and, on each later start, how many windows are open once this one came forward.
    const bool reportSecondStart = qEnvironmentVariableIsSet("HARBORSTEAD_REPORT_SECOND_START");
    QObject::connect(&instance, &platform::SingleInstance::activationRequested, &window,
                     [&window, reportSecondStart](const QByteArray& token) {
                         SecondStart::bringForward(window, token);
                         if (!reportSecondStart) return;
                         std::printf("harborstead: brought forward, %d windows open\n", SecondStart::openWindowCount());
                         std::fflush(stdout);
                     });
    if (reportSecondStart) {
        QObject::connect(&window, &MainWindow::firstExposed, &app, [] {
            std::fputs("harborstead: first expose\n", stdout);
            std::fflush(stdout);
        });
    }

    // For the start-up benchmark and the hostile-home test: HARBORSTEAD_REPORT_FIRST_EXPOSE=1
    // prints one line on the main window's first expose and quits; HARBORSTEAD_VISIT_ALL_SCREENS=1
    // then opens every section once, each until its scans ended (a line per section says so, or
    // that it was still scanning after HARBORSTEAD_SCAN_PATIENCE_MS, 60 s by default), and stays
    // until it is ended, so its resident memory can be read; with HARBORSTEAD_CLEAN_AFTER_TOUR=1 it
    // first runs a smart scan and cleans what it ticks; with HARBORSTEAD_QUIT_AFTER_TOUR=1 it then
    // quits as the window's Quit does. HARBORSTEAD_HOLD_A_WORKER=1 keeps one worker asleep for
    // an hour, as a scan blocked in the kernel would be, which the quit must not wait for.
    // Connected first, so the line marks the expose and not the work started after it.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_REPORT_FIRST_EXPOSE") || qEnvironmentVariableIsSet("HARBORSTEAD_VISIT_ALL_SCREENS")) {
        QObject::connect(&window, &MainWindow::firstExposed, &app, [&state, &window] {
            std::fputs("harborstead: first expose\n", stdout);
            std::fflush(stdout);
            if (!qEnvironmentVariableIsSet("HARBORSTEAD_VISIT_ALL_SCREENS")) {
                QApplication::exit(0);
                return;
            }
            if (qEnvironmentVariableIsSet("HARBORSTEAD_HOLD_A_WORKER"))
                workerPool().start([] { std::this_thread::sleep_for(std::chrono::hours(1)); });
            bool patienceGiven = false;
            const int patience = qEnvironmentVariableIntValue("HARBORSTEAD_SCAN_PATIENCE_MS", &patienceGiven);
            auto* tour = new ScreenTour(state, window, std::chrono::milliseconds(patienceGiven ? patience : 60000),
                                        [&window](bool) {
                                            if (!qEnvironmentVariableIsSet("HARBORSTEAD_QUIT_AFTER_TOUR")) return;
                                            std::fputs("harborstead: quitting\n", stdout);
                                            std::fflush(stdout);
                                            AppStartup::triggerQuit(window);
                                        },
                                        &state);
            if (qEnvironmentVariableIsSet("HARBORSTEAD_CLEAN_AFTER_TOUR")) tour->cleanAfterVisit();
            tour->start();
        });
    }

    startup.startAfterFirstPicture();

    // The start-up check used by the test suite: show the window, then quit on our own. With the
    // value "with-previews" (the installed-package check) the preview module must open as well.
    if (qEnvironmentVariableIsSet("HARBORSTEAD_SMOKE_TEST")) {
        QTimer::singleShot(500, &app, [&] {
            const bool previewsNeeded = qgetenv("HARBORSTEAD_SMOKE_TEST") == "with-previews";
            if (previewsNeeded && !MediaPreviews::module()) {
                std::fputs("harborstead: the preview module was not found\n", stderr);
                QApplication::exit(1);
                return;
            }
            const bool shown = window.isVisible() && window.windowTitle() == "Harborstead";
            window.close();
            QApplication::exit(shown ? 0 : 1);
        });
    }
    const int exitCode = app.exec();
    // Whatever a worker is still doing does not hold the exit past a moment, the last save
    // included; then what is kept is saved, the lock let go, every walk told to end.
    platform::endProcessWithin(AppStartup::kQuitGrace, exitCode);
    startup.finish();
    instance.release();
    return exitCode;
}
