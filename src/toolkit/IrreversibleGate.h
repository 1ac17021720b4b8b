// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one question before every act that cannot be undone. A screen asks here; only the user's
// yes makes the `platform::Consent` the engines' irreversible entry points require, so no button
// or shortcut reaches them unasked.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

#include "platform/Consent.h"

class QMessageBox;
class QWidget;

class IrreversibleGate {
public:
    struct Question {
        platform::IrreversibleAct act;
        QString title;
        QString text;       // says what goes, how much, and that it cannot be undone
        QString actLabel;   // the destructive button ("Empty Trash", "Delete Permanently")
        // Further ways of doing the act, each its own button ("Force Terminate" beside "Quit").
        QStringList otherActLabels = {};
        QString detail = {};  // a second paragraph under the text, when the text is a headline
    };
    // `choice` is 0 for `actLabel`, 1 + i for `otherActLabels[i]`.
    using OnYes = std::function<void(const platform::Consent& yes, int choice)>;

    // Opens the question window-modal over `parent`: Cancel is the default and the Escape answer,
    // no act's button ever is. `onYes` runs with the consent only when the user picks an act; any
    // other answer (Cancel, Escape, closing the box) runs nothing. The box deletes itself when closed; while one question is
    // open over `parent`, asking again returns that one. Object name "irreversibleQuestion". With no
    // parent the question is a window of its own, modal to the whole application.
    // `onNo`, when given, runs on every other answer.
    static QMessageBox* ask(QWidget* parent, const Question& question, OnYes onYes, std::function<void()> onNo = {});

    // The question now open over `parent` (null when none): for the screens' own tests.
    static QMessageBox* openQuestion(QWidget* parent);
};
