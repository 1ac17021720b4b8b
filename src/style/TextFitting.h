// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one rule for a text longer than its room: a line ends in an ellipsis; a path keeps its file
// name and gives up folders in the middle behind an ellipsis (a path named in a sentence too); a
// sentence or a name wraps at word boundaries, the last allowed line elided. Nothing is cut without an ellipsis. FittedLabel draws
// by it.

#include <QFont>
#include <QString>
#include <QStringList>

namespace TextFitting {

// `text` on one line of at most `width` pixels of `font`: whole when it fits, else its start and an
// ellipsis. A line break in the text is shown as a blank.
QString elidedLine(const QString& text, const QFont& font, qreal width);

// `path` in at most `width` pixels of `font`: whole when it fits; else its first folder, an
// ellipsis and as many of its last folders as fit before the file name ("/home/…/2019/report.pdf");
// a file name that alone is too long is elided in its middle. A bare name (no slash) is a name,
// not a path: it is elided in its middle with no "…/" put before it.
QString elidedPath(const QString& path, const QFont& font, qreal width);

// `text` with the tokens that must not break made so: a number and its unit ("19.3 MB") joined by
// a no-break space, a colon and the number after it ("(:8765)") by a word joiner. For a text a
// widget of the desktop's own lays out (a question's box); wrappedLines applies it itself.
QString keptTogether(const QString& text);

// `text` with each name it isolates (between U+2068 and U+2069, as a sentence holds a name) that is
// wider than `width` pixels of `font` shortened in its middle as elidedPath shortens a path: a long
// path in a sentence gives up its middle folders, a long name its middle, never the sentence's words.
QString withNamesFitted(const QString& text, const QFont& font, qreal width);

// `text` broken into at most `maxLines` lines of `width` pixels of `font`, at word boundaries
// (inside a word only when the word alone is wider than a line, never inside a token keptTogether
// joins), its isolated names fitted first (withNamesFitted); the last line ends in an ellipsis
// when text is left over. A line break in the text always starts a new line.
QStringList wrappedLines(const QString& text, const QFont& font, qreal width, int maxLines);

}  // namespace TextFitting
