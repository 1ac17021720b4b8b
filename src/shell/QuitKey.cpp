// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QuitKey.h"

#include <QAction>
#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMessageBox>

// The filter is parented to the action, so it is deleted along with it. Installed on qApp, it sees
// the events of every object.
void QuitKey::install(QAction& quit) { qApp->installEventFilter(new QuitKey(quit)); }

QuitKey::QuitKey(QAction& quit) : QObject(&quit), m_quit(quit) {}

// A null window counts as one the quit key reaches.
bool QuitKey::reachesFrom(const QWidget* window) {
    if (!window) return true;
    return !(qobject_cast<const QMessageBox*>(window) || qobject_cast<const QFileDialog*>(window) ||
             qobject_cast<const QInputDialog*>(window));
}

bool QuitKey::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !m_quit.isEnabled()) return false;
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    // Auto-repeat presses are ignored, so holding the key down triggers Quit only once.
    if (key->isAutoRepeat()) return false;
    const QKeySequence pressed(key->keyCombination());
    if (!m_quit.shortcuts().contains(pressed)) return false;
    if (!reachesFrom(widget->window())) return false;
    m_quit.trigger();
    // Returning true consumes the press, so the window does not handle it as well.
    return true;
}
