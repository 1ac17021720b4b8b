// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The application's one main window titled "Harborstead": the main window content, the menu bar
// and the window-wide keys. It opens where and as large as it was when it last closed (a first
// start: centred, as large as the screen allows up to its preferred size), and while
// the first-run walkthrough covers it, the window's keys (but Quit) rest, so Ctrl+2 cannot switch
// the screen behind the walkthrough.

#include <QMainWindow>
#include <QMargins>

#include "shell/WindowPlacement.h"

class AppState;
class MainWindowView;
class PermissionsManager;
class QTimer;

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    MainWindow(AppState& state, PermissionsManager& permissions, QWidget* parent = nullptr);
    ~MainWindow() override;
    MainWindowView* view() const { return m_view; }
    // Whether the window took the size and position it had when it last closed.
    bool restoredFrame() const { return m_restoredFrame; }
    // Opens a first time (no frame kept): `preferred`, shrunk to the screen's available area and
    // centred there; fitted with its decorations once framed, as a restored frame is.
    void placeFirstFrame(const QSize& preferred);
    // Keeps the window's frame for the next run.
    void storeFrame();

signals:
    // The window's contents reached the screen for the first time (its first expose). Work the
    // first picture does not need (walks, samples, child processes) waits for this.
    void firstExposed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void restoreFrame();
    void applyPlacement(const WindowPlacement::Placement& placement);
    // Shrinks and moves a window the program placed (restored from the last run, or a first
    // start's) so its whole frame, the window
    // manager's decorations included, lies in the screen's available area. Done again whenever the
    // decorations the window manager tells change (they may come late, on a busy desktop well after
    // the first picture); a move by the user with the same decorations is left alone.
    void fitFrameToScreen();
    void applyWalkthroughShown(bool shown);
    // Every key rests while the walkthrough covers the window (but Quit); the Actions menu's tool
    // commands work only where the screen shown answers them.
    void applyCommandStates();

    AppState& m_state;
    MainWindowView* m_view = nullptr;
    bool m_restoredFrame = false;
    bool m_fitsFrame = false;  // placed by the program, not sized by a caller: fitted to the screen
    bool m_walkthroughShown = false;
    bool m_wasShown = false;  // a window never shown has no frame worth keeping
    bool m_wasExposed = false;
    QMargins m_fittedMargins;  // the decorations the last fit was made for
    QTimer* m_frameWatch = nullptr;  // looks for decorations that arrive without a move
};
