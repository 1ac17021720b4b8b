// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Answers the irreversible gate's question the way a user does: by clicking one of its buttons.

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QVariant>

// The gate's question open anywhere in the application (null when none).
inline QMessageBox* openIrreversibleQuestion() {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* box = qobject_cast<QMessageBox*>(w);
            box && box->objectName() == QLatin1String("irreversibleQuestion") && box->isVisible())
            return box;
    return nullptr;
}

// Clicks the act's button (`choice` 0 is the first act, 1 the next); false when no question is open.
inline bool answerIrreversibleQuestion(int choice = 0) {
    QMessageBox* box = openIrreversibleQuestion();
    if (!box) return false;
    for (QAbstractButton* b : box->buttons())
        if (b->property("actChoice").isValid() && b->property("actChoice").toInt() == choice) {
            b->click();
            return true;
        }
    return false;
}

// Gives the safe answer (the default button, as Enter would); false when no question is open.
inline bool declineIrreversibleQuestion() {
    QMessageBox* box = openIrreversibleQuestion();
    if (!box || !box->defaultButton()) return false;
    box->defaultButton()->click();
    return true;
}
