// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One item an act left in place, with why: the pair a sentence about what stayed is made of. It
// has no form without its cause, so nothing that stayed can be passed on as a bare name or count.

#include <QString>

class KeptItem {
public:
    // `name`: the item as the user knows it (its last component, as a list draws it); `cause`: why
    // it stayed, as a clause ("it is marked immutable", "the system answered: No space left on
    // device"). A cause that is empty is said as the act not having been able to go on.
    KeptItem(QString name, QString cause)
        : m_name(std::move(name)), m_cause(cause.isEmpty() ? QStringLiteral("it could not be removed") : std::move(cause)) {}

    const QString& name() const { return m_name; }
    const QString& cause() const { return m_cause; }

    // A sentence's own words as a clause: "It is a protected location." -> "it is a protected
    // location", so a message written to stand alone can follow "because".
    static QString clauseOf(const QString& sentence) {
        QString clause = sentence.trimmed();
        while (clause.endsWith(u'.')) clause.chop(1);
        if (clause.size() > 1 && clause[0].isUpper() && !clause[1].isUpper()) clause[0] = clause[0].toLower();
        return clause;
    }

    bool operator==(const KeptItem&) const = default;

private:
    QString m_name;
    QString m_cause;
};
