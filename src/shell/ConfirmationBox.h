// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The question asked before something that cannot be undone ("Empty Trash", "Reset Everything"):
// a warning box whose destructive button is never the default. Cancel is the default and has
// the focus, so Enter or Escape keeps everything; only a click on the destructive button goes
// ahead. Button texts carry no mnemonic marks.

#include <QMessageBox>

class QPushButton;

namespace ConfirmationBox {

// A window-modal box (deleted on close when `deleteOnClose`); `destructive` receives its
// destructive button.
QMessageBox* make(QWidget* parent, const QString& title, const QString& text, const QString& destructiveLabel,
                  QPushButton** destructive, bool deleteOnClose = false);
// The sentences under the question, wrapped by the same rule as its text.
void setDetail(QMessageBox* box, const QString& detail);

}  // namespace ConfirmationBox
