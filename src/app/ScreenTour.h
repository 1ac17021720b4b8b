// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens every section of the main window once, for the start-up benchmark and the hostile-home
// test: each section is shown and then waited on until no busy indicator shows in the window (its
// scans ended) or the patience runs out, with a line on standard output for each and one at the end.

#include <QObject>
#include <chrono>
#include <functional>

class AppState;
class QTimer;
class QWidget;

class ScreenTour : public QObject {
public:
    // `done(allSettled)` runs once the last section was shown and waited on.
    ScreenTour(AppState& state, QWidget& window, std::chrono::milliseconds patience, std::function<void(bool)> done,
               QObject* parent = nullptr);

    void start();

    // Whether a busy indicator (an endless progress bar) shows anywhere in `window`.
    static bool showsBusyIndicator(const QWidget& window);

private:
    void step();

    AppState& m_state;
    QWidget& m_window;
    std::chrono::milliseconds m_patience;
    std::function<void(bool)> m_done;
    QTimer* m_timer;
    qsizetype m_next = 0;
    qint64 m_shownAtMs = 0;
    int m_stillBusy = 0;
};
