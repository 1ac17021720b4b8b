// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/vitals/DiskBenchmarkPanel.h"

#include <QBoxLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>

#include "style/Typography.h"
#include "toolkit/PaintedWidgets.h"
#include "tools/vitals/VitalsScreenRules.h"

using namespace ToolWidgets;

namespace {

// The card's pieces whose texts and visibility follow the state.
struct Pieces {
    QLabel* status = nullptr;
    ProportionBar* bar = nullptr;
    QPushButton* run = nullptr;
    QLabel* runIcon = nullptr;
    QLabel* runTitle = nullptr;
    QWidget* runSpinner = nullptr;
    QWidget* speeds = nullptr;
    QLabel* readSpeed = nullptr;
    QLabel* writeSpeed = nullptr;
    QWidget* failure = nullptr;
    FittedLabel* failureText = nullptr;
    FittedLabel* cacheNote = nullptr;
};

// An icon beside a text, in one colour.
QWidget* figure(const QString& icon, const QFont& font, const QColor& color, QLabel** text) {
    auto* item = new QWidget;
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(sharpSymbol(icon, 11, color));
    *text = paletteText(QString(), font, color);
    row->addWidget(*text);
    return item;
}

// Why a run did not measure, on a line of its own under the button: the sentence names the user's
// folder and the disk's free space, so it wraps by the fitting rule over the card's width instead
// of widening the page.
QWidget* failureLine(const QColor& color, FittedLabel** text) {
    auto* item = new QWidget;
    item->setObjectName(QStringLiteral("benchmarkFailure"));
    auto* row = new QHBoxLayout(item);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addWidget(sharpSymbol("exclamationmark.triangle.fill", 11, color), 0, Qt::AlignTop);
    *text = fittedLines(QString(), Typography::system(11, QFont::Bold), color);
    (*text)->setObjectName(QStringLiteral("benchmarkFailureText"));
    row->addWidget(*text, 1);
    return item;
}

// Sets every piece from the state each time, whatever changed: the status and bar only while
// running, the button's title with its icon or spinner, then the speeds or else the failure, and
// the cache note.
void update(const Pieces& p, const BenchmarkState& state) {
    const bool running = state.isBenchmarking();
    p.status->setText(state.status());
    // A running state without a status text shows no label rather than an empty one.
    p.status->setVisible(running && !state.status().isEmpty());
    // Reports outside 0...1 are clamped, so 1.3 fills the bar and -0.2 leaves it empty.
    const double fraction = std::clamp(state.progress(), 0.0, 1.0);
    p.bar->setFillWidth([fraction](double width) { return width * fraction; });
    p.bar->setProperty("fraction", fraction);
    p.bar->setVisible(running);

    const QString title = vitals_rules::benchmarkButtonText(running, state.status(), state.result());
    p.runTitle->setText(title);
    p.run->setAccessibleName(title);
    p.runIcon->setVisible(!running);
    p.runSpinner->setVisible(running);
    p.run->setEnabled(!running);
    // The title changes length between states, and the icon and spinner swap places. The button's
    // minimum size follows its layout's new size hint so the title is not cut.
    p.run->setMinimumSize(p.run->layout()->sizeHint());

    const auto speeds = vitals_rules::benchmarkSpeeds(state.result());
    p.speeds->setVisible(speeds.has_value());
    if (speeds) {
        p.readSpeed->setText(speeds->first);
        p.writeSpeed->setText(speeds->second);
    }
    // A failure is only looked for when there are no speeds, so the two never show together.
    const auto failure = speeds ? std::nullopt : vitals_rules::benchmarkFailure(state.result());
    p.failure->setVisible(failure.has_value());
    if (failure) p.failureText->setText(*failure);
    // Whether the figures are the disk's or the page cache's (or memory's) is said beside them.
    const auto note = vitals_rules::benchmarkCacheNote(state.result());
    p.cacheNote->setVisible(note.has_value());
    if (note) p.cacheNote->setText(*note);
}

}  // namespace

