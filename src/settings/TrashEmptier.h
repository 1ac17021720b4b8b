// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Empty Trash Now": one run at a time of the deletion engine's Trash emptying on a worker, then
// a toast that reports what the engine says it removed and what stayed, and a fresh machine snapshot. The run
// belongs to the application state, not to the settings sheet, so it finishes (and reports) even
// when the sheet closes meanwhile.

#include <QObject>
#include <functional>

#include "core/EmptiedTrash.h"
#include "platform/Consent.h"

class AppState;

class TrashEmptier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)

public:
    // Empties the Trash on a worker thread, with the user's yes, and answers with what went and
    // what stayed.
    using EmptyFunction = std::function<EmptiedTrash(const platform::Consent& yes)>;

    TrashEmptier(AppState& state, EmptyFunction empty, QObject* parent = nullptr);

    // The state's own emptier (created on first use), backed by the core deletion engine.
    static TrashEmptier& of(AppState& state);

    bool isRunning() const { return m_running; }
    // Starts a run with the user's yes to emptying the Trash; false (and nothing happens) while one
    // is under way.
    bool start(const platform::Consent& yes);

signals:
    void isRunningChanged();
    void finished(EmptiedTrash emptied);

private:
    AppState& m_state;
    EmptyFunction m_empty;
    bool m_running = false;
};
