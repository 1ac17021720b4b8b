// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk benchmark's state: a run writes and reads a scratch file on a worker, reports its
// progress texts and fraction, and leaves its result (or its failure) until the next run. The
// vitals view model keeps it, so a result outlives the screen that started the run.

#include <QFuture>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

#include "monitoring/DiskBenchmarkService.h"
#include "style/Theme.h"

class BenchmarkState : public QObject {
    Q_OBJECT
public:
    // Starts a run with a progress handler that may be called from any thread.
    using Runner = std::function<QFuture<BenchmarkResult>(DiskBenchmarkService::ProgressHandler)>;
    // Plays the sound of a finished run (success or failure); none when empty.
    using PlaySound = std::function<void(Theme::SoundName)>;
    explicit BenchmarkState(Runner runner = {}, PlaySound playSound = {}, QObject* parent = nullptr);

    bool isBenchmarking() const { return m_running; }
    QString status() const { return m_status; }
    double progress() const { return m_progress; }
    const std::optional<BenchmarkResult>& result() const { return m_result; }

    // Does nothing while a run is in progress.
    void start();

signals:
    void changed();

private:
    Runner m_runner;
    PlaySound m_playSound;
    bool m_running = false;
    QString m_status;
    double m_progress = 0;
    std::optional<BenchmarkResult> m_result;
};
