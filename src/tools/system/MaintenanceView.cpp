// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/MaintenanceView.h"

#include <QHBoxLayout>
#include <QScrollArea>
#include <QEvent>
#include <QTimer>
#include <algorithm>
#include <QVBoxLayout>

#include "platform/Symbols.h"
#include "shell/NavigationSection.h"
#include "style/Color.h"
#include "style/Typography.h"
#include "toolkit/PaintedWidgets.h"
#include "toolkit/ToolWidgets.h"
#include "tools/system/MaintenanceViewModel.h"
#include "tools/system/SystemScreenRules.h"
#include "tools/system/SystemWidgets.h"

using namespace ToolWidgets;

namespace {

// Keeps `label` to at most `share` of `row`'s width, so that a long result beside a routine's
// texts elides rather than squeezing them: a row's layout takes from every part alike.
void keepToShareOf(QLabel* label, QWidget* row, double share) {
    // A helper object that watches the row for resizes; it is parented to the row, so it is
    // deleted with the row when a rebuild clears it.
    struct Share : QObject {
        QLabel* label;
        double share;
        Share(QLabel* l, double s, QObject* parent) : QObject(parent), label(l), share(s) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            // Each resize of the row resets the cap. For example, a row 600 px wide with a share
            // of 0.3 lets the label be at most 180 px.
            if (event->type() == QEvent::Resize)
                label->setMaximumWidth(int(static_cast<QWidget*>(watched)->width() * share));
            // Returning false lets the resize still reach the row, so the filter only observes.
            return false;
        }
    };
    row->installEventFilter(new Share(label, share, row));
    // The first cap is set before any resize, when the row may not be laid out yet. The larger of
    // its width and its size hint is used, so a width of 0 with a hint of 500 gives 150 rather
    // than 0.
    label->setMaximumWidth(int(std::max(row->width(), row->sizeHint().width()) * share));
}

}  // namespace
using SystemWidgets::grey;
namespace R = SystemScreenRules;

namespace {

// How a finished run's symbol and text look: a green check only for a routine that did its job.
struct StatusLook {
    QString symbol;
    QColor colour;
    // Only the completed look overrides this, with Medium; the other looks keep the normal weight.
    QFont::Weight weight = QFont::Normal;
};

StatusLook statusLook(R::RowStatus status) {
    switch (status) {
    case R::RowStatus::completed: return {"checkmark.circle.fill"_sym, Color::hex(u"30D158"), QFont::Medium};
    case R::RowStatus::nothingToDo: return {"minus.circle"_sym, secondaryText()};
    case R::RowStatus::partlyDone: return {"exclamationmark.triangle.fill"_sym, Color::hex(u"FF9F0A")};
    // In taskRow this is reached only for failed, since that is the one finished status without
    // its own case here.
    default: return {"exclamationmark.circle.fill"_sym, Color::hex(u"FF453A")};
    }
}

}  // namespace

// The header sits in its own slot above a hairline, and the rows sit in a scrolling column. A
// stretch after the rows keeps them packed at the top.
MaintenanceView::MaintenanceView(MaintenanceViewModel* viewModel, QWidget* parent) : QWidget(parent), m_vm(viewModel) {
    QVBoxLayout* root = screenColumn(this);
    m_header = slot(root);
    root->addWidget(divider(hairline()));
    QVBoxLayout* column = nullptr;
    auto* scroll = scrollColumn(QMargins(24, 24, 24, 24), 12, &column);
    scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    root->addWidget(scroll, 1);
    m_rows = new QVBoxLayout;
    m_rows->setSpacing(12);
    column->addLayout(m_rows);
    column->addStretch();
    // The rebuild is queued rather than run at once. A click such as the check box's makes the
    // view model emit while that button's handler is still running, and rebuilding then would
    // delete the button under it. Each emission queues its own rebuild.
    for (auto signal : {&MaintenanceViewModel::tasksChanged, &MaintenanceViewModel::isRunningAllChanged})
        connect(m_vm, signal, this, [this] { QTimer::singleShot(0, this, &MaintenanceView::rebuild); });
    // The first build happens at once, so the screen has content before any signal arrives.
    rebuild();
}

void MaintenanceView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // The sweep's card lists what is there when the screen comes into view.
    if (m_vm) m_vm->screenShown();
}

