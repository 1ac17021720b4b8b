// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FilesWidgets.h"

#include <QHBoxLayout>
#include <QListView>
#include <QMessageBox>
#include <QTimer>
#include <QVBoxLayout>

#include "shell/tools/ToolViewModel.h"
#include "style/Typography.h"
#include "tools/files/FilesScreenRules.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/ToolWidgets.h"

using namespace ToolWidgets;

namespace FilesWidgets {

// Returns at once while a call is already queued, so any number of requests before the next
// event-loop turn still produce one call.
void CoalescedCall::request() {
    if (m_pending) return;
    m_pending = true;
    // Passing m_context makes Qt drop the queued call if that object is destroyed first.
    QTimer::singleShot(0, m_context, [this] {
        // Cleared before the call runs, so a request made from inside m_call queues a fresh turn
        // instead of being swallowed.
        m_pending = false;
        m_call();
    });
}

// Each chip's lambda captures its own index, so `chosen` receives the chip's position in `titles`;
// a `current` outside that range highlights no chip. The bar and its layout are both returned so
// the screen can append controls after the stretch.
ChipRow chipRow(const QStringList& titles, int current, std::function<void(int)> chosen) {
    auto* bar = new QWidget;
    auto* row = new QHBoxLayout(bar);
    row->setContentsMargins(28, 0, 28, 12);
    row->setSpacing(6);
    for (int i = 0; i < titles.size(); ++i)
        // Padding of 7 keeps every chip and the pickers beside them whole at the smallest window.
        row->addWidget(chipButton({}, titles[i], 11, i == current, 12, 7, 4, [chosen, i] { chosen(i); }));
    row->addStretch();
    return {bar, row};
}

QListView* rowList(QAbstractItemModel* model, QAbstractItemDelegate* delegate) {
    auto* list = new QListView;
    list->setModel(model);
    list->setItemDelegate(delegate);
    // Reparenting hands ownership of the delegate to the list, so it is destroyed with the list;
    // the model is not reparented and stays the caller's.
    delegate->setParent(list);
    list->setFrameShape(QFrame::NoFrame);
    list->setSelectionMode(QAbstractItemView::NoSelection);
    list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Rows differ in height (the delegate adds an inset to the first and last rows), so uniform
    // sizes would misplace them.
    list->setUniformItemSizes(false);
    // Mouse moves then reach the view without a button held.
    list->setMouseTracking(true);
    list->setStyleSheet("QListView{background:transparent;}");
    return list;
}

QWidget* cleanBar(const CleanBarLook& look, std::function<void()> clean) {
    auto* bar = new QWidget;
    auto* column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(divider(hairline()));
    auto* panel = new QWidget;
    // The object name scopes the `#panel` selector to this widget, so the fill does not spread to
    // the labels and button inside it.
    panel->setObjectName("panel");
    panel->setStyleSheet("QWidget#panel{background:" + css(pick(QColor::fromRgbF(0.12, 0.12, 0.12), Qt::white)) + ";}");
    auto* row = new QHBoxLayout(panel);
    row->setContentsMargins(28, 14, 28, 14);
    row->setSpacing(16);
    auto* texts = new QVBoxLayout;
    texts->setSpacing(2);
    texts->addWidget(text(look.total, Typography::system(13, QFont::Bold), primaryText()));
    texts->addWidget(text(look.note, Typography::system(11), secondaryText()));
    row->addLayout(texts);
    row->addStretch();
    if (look.busy) row->addWidget(busyIndicator(4));
    QPushButton* button = plainButton(look.buttonIcon, look.buttonTitle, Typography::system(13, QFont::DemiBold),
                                      look.buttonText, look.buttonFill, 6, 16, 7, std::move(clean));
    button->setObjectName("clean");
    // While a clean runs, a second one cannot be started from the button.
    button->setEnabled(!look.busy);
    row->addWidget(button);
    column->addWidget(panel);
    return bar;
}

void askBeforePermanentClean(QWidget* screen, ToolViewModel* vm, QPointer<QMessageBox>& box,
                             std::function<QString()> message,
                             std::function<void(const platform::Consent& yes)> confirmed) {
    QPointer<ToolViewModel> model = vm;
    // `box` is captured by reference, so the QPointer the caller passes must live as long as
    // `screen` keeps this connection.
    QObject::connect(vm, &ToolViewModel::confirmationRequested, screen, [screen, model, &box, message, confirmed] {
        // A vanished view model or a box still open ends the request here; the QPointer turns null
        // once the box is destroyed, so the next request asks again.
        if (!model || box) return;
        box = IrreversibleGate::ask(screen,
                                    {platform::IrreversibleAct::permanentDelete,
                                     FilesScreenRules::permanentDeletionTitle(), message(),
                                     FilesScreenRules::permanentDeletionButton()},
                                    [confirmed](const platform::Consent& yes, int) {
                                        // An empty `confirmed` drops the answer; the second answer
                                        // value is ignored.
                                        if (confirmed) confirmed(yes);
                                    });
    });
}

}  // namespace FilesWidgets
