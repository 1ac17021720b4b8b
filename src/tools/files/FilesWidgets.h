// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Pieces the two file screens share: the list view their rows are painted in, and the bottom bar
// with the selection total, the deletion note and the clean button.

#include <QColor>
#include <QPointer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Consent.h"

class QObject;

class QAbstractItemDelegate;
class QHBoxLayout;
class QAbstractItemModel;
class QListView;
class QMessageBox;
class QWidget;
class ToolViewModel;

namespace FilesWidgets {

// Calls `call` once on the next turn of the event loop however often it is requested before then,
// so a burst of view-model signals rebuilds a screen once.
class CoalescedCall {
public:
    CoalescedCall(QObject* context, std::function<void()> call) : m_context(context), m_call(std::move(call)) {}
    void request();

private:
    QObject* m_context;
    std::function<void()> m_call;
    bool m_pending = false;
};

// The filter row under a screen's header: one chip per title (the current one highlighted) and a
// stretch after them; the screen adds its own controls to `row`.
struct ChipRow {
    QWidget* bar = nullptr;
    QHBoxLayout* row = nullptr;
};
ChipRow chipRow(const QStringList& titles, int current, std::function<void(int)> chosen);

// A frameless, transparent, per-pixel scrolling list without selection, painted by `delegate`.
QListView* rowList(QAbstractItemModel* model, QAbstractItemDelegate* delegate);

struct CleanBarLook {
    QString total;
    QString note;
    QString buttonIcon;
    QString buttonTitle;
    QColor buttonText;
    QColor buttonFill;
    bool busy = false;  // a clean runs: the button shows a busy bar beside it and is disabled
};
// The divider and the panel of the bottom bar; the button is named "clean".
QWidget* cleanBar(const CleanBarLook& look, std::function<void()> clean);

// Asks the irreversible gate's "Confirm Permanent Deletion" question over `screen` whenever `vm`
// requests a confirmation for a permanent clean (from the button or the shortcut), one box at a
// time: `box` holds the open one. `message` is read when asked; `confirmed` runs only on the
// destructive answer, with the user's yes the clean needs.
void askBeforePermanentClean(QWidget* screen, ToolViewModel* vm, QPointer<QMessageBox>& box,
                             std::function<QString()> message,
                             std::function<void(const platform::Consent& yes)> confirmed);

}  // namespace FilesWidgets
