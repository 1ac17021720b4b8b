// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text of a button or a menu entry shown exactly as written. Qt reads "&" there as the mark of
// a keyboard mnemonic: "Safe & Reversible" would show an underlined blank and answer to Alt+Space.
// An ampersand meant as a word is doubled; labelShown() gives back the words the user reads.

#include <QString>

inline QString literalLabel(QString text) { return text.replace(QLatin1Char('&'), QStringLiteral("&&")); }

inline QString labelShown(QString label) { return label.replace(QStringLiteral("&&"), QStringLiteral("&")); }
