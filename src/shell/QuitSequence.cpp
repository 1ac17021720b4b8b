// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/QuitSequence.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include "platform/files/TreeWalk.h"

std::atomic<int> CleanUnderWay::s_count{0};

CleanUnderWay::CleanUnderWay() { s_count.fetch_add(1); }
CleanUnderWay::~CleanUnderWay() { s_count.fetch_sub(1); }
int CleanUnderWay::count() { return s_count.load(); }

QuitSequence& QuitSequence::shared() {
    static auto* sequence = new QuitSequence([] { QApplication::quit(); });
    return *sequence;
}

QuitSequence::QuitSequence(std::function<void()> endLoop, std::chrono::milliseconds patience, QObject* parent)
    : QObject(parent), m_endLoop(std::move(endLoop)), m_patience(patience) {}

void QuitSequence::request() {
    if (m_requested) return;
    m_requested = true;
    // Scans end at their next folder, removals at their next entry: what went is what they report.
    platform::files::endEveryWalk();
    endWhenCleansAreDone();
}

void QuitSequence::endWhenCleansAreDone() {
    if (CleanUnderWay::count() == 0) {
        m_endLoop();
        return;
    }
    // The cleans' outcomes reach the main thread as events: the loop keeps turning until they
    // have been recorded. Every entry that goes from now on is written to the removal journal at
    // once, so even a process ended meanwhile (a second signal) leaves what went recorded.
    auto* poll = new QTimer(this);
    auto* waited = new QElapsedTimer;
    waited->start();
    poll->setInterval(10);
    connect(poll, &QTimer::timeout, this, [this, poll, waited] {
        if (CleanUnderWay::count() > 0 && waited->elapsed() < m_patience.count()) return;
        poll->stop();
        poll->deleteLater();
        delete waited;
        m_endLoop();
    });
    poll->start();
}
