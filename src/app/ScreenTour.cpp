// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ScreenTour.h"

#include <QDateTime>
#include <QProgressBar>
#include <QTimer>
#include <QWidget>
#include <cstdio>

#include "shell/AppState.h"
#include "shell/NavigationSection.h"
#include "shell/tools/ToolViewModel.h"
#include "style/Formatters.h"

namespace {

// Each section is shown at least this long, so it appears and starts what it starts.
constexpr qint64 kLeastDwellMs = 400;

// Each line is flushed at once, so a program reading standard output sees it when it is said.
void say(const QString& line) {
    std::printf("harborstead: %s\n", line.toUtf8().constData());
    std::fflush(stdout);
}

}  // namespace

ScreenTour::ScreenTour(AppState& state, QWidget& window, std::chrono::milliseconds patience,
                       std::function<void(bool)> done, QObject* parent)
    : QObject(parent), m_state(state), m_window(window), m_patience(patience), m_done(std::move(done)),
      m_timer(new QTimer(this)) {
    // Steps poll every 100 ms, so every wait below is measured to within one tick.
    m_timer->setInterval(100);
    connect(m_timer, &QTimer::timeout, this, &ScreenTour::step);
}

void ScreenTour::start() { m_timer->start(); }

// An endless bar is one whose minimum and maximum are both zero; hidden bars do not count.
bool ScreenTour::showsBusyIndicator(const QWidget& window) {
    for (const QProgressBar* bar : window.findChildren<QProgressBar*>())
        if (bar->minimum() == 0 && bar->maximum() == 0 && bar->isVisible()) return true;
    return false;
}

void ScreenTour::step() {
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (m_phase == Phase::visiting) {
        visit(now);
        return;
    }
    const qint64 shownFor = now - m_shownAtMs;
    const bool busy = showsBusyIndicator(m_window);
    // Scanning and cleaning wait while `patient` holds, that is, until the current screen has been
    // shown for `m_patience`.
    const bool patient = shownFor < m_patience.count();
    if (m_phase == Phase::scanning) {
        // The key cleans once the scan ended with something ticked.
        const ToolViewModel* scan = m_state.viewModel(NavigationSection::smartScan);
        const bool ready = scan && scan->canRun(ToolViewModel::Command::primaryAction) && !busy;
        // Even a scan that is ready at once is shown for at least `kLeastDwellMs`: with a 30000 ms
        // patience, a scan ready at 200 ms moves on at 400 ms, and one never ready ends the tour
        // at 30000 ms.
        if (shownFor < kLeastDwellMs || (!ready && patient)) return;
        if (!ready) {
            say(busy ? QStringLiteral("scan still running") : QStringLiteral("nothing to clean"));
            finish();
            return;
        }
        m_phase = Phase::cleaning;
        m_shownAtMs = now;
        // The clean counts as announced on the first change of toast after the key is pressed;
        // connecting first catches a toast raised during `handlePrimaryAction` itself.
        connect(&m_state, &AppState::currentToastChanged, this, [this] { m_cleanAnnounced = true; });
        m_state.handlePrimaryAction();
        return;
    }
    // The cleaning phase ends once the clean was announced and no busy indicator shows, or once
    // patience runs out.
    if ((!m_cleanAnnounced || busy) && patient) return;
    const auto toast = m_state.currentToast();
    say(m_cleanAnnounced ? "clean announced: " + (toast ? toast->title : QStringLiteral("(gone)"))
                         : QStringLiteral("clean still running"));
    finish();
}

void ScreenTour::visit(qint64 now) {
    const auto& sections = NavigationSections::allCases();
    // `m_next` counts the sections already opened, so `sections[m_next - 1]` is the one on screen;
    // at zero nothing has been shown yet.
    if (m_next > 0) {
        const qint64 shownFor = now - m_shownAtMs;
        if (shownFor < kLeastDwellMs) return;
        const QString name = NavigationSections::rawValue(sections[m_next - 1]);
        const bool busy = showsBusyIndicator(m_window);
        // A busy section waits out the patience and is then counted as still scanning, and the
        // tour moves on.
        if (busy && shownFor < m_patience.count()) return;
        if (busy) {
            ++m_stillBusy;
            say(name + " still scanning after " + QString::number(shownFor) + " ms");
        } else {
            say(name + " settled after " + QString::number(shownFor) + " ms");
        }
    }
    if (m_next < sections.size()) {
        m_state.navigateTo(sections[m_next++]);
        m_shownAtMs = now;
        return;
    }
    say("visited " + Formatters::counted(sections.size(), QStringLiteral("screen"), QStringLiteral("screens")));
    say(m_stillBusy == 0 ? QStringLiteral("every scan ended")
                         : Formatters::counted(m_stillBusy, QStringLiteral("screen"), QStringLiteral("screens")) +
                               " still scanning");
    // Without `cleanAfterVisit` the tour ends once every section has been visited.
    if (!m_cleans) {
        finish();
        return;
    }
    m_phase = Phase::scanning;
    m_state.navigateTo(NavigationSection::smartScan);
    m_shownAtMs = now;
    m_state.handlePrimaryAction();  // before a scan the key starts one
}

void ScreenTour::finish() {
    m_timer->stop();
    // `done` gets true only when no section was left scanning; how the scan and the clean went is
    // told only by the lines printed.
    if (m_done) m_done(m_stillBusy == 0);
}