void MaintenanceView::rebuild() {
    // The view model is held by a QPointer, so once it is destroyed a rebuild does nothing.
    if (!m_vm) return;
    paintScreenBackground(this);
    // Every widget of the header and the rows is thrown away and made anew from the view model's
    // current state; no row is updated in place.
    clearLayout(m_header);
    showIn(m_header, buildHeader());
    clearLayout(m_rows);
    for (const MaintenanceTaskState& state : m_vm->tasks()) showIn(m_rows, taskRow(state));
}

QWidget* MaintenanceView::buildHeader() {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 16, 28, 16);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    texts->addWidget(text(NavigationSections::title(NavigationSection::maintenance), Typography::system(18, QFont::Bold), pick(Qt::white, Qt::black)));
    texts->addWidget(text(m_vm->subtitle(),
                          Typography::system(12), pick(white(0.65), black(0.55))));
    // The subtitle wraps rather than pushing the buttons out of a narrow window.
    for (int i = 0; i < texts->count(); ++i)
        if (auto* label = qobject_cast<QLabel*>(texts->itemAt(i)->widget())) {
            label->setWordWrap(true);
            label->setMinimumWidth(0);
            // The Ignored horizontal policy lets the layout shrink a label below its text width,
            // and word wrap then gives the text more lines.
            label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        }
    row->addLayout(texts, 1);
    row->addStretch();

    // Each click handler holds this guarded pointer, so a click after the view model is gone does
    // nothing.
    QPointer<MaintenanceViewModel> vm = m_vm;
    const int selected = m_vm->selectedCount();
    const int total = m_vm->availableCount();
    // Whether the button selects or clears is fixed when the header is built. The rebuild that
    // follows selectAll flips both the title and the action.
    const bool selects = R::selectionButtonSelects(selected, total);
    auto* selection = plainButton(QString(), R::selectionButtonTitle(selected, total),
                                  Typography::system(12, QFont::Medium), pick(Qt::white, Qt::black), grey(0.18, 0.94),
                                  6, 12, 6, [vm, selects] {
                                      if (vm) vm->selectAll(selects);
                                  });
    selection->setObjectName("selectionButton");

    const bool running = m_vm->isRunningAll();
    const bool enabled = R::runButtonEnabled(running, selected);
    // The text colour follows the selection count, while the fill follows whether the button is
    // enabled. During a run-all with 2 selected, the button is disabled and grey but keeps the
    // strong text colour.
    const QColor foreground = selected > 0 ? pick(Qt::black, Qt::white) : secondaryText();
    const QColor fill = enabled ? pick(Qt::white, Color::hex(u"18181B")) : grey(0.2, 0.9);
    // While running, the button has no icon; a busy indicator is placed before it instead.
    auto* run = plainButton(running ? QString() : "play.fill"_sym, R::runButtonTitle(running, selected),
                            Typography::system(13, QFont::DemiBold), foreground, fill, 6, 16, 7, [vm] {
                                if (vm) vm->runSelectedTasks();
                            });
    run->setObjectName("runButton");
    run->setEnabled(enabled);

    auto* actions = new QHBoxLayout;
    actions->setSpacing(10);
    actions->addWidget(selection);
    if (running) actions->addWidget(busyIndicator(5));
    actions->addWidget(run);
    row->addLayout(actions);
    return bar;
}

