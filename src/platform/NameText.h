// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// How a name (a file's, a path, an application's) becomes text on screen: drawn as it is, with the
// bytes that are not UTF-8 and the characters that act on the layout shown escaped; inside a
// sentence it is also isolated, so it cannot turn the sentence around it.

#include <QByteArray>
#include <QString>

namespace platform::names {

// Shown as it is: "\\xE9" for a byte that is not UTF-8, "\\u202E" for a character that would act on
// the layout (controls, bidirectional marks, overrides and isolates, line separators).
QString visible(const QByteArray& nameBytes);
QString visible(const QString& name);

// A name as a sentence (a notice, a toast, a question) holds it: visible, between U+2068 FIRST
// STRONG ISOLATE and U+2069 POP DIRECTIONAL ISOLATE, so its own direction stays inside it and the
// words around it keep their order. The marks also tell a label where the name is, to shorten a
// long one in its middle.
QString inSentence(const QString& name);
QString inSentence(const QByteArray& nameBytes);

// A sentence as a banner, toast or question draws it: its line breaks and the isolates of its
// names kept (one left open is closed at the end), every other character that acts on the layout
// shown escaped, so a name put in without inSentence still cannot turn the sentence around.
QString shownSentence(const QString& sentence);

// Bytes kept in a text (each byte that is not UTF-8 as U+DC80 + byte) and back again.
QString exactText(const QByteArray& bytes);
QByteArray exactBytes(const QString& text);

}  // namespace platform::names
