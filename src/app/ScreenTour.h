// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Opens every section of the main window once, for the start-up benchmark and the hostile-home
// test: each section is shown and then waited on until no busy indicator shows in the window (its
// scans ended) or the patience runs out, with a line on standard output for each and one at the end.
// Asked to, it then scans and cleans as a user would: the smart scan's key pressed twice, the second
// time once the scan ended, and a line once the clean was announced.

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
    // After the visit, a smart scan and a clean of what it ticks, in the user's default mode.
    void cleanAfterVisit() { m_cleans = true; }

    void start();

    // Whether a busy indicator (an endless progress bar) shows anywhere in `window`.
    static bool showsBusyIndicator(const QWidget& window);

private:
    enum class Phase { visiting, scanning, cleaning };
    void step();
    void visit(qint64 now);
    // Ends the tour, saying how the visit went.
    void finish();

    AppState& m_state;
    QWidget& m_window;
    std::chrono::milliseconds m_patience;
    std::function<void(bool)> m_done;
    QTimer* m_timer;
    qsizetype m_next = 0;
    qint64 m_shownAtMs = 0;
    int m_stillBusy = 0;
    bool m_cleans = false;
    Phase m_phase = Phase::visiting;
    bool m_cleanAnnounced = false;
};
