// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A grammar a whole text must match, from its start to its true end: the one way names that reach
// a command or a path are validated, so a trailing line break (which `$` lets through) or any
// other character outside the grammar is refused.

#include <QRegularExpression>
#include <QString>

namespace platform {

class WholeTextGrammar {
public:
    // `pattern` holds no anchors of its own: it is matched against the whole text only.
    explicit WholeTextGrammar(const QString& pattern);
    bool matches(const QString& text) const { return match(text).hasMatch(); }
    // The match with its captures; no match unless the whole text matches.
    QRegularExpressionMatch match(const QString& text) const { return m_expression.match(text); }
    bool isValid() const { return m_expression.isValid(); }

private:
    QRegularExpression m_expression;
};

}  // namespace platform