// Called again on every rebuild of the screen, over the same state. The first update below shows
// whatever that state already holds, including a run in progress.
QWidget* diskBenchmarkPanel(BenchmarkState& state) {
    RoundedBox* box = panelCard(QBoxLayout::TopToBottom, 14, 10);
    box->setObjectName(QStringLiteral("diskBenchmarkPanel"));
    auto* inner = new QWidget;
    auto* layout = new QVBoxLayout(inner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    boxLayout(box)->addWidget(inner);
    const QColor orange = hex("FF9500");
    Pieces p;

    auto* header = new QHBoxLayout;
    header->addWidget(paletteText(DiskBenchmarkService::title(), Typography::system(13, QFont::Bold), contrastText()));
    header->addStretch(1);
    p.status = paletteText(QString(), Typography::monospaced(11, QFont::Bold), orange);
    p.status->setObjectName(QStringLiteral("benchmarkStatus"));
    header->addWidget(p.status);
    layout->addLayout(header);

    // How far the run is, as its reports say.
    p.bar = new ProportionBar([](double) { return 0.0; }, orange, whiteOrBlack(0.08, 0.06));
    p.bar->setObjectName(QStringLiteral("benchmarkProgress"));
    p.bar->setFixedHeight(5);
    QSizePolicy keepsPlace = p.bar->sizePolicy();
    keepsPlace.setRetainSizeWhenHidden(true);  // the card keeps its height when a run ends
    p.bar->setSizePolicy(keepsPlace);
    layout->addWidget(p.bar);

    auto* actions = new QHBoxLayout;
    // The button can be clicked after the state is gone, and the guard makes that click do
    // nothing.
    QPointer<BenchmarkState> guard(&state);
    p.run = paintedButton("bolt.fill", QStringLiteral("Run Real Disk Benchmark"), Typography::system(11, QFont::Bold),
                          orange, hex("FF9500", 0.15), 7, 12, 6, [guard] {
                              if (guard) guard->start();
                          });
    p.run->setObjectName(QStringLiteral("benchmarkRun"));
    // The button's own icon and title labels, found by their object names so that update can set
    // their text and visibility.
    p.runIcon = p.run->findChild<QLabel*>(QStringLiteral("buttonIcon"));
    p.runTitle = p.run->findChild<QLabel*>(QStringLiteral("buttonTitle"));
    p.runSpinner = spinner(11, orange);
    // The spinner goes first in the button's row, where the icon is, and update shows only one of
    // the two.
    qobject_cast<QBoxLayout*>(p.run->layout())->insertWidget(0, p.runSpinner);
    actions->addWidget(p.run);
    actions->addStretch(1);
    p.speeds = new QWidget;
    auto* figures = new QHBoxLayout(p.speeds);
    figures->setContentsMargins(0, 0, 0, 0);
    figures->setSpacing(16);
    figures->addWidget(figure("arrow.down.circle.fill", Typography::monospaced(11, QFont::Bold), orange, &p.readSpeed));
    figures->addWidget(figure("arrow.up.circle.fill", Typography::monospaced(11, QFont::Bold), orange, &p.writeSpeed));
    actions->addWidget(p.speeds);
    layout->addLayout(actions);
    p.failure = failureLine(hex("FF3B30"), &p.failureText);
    layout->addWidget(p.failure);

    p.cacheNote = fittedLines(QString(), Typography::system(10), secondaryText());
    p.cacheNote->setObjectName(QStringLiteral("benchmarkCacheNote"));
    layout->addWidget(p.cacheNote);

    update(p, state);
    // The connection's context is `inner`, so it ends with the card. `p` holds only pointers and
    // is copied, and the signal is the state's own, so the connection cannot outlive the state.
    QObject::connect(&state, &BenchmarkState::changed, inner, [p, &state] { update(p, state); });
    return box;
}
