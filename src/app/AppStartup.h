// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application as it starts, shared by the executable and the benchmarks that measure it: the
// application's names and style, the monitoring links and every tool registered, then the
// shared state and the permissions manager (in that order) and the main window, shown in front.
// What samples the machine or talks to the desktop (the window icon too) waits for the window's
// first picture.

#include <chrono>
#include <functional>
#include <memory>

class AppState;
class MainWindow;
class MenuBarExtra;
class PermissionsManager;
class QWidget;

class AppStartup {
public:
    // Builds and shows the application; `beforeWindow` runs once the permissions manager exists,
    // before the window is built (a benchmark plays a returning user there). Needs the
    // QApplication to exist.
    explicit AppStartup(const std::function<void(PermissionsManager&)>& beforeWindow = {});
    ~AppStartup();
    AppStartup(const AppStartup&) = delete;
    AppStartup& operator=(const AppStartup&) = delete;

    AppState& state() const { return m_state; }
    PermissionsManager& permissions() const { return m_permissions; }
    MainWindow& window() const { return *m_window; }

    // Starts the machine snapshot, the window icon and the menu-bar icon on the window's first
    // picture, and the snapshot alone after five seconds for a window the desktop never exposes.
    // Called after anything that must see the first expose before that work begins.
    void startAfterFirstPicture();

    // Once the event loop has ended: the window's frame and the settings saved (the savings
    // ledger is written with each clean), every folder walk told to end. The teardown after that
    // (the history's queued writes, workers finishing) is cut short by the process's end
    // (`kQuitGrace`).
    void finish();
    // How long, after finish(), the rest of the teardown may take before the process just ends.
    static constexpr std::chrono::milliseconds kQuitGrace{1000};

    // Triggers the window's Quit command, as the menu and Ctrl+Q do.
    static void triggerQuit(QWidget& window);

private:
    AppState& m_state;
    PermissionsManager& m_permissions;
    std::unique_ptr<MainWindow> m_window;
    std::unique_ptr<MenuBarExtra> m_menuBarExtra;
};
