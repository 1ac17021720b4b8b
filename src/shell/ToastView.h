// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The card of the current toast at the bottom-leading corner of the window: a success or warning
// symbol, the bold title and the wrapping message, at most 380 points wide and never taller than
// `tallestHeight()`. A failure, which stays until seen, carries a button that dismisses it.

#include <QColor>
#include <QString>
#include <QWidget>

#include "shell/ToastMessage.h"

namespace ToastLook {
QString symbol(bool isSuccess);  // "checkmark.circle.fill" / "exclamationmark.triangle.fill"
QColor symbolColor(bool isSuccess);  // the application's green / red
}  // namespace ToastLook

class FittedLabel;
class QVBoxLayout;

class ToastView : public QWidget {
    Q_OBJECT
public:
    explicit ToastView(QWidget* parent = nullptr);
    void setToast(const ToastMessage& toast);
    ToastMessage toast() const { return m_toast; }
    // The most a message wraps to: a longer one ends in an ellipsis, its whole text in the tooltip.
    static constexpr int kMessageLines = 3;
    // The height of a card with a one-line title and a message of `kMessageLines` lines, reckoned
    // from the card's own fonts and margins, not from a card laid out: no card is ever taller, so
    // the window can keep this much free for it whether a toast shows or not.
    static int tallestHeight();

signals:
    void dismissed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void applyColors();

    ToastMessage m_toast;
    FittedLabel* m_title = nullptr;
    FittedLabel* m_message = nullptr;
    QVBoxLayout* m_texts = nullptr;
    QWidget* m_dismiss = nullptr;
};