QWidget* MaintenanceView::taskRow(const MaintenanceTaskState& state) {
    QPointer<MaintenanceViewModel> vm = m_vm;
    const MaintenanceTaskID task = state.task;
    auto* frame = card(grey(0.12, 1.0), hairline(), 10);
    auto* row = new QHBoxLayout(frame);
    row->setContentsMargins(14, 14, 14, 14);
    row->setSpacing(16);

    auto* check = plainButton(state.isSelected ? "checkmark.square.fill"_sym : "square"_sym, QString(),
                              Typography::system(18), state.isSelected ? primaryText() : secondaryText(),
                              Qt::transparent, 0, 0, 0, [vm, task] {
                                  if (vm) vm->toggleTaskSelection(task);
                              });
    check->setObjectName("checkBox");
    // This is disabled for a routine the machine cannot run, matching toggleTaskSelection, which
    // also ignores such a routine.
    check->setEnabled(state.isAvailable);
    row->addWidget(check);

    auto* badge = new QLabel;
    badge->setFixedSize(36, 36);
    badge->setAlignment(Qt::AlignCenter);
    badge->setPixmap(platform::symbolPixmap(MaintenanceTasks::iconName(task), 20, pick(Qt::white, Qt::black),
                                            badge->devicePixelRatioF()));
    // A radius of half the 36 px size makes the badge round.
    badge->setStyleSheet("background:" + css(grey(0.16, 0.95)) + ";border-radius:18px;");
    row->addWidget(badge);

    auto* texts = new QVBoxLayout;
    texts->setSpacing(3);
    auto* titleLine = new QHBoxLayout;
    titleLine->setSpacing(8);
    // A long title elides (its full text in the tooltip) so the Run button always stays in view.
    auto* title = fitted(MaintenanceTasks::title(task), Typography::system(14, QFont::DemiBold), pick(Qt::white, Qt::black));
    title->setObjectName("taskTitle");
    titleLine->addWidget(title, 1);
    titleLine->addWidget(capsule(MaintenanceTasks::executionTimeEstimate(task), Typography::system(10, QFont::Bold),
                                 secondaryText(), grey(0.2, 0.92), 6, 2));
    texts->addLayout(titleLine);
    auto* description = fittedLines(MaintenanceTasks::description(task), Typography::system(12), secondaryText());
    description->setMaximumLines(2);
    texts->addWidget(description);
    // Only the sweep's row shows a preview. Its first call starts the listing and returns the
    // placeholder text. When the listing ends, tasksChanged fires and the rebuilt row shows the
    // plan.
    if (task == MaintenanceTaskID::cleanEmptyFoldersBrokenSymlinks) {
        // The sweep lists what a run removes before it acts, and says which user folders it leaves.
        auto* preview = fittedLines(m_vm->sweepPreview(), Typography::system(11.5), secondaryText());
        preview->setObjectName("sweepPreview");
        texts->addWidget(preview);
    }
    row->addLayout(texts, 1);

    auto* trailing = new QHBoxLayout;
    trailing->setSpacing(12);
    // The status text is computed once and used by whichever branch below applies.
    const QString statusText = R::rowStatusText(state);
    switch (R::rowStatus(state)) {
    // A running row still falls through to its own Run button, whose enabled state comes from
    // rowRunEnabled.
    case R::RowStatus::running:
        trailing->addWidget(busyIndicator(4));
        trailing->addWidget(text(statusText, Typography::system(12), secondaryText()));
        break;
    case R::RowStatus::completed:
    case R::RowStatus::nothingToDo:
    case R::RowStatus::partlyDone:
    case R::RowStatus::failed: {
        const StatusLook look = statusLook(R::rowStatus(state));
        trailing->addWidget(symbol(look.symbol, 11, look.colour));
        // Whole where the row has room; elided (whole in its tooltip) only where it has not.
        auto* label = fitted(statusText, Typography::system(11, look.weight), look.colour);
        label->setObjectName("statusText");
        // The card frame is the row being measured, so the result takes at most 30% of the card's
        // width.
        keepToShareOf(label, frame, 0.3);
        trailing->addWidget(label);
        break;
    }
    // An unavailable routine returns early, so its row has no Run button at all.
    case R::RowStatus::unavailable: {
        auto* label = text(statusText, Typography::system(11), secondaryText());
        label->setObjectName("statusText");
        trailing->addWidget(label);
        row->addLayout(trailing);
        return frame;
    }
    // With no status yet, the row has only its Run button on the trailing side.
    case R::RowStatus::none: break;
    }
    auto* runOne = plainButton(QString(), "Run", Typography::system(12, QFont::Medium), pick(Qt::white, Qt::black),
                               grey(0.2, 0.92), 6, 12, 5, [vm, task] {
                                   if (vm) vm->runSingleTask(task);
                               });
    runOne->setObjectName("rowRunButton");
    // Every row's visible button reads just "Run", so the accessible name adds the routine's title
    // to tell them apart.
    runOne->setAccessibleName(QStringLiteral("Run ") + MaintenanceTasks::title(task));
    // Whether this row can run depends on its own state and on whether a run of all selected
    // routines is under way.
    runOne->setEnabled(R::rowRunEnabled(state, m_vm->isRunningAll()));
    trailing->addWidget(runOne);
    row->addLayout(trailing);
    return frame;
}
