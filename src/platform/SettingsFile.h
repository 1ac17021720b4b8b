// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the settings store checks about its own file: before Qt opens it (a regular file of a
// sensible size, else it would wait on a FIFO or read without end), what it holds (this program's
// settings, or something of the user's behind a link), after Qt has read it (a line that swallows
// the keys after it), and, when a save failed, why.

#include <QByteArray>
#include <QString>
#include <array>
#include <optional>

namespace platform::settings_file {

// The tags the store writes before every value, so that a value's type survives the INI file
// ("bool:true", "int:42", "list:[...]").
namespace tags {
inline constexpr const char* boolean = "bool:";
inline constexpr const char* integer = "int:";
inline constexpr const char* real = "double:";
inline constexpr const char* text = "string:";
inline constexpr const char* list = "list:";
inline constexpr const char* data = "data:";
inline constexpr const char* date = "date:";
inline constexpr const char* map = "map:";
inline constexpr std::array all{boolean, integer, real, text, list, data, date, map};
}  // namespace tags

// Why `text` is not this program's settings ("binary data", "other text"); nothing when it is. Its settings are what the store writes, by an earlier version
// too, and what a user makes of them by hand: INI lines in the [General] group whose key is one of
// the program's (harborstead.*, vellomar.*) or whose value carries a store's tag, with blank and
// comment lines between them. An empty file (or one of blanks only) is one the store may fill.
std::optional<QString> whyNotItsSettings(const QByteArray& text);

// Why an entry cannot be read as this program's own file.
struct Unreadable {
    QString why;      // as said of the entry: "a FIFO", "a link to a device", "larger than 4 MB"
    bool linked = false;  // the entry is a link: the user's, as is what it leads to
    QString target;   // where the link leads (an exact text)
    QString what;     // what stands there: "a FIFO", "a file larger than 4 MB"; empty when nothing does
};

// Why the entry at `path` cannot be read as this program's own file; nothing when there is no
// entry or it is a regular file within the limit, or a link to a regular file of the user's within
// the limit (files::ownFilePlace), whose bytes then go to `bytes` (left empty when there is no entry).
std::optional<Unreadable> unreadableReason(const QString& path, QByteArray* bytes);

// Whether a line of the INI text opens a quoted value it never closes. Qt writes every quote of a
// value escaped, so such a line was not written by it, and Qt reads every line after it into that
// one value: the keys there are lost without an error.
bool leavesQuoteOpen(const QByteArray& text);

// Why files cannot be written in `folder` now ("No space left on device", "Read-only file
// system", "Permission denied"), found by writing a small probe file there and removing it;
// nothing when the probe was written.
std::optional<QString> whyWritesFail(const QString& folder);

}  // namespace platform::settings_file
