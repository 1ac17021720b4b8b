// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small lexical path helpers shared by the records (no file-system access).

#include <QByteArray>
#include <QString>

namespace PathText {

// The last component of a path, as a file location reports it: "/a/b/" -> "b", "/" -> "/".
QString lastComponent(const QString& path);

// The last extension of the last component, without the dot ("archive.tar.gz" -> "gz"); empty
// when there is none. A leading dot alone (".profile") is not an extension.
QString lastExtension(const QString& path);

// The path with "." and ".." components removed and repeated or trailing slashes dropped,
// without touching the file system ("/a/./b/../c/" -> "/a/c").
QString standardized(const QString& path);

// A name or path as it may be drawn so that what the user sees is what is acted on: bytes that
// are not UTF-8 appear as "\\xE9", and control and bidirectional formatting characters (a line
// break, a right-to-left override) appear as "\\u202E" instead of acting on the layout.
QString visibleName(const QByteArray& nameBytes);
QString visibleName(const QString& name);
// A name as a sentence holds it: visible and isolated (platform::names::inSentence).
QString inSentence(const QString& name);
QString inSentence(const QByteArray& nameBytes);

// A path below `home` as a sentence names it, "~/data"; any other path as it is.
QString belowHome(const QString& path, const QString& home);

// A path's exact bytes as a text that tells every name apart: UTF-8 where the bytes are UTF-8,
// each other byte as the lone surrogate U+DC80 + byte (which no decoding of UTF-8 produces), so
// "a\xE9" and "a\xE8" stay two texts where a lossy decoding makes both "a\uFFFD". Only an
// identity and a text to draw (visibleName shows those bytes as "\xE9"); the file system is
// reached by the bytes themselves.
QString exactText(const QByteArray& bytes);
// The bytes an exactText stands for: each lone U+DC80..U+DCFF back to its byte, the rest UTF-8.
QByteArray exactBytes(const QString& text);

}  // namespace PathText
