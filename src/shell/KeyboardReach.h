// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The keyboard reaches the whole window, by the desktop's conventions: a ring is drawn around the
// control the keyboard moved the focus to (the painted controls draw no focus of their own; one
// that does says so with the property "drawsOwnFocus"), Return or Enter presses a focused button
// as Space does, and Alt pressed alone or F10 opens the menus.

#include <QObject>
#include <QPointer>

class QMainWindow;
class QMenuBar;
class QTimer;
class QWidget;

class KeyboardReach : public QObject {
    Q_OBJECT
public:
    // Watches the application's keys and focus for `window` (and the sheets it opens); lives as
    // long as the window.
    static KeyboardReach* install(QMainWindow& window);

    // The ring, while one is shown (for the tests).
    QWidget* ring() const;
    // The menus' first title opened, as Alt or F10 open it.
    void openMenus();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit KeyboardReach(QMainWindow& window);
    void ringAround(QWidget* focused);
    void placeRing();

    QMainWindow& m_window;
    QPointer<QWidget> m_ring;
    QPointer<QWidget> m_ringed;
    QTimer* m_follow = nullptr;
    bool m_altAlone = false;
};
