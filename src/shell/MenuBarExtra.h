// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The menu-bar extra. Where the desktop has a tray, a tray icon that reads on a light panel and a
// dark one alike; clicking it opens the menu-bar companion under it and its menu
// offers Open and Quit. Without a tray (stock GNOME) the companion opens from the main window's
// View menu as a small window of its own, and closing the last window quits the application. A
// tray panel started after the program (or restarted) gets the icon as soon as it is there.

#include <QColor>
#include <QObject>
#include <QPointer>

class HungPopup;
class QMenu;
class QSystemTrayIcon;
class QWidget;

class MenuBarExtra : public QObject {
    Q_OBJECT
public:
    explicit MenuBarExtra(QObject* parent = nullptr);
    ~MenuBarExtra() override;
    // Whether the icon is in a tray now.
    bool isShown() const { return m_tray != nullptr && m_trayAvailable; }

    // Opens the companion: under the tray icon where there is one, else as a small window.
    void showCompanion();
    // The one extra of the running application, if made (the main window's menu asks it).
    static MenuBarExtra* instance();

    // Brings the application's main window forward: restored when minimised, shown, raised and
    // made active (the menu's Open and the companion's own button).
    static void openMainWindow();

    // The tray icon's right-click menu: Open (the main window) and Quit. The caller owns it.
    static QMenu* makeTrayMenu();

private:
    void toggleCompanion();
    QWidget* companion();
    void makeTrayIcon();
    // Looks again whether the desktop has a tray; once one is there, the icon is in it and
    // closing the window no longer quits.
    void lookForTray();

    bool m_trayAvailable = false;
    QSystemTrayIcon* m_tray = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<QWidget> m_companion;
    QPointer<HungPopup> m_hung;  // the companion's child: it goes with the companion
    bool m_companionIsWindow = false;
};
