// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// "Empty Trash Now": one run at a time of the deletion engine's Trash emptying on a worker, then
// a toast that reports what the engine says it removed and what stayed, and a fresh machine snapshot. The run
// belongs to the application state, not to the settings sheet, so it finishes (and reports) even
// when the sheet closes meanwhile.

#include <QObject>
#include <functional>

#include "core/EmptiedTrash.h"
#include "monitoring/sampling/TrashScan.h"
#include "platform/Consent.h"

class QWidget;

class AppState;

class TrashEmptier : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool isRunning READ isRunning NOTIFY isRunningChanged)
    Q_PROPERTY(bool isMeasuring READ isMeasuring NOTIFY isMeasuringChanged)

public:
    // Empties the Trash on a worker thread, with the user's yes, and answers with what went and
    // what stayed.
    using EmptyFunction = std::function<EmptiedTrash(const platform::Consent& yes)>;

    // What the Trash holds now, measured on a worker; empty: the Trash folders the engine empties.
    using MeasureFunction = std::function<TrashScan::TrashTotals()>;

    TrashEmptier(AppState& state, EmptyFunction empty, QObject* parent = nullptr, MeasureFunction measure = {});

    // The state's own emptier (created on first use), backed by the core deletion engine.
    static TrashEmptier& of(AppState& state);

    bool isRunning() const { return m_running; }
    // The Trash is being measured for the question.
    bool isMeasuring() const { return m_measuring; }
    // Measures the Trash now and asks the question over `window` with those figures; its yes starts
    // a run. Nothing while a run or a measure is under way.
    void ask(QWidget* window);
    // Starts a run with the user's yes to emptying the Trash; false (and nothing happens) while one
    // is under way.
    bool start(const platform::Consent& yes);

signals:
    void isRunningChanged();
    void isMeasuringChanged();
    void finished(EmptiedTrash emptied);

private:
    AppState& m_state;
    EmptyFunction m_empty;
    MeasureFunction m_measure;
    bool m_running = false;
    bool m_measuring = false;
};
