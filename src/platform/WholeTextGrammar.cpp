// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/WholeTextGrammar.h"

namespace platform {

// "\A(?:pattern)\z": \z is the end of the text itself, never the place before a final line break.
WholeTextGrammar::WholeTextGrammar(const QString& pattern)
    : m_expression(QRegularExpression::anchoredPattern(pattern)) {}

}  // namespace platform
