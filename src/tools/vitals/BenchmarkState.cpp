// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/BenchmarkState.h"

#include <QPointer>

#include "core/MainThreadHandoff.h"

BenchmarkState::BenchmarkState(Runner runner, PlaySound playSound, QObject* parent)
    : QObject(parent), m_runner(std::move(runner)), m_playSound(std::move(playSound)) {
    if (!m_runner)
        m_runner = [](DiskBenchmarkService::ProgressHandler handler) {
            return DiskBenchmarkService::shared().runBenchmark(256, std::move(handler));
        };
}

void BenchmarkState::start() {
    if (m_running) return;
    m_running = true;
    m_status = QStringLiteral("Testing Direct I/O\u2026");
    m_progress = 0;
    emit changed();
    const QPointer<BenchmarkState> guard(this);
    auto handler = [guard](const QString& text, double fraction) {
        postToMainThread(guard, [text, fraction](BenchmarkState& state) {
            if (!state.m_running) return;  // a late report after the result is dropped
            state.m_status = text;
            state.m_progress = fraction;
            emit state.changed();
        });
    };
    // The run answers with a future of its own; a worker waits for it and hands the result back,
    // behind every progress report the run made before it ended.
    QFuture<BenchmarkResult> run = m_runner(handler);
    runOffMainThread(
        this,
        [run]() mutable {
            run.waitForFinished();
            BenchmarkResult result;  // a run that gave nothing back counts as failed
            if (run.resultCount() > 0) result = run.result();
            return result;
        },
        [this](const BenchmarkResult& result) {
            m_result = result;
            m_running = false;
            m_status.clear();
            emit changed();
            if (m_playSound) m_playSound(result.succeeded ? Theme::SoundName::complete : Theme::SoundName::error);
        });
}
