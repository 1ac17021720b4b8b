// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a question's words say of its buttons: every button it names ('Quit Gracefully') is one it
// shows, or Cancel, so no sentence sends the user to a button that is not there.

#include <QRegularExpression>
#include <QStringList>

#include "toolkit/IrreversibleGate.h"

namespace testenv {

// The buttons `words` name in single quotes that are not among `shown`.
inline QStringList buttonsNamedButNotShown(const QString& words, const QStringList& shown) {
    static const QRegularExpression quoted(QStringLiteral("(?<![\\w])'([A-Z][^']*)'"));
    QStringList missing;
    for (auto it = quoted.globalMatch(words); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (!shown.contains(name)) missing << name;
    }
    return missing;
}

inline QStringList buttonsNamedButNotShown(const IrreversibleGate::Question& question) {
    return buttonsNamedButNotShown(question.text + QLatin1Char(' ') + question.detail,
                                   QStringList{question.actLabel} + question.otherActLabels + QStringList{"Cancel"});
}

}  // namespace testenv
