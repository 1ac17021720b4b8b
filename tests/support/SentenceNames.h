// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A name as the program's sentences hold it (a toast, a notice, a question): between U+2068 FIRST
// STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so the tests write their expected sentences
// with the marks the user's screen lays out.

#include <QString>

namespace testenv {

inline QString named(const QString& name) { return QChar(0x2068) + name + QChar(0x2069); }

}  // namespace testenv
