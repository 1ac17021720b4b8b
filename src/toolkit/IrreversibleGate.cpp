// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/IrreversibleGate.h"

#include <QMessageBox>
#include <QPushButton>

#include "platform/NameText.h"
#include "shell/ConfirmationBox.h"

namespace {
// openQuestion looks for this object name among a parent's direct children.
const char* const kQuestionName = "irreversibleQuestion";
// The question asked with no window under it (from the tray's popup, which closes as soon as
// another window opens over it).
QPointer<QMessageBox> s_parentless;
}

// When a question is already open over the same parent, that box is returned as it stands. The new
// question, onYes and onNo are dropped, so the second call's callbacks never run.
QMessageBox* IrreversibleGate::ask(QWidget* parent, const Question& question, OnYes onYes, std::function<void()> onNo) {
    if (QMessageBox* open = openQuestion(parent)) return open;
    QPushButton* act = nullptr;
    QMessageBox* box = ConfirmationBox::make(parent, question.title, question.text, question.actLabel, &act,
                                             /*deleteOnClose=*/true);
    box->setObjectName(kQuestionName);
    if (!question.detail.isEmpty()) ConfirmationBox::setDetail(box, question.detail);
    // A button's place in acts is the choice handed to onYes: the main act is 0, and the other
    // labels follow as 1, 2, ... in their given order.
    act->setProperty("actChoice", 0);
    QList<QAbstractButton*> acts{act};
    for (QString label : question.otherActLabels) {
        // A single '&' would become a mnemonic and vanish from the label; doubled, it shows as
        // written.
        label.replace(QLatin1Char('&'), QLatin1String("&&"));
        QPushButton* other = box->addButton(label, QMessageBox::DestructiveRole);
        other->setAutoDefault(false);
        other->setProperty("actChoice", int(acts.size()));
        acts << other;
    }
    const platform::IrreversibleAct what = question.act;
    QObject::connect(box, &QMessageBox::finished, box, [box, acts, what, onYes = std::move(onYes), onNo = std::move(onNo)] {
        // Any button outside acts, or no button at all (Escape, closing the box), gives -1, so
        // only onNo runs.
        const int choice = int(acts.indexOf(box->clickedButton()));
        if (choice >= 0) {
            if (onYes) onYes(platform::Consent(what), choice);
        } else if (onNo) {
            onNo();
        }
    });
    // A box with no parent is held in a guarded pointer so openQuestion can still find it. The
    // pointer goes null once the box deletes itself on close.
    if (!parent) {
        box->setWindowModality(Qt::ApplicationModal);
        s_parentless = box;
    }
    box->open();
    // Focus starts on the box's default button rather than on an act's button.
    if (QWidget* safe = box->defaultButton()) safe->setFocus();
    return box;
}

QMessageBox* IrreversibleGate::openQuestion(QWidget* parent) {
    if (!parent) return s_parentless && s_parentless->isVisible() ? s_parentless.data() : nullptr;
    for (QMessageBox* box : parent->findChildren<QMessageBox*>(kQuestionName, Qt::FindDirectChildrenOnly))
        if (box->isVisible()) return box;
    return nullptr;
}
