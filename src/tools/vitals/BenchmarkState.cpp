// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/DiskBenchmarkPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QVBoxLayout>

#include "core/MainThreadHandoff.h"
#include "style/Theme.h"
#include "style/Typography.h"
#include "tools/vitals/VitalsScreenRules.h"
#include "toolkit/PaintedWidgets.h"

using namespace ToolWidgets;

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

namespace {

void fill(QVBoxLayout* layout, BenchmarkState& state) {
    clearLayout(layout);
    const QColor orange = hex("FF9500");
    auto* header = new QHBoxLayout;
    header->addWidget(paletteText(DiskBenchmarkService::title(), Typography::system(13, QFont::Bold), contrastText()));
    header->addStretch(1);
    if (state.isBenchmarking() && !state.status().isEmpty())
        header->addWidget(paletteText(state.status(), Typography::monospaced(11, QFont::Bold), orange));
    layout->addLayout(header);

    auto* actions = new QHBoxLayout;
    QPointer<BenchmarkState> guard(&state);
    QPushButton* run = paintedButton(state.isBenchmarking() ? QString() : "bolt.fill",
                                   vitals_rules::benchmarkButtonText(state.isBenchmarking(), state.status(), state.result()),
                                   Typography::system(11, QFont::Bold), orange, hex("FF9500", 0.15), 7, 12, 6, [guard] {
                                       if (guard) guard->start();
                                   });
    if (state.isBenchmarking()) {
        qobject_cast<QBoxLayout*>(run->layout())->insertWidget(0, spinner(11, orange));
        run->setMinimumSize(run->layout()->sizeHint());
    }
    run->setEnabled(!state.isBenchmarking());
    actions->addWidget(run);
    actions->addStretch(1);
    if (const auto speeds = vitals_rules::benchmarkSpeeds(state.result())) {
        auto* figures = new QHBoxLayout;
        figures->setSpacing(16);
        for (const auto& [icon, label] : {std::pair{QStringLiteral("arrow.down.circle.fill"), speeds->first},
                                          std::pair{QStringLiteral("arrow.up.circle.fill"), speeds->second}}) {
            auto* item = new QHBoxLayout;
            item->setSpacing(4);
            item->addWidget(sharpSymbol(icon, 11, orange));
            item->addWidget(paletteText(label, Typography::monospaced(11, QFont::Bold), orange));
            figures->addLayout(item);
        }
        actions->addLayout(figures);
    } else if (const auto failure = vitals_rules::benchmarkFailure(state.result())) {
        auto* item = new QHBoxLayout;
        item->setSpacing(4);
        item->addWidget(sharpSymbol("exclamationmark.triangle.fill", 11, hex("FF3B30")));
        item->addWidget(paletteText(*failure, Typography::system(11, QFont::Bold), hex("FF3B30")));
        actions->addLayout(item);
    }
    layout->addLayout(actions);
    // Whether the figures are the disk's or the page cache's (or memory's) is said beside them.
    if (const auto note = vitals_rules::benchmarkCacheNote(state.result())) {
        QLabel* line = paletteText(*note, Typography::system(10), secondaryText());
        line->setObjectName(QStringLiteral("benchmarkCacheNote"));
        line->setWordWrap(true);
        layout->addWidget(line);
    }
}

}  // namespace

QWidget* diskBenchmarkPanel(BenchmarkState& state) {
    RoundedBox* box = panelCard(QBoxLayout::TopToBottom, 14, 10);
    auto* layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    auto* inner = new QWidget;
    inner->setLayout(layout);
    boxLayout(box)->addWidget(inner);
    fill(layout, state);
    QObject::connect(&state, &BenchmarkState::changed, inner, [layout, &state] { fill(layout, state); });
    return box;
}
