// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The quit key from every window of the application: the main window under its walkthrough, a
// sheet or dialog over it (Settings), the companion. A shortcut of the main window is shadowed by
// a modal sheet and by whatever takes the key on its way; this filter sees each key press the
// shortcuts left and triggers the Quit command for it, except in a window that is itself asking
// the user a question (a message box, a file or input dialog), which keeps its keys.

#include <QObject>

class QAction;
class QWidget;

class QuitKey : public QObject {
    Q_OBJECT
public:
    // Watches every key press of the application for `quit`'s keys, for as long as `quit` lives.
    static void install(QAction& quit);

    // Whether the quit key reaches the application from `window` (a top-level widget).
    static bool reachesFrom(const QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit QuitKey(QAction& quit);

    QAction& m_quit;
};
