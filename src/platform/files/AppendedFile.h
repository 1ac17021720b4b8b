// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of this program's own that it only ever adds lines to (the record of removals): opened
// for appending without following a link, a FIFO or a device never written to, and a file found at
// its name written to only while it is still the program's own, as its settings are: one name, this
// user's, holding only lines of its own. Each line is written in one call so a crash leaves at most
// a torn last line, and starts on a line of its own, so a line that did not all go (a full disk),
// this writer's or another's, never takes the next one with it: readers pass over the empty lines
// this leaves.

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/files/OwnedFd.h"

namespace platform::files {

class AppendedFile {
public:
    // Whether a file's whole text is lines of its own writer's (torn ones included).
    using OwnText = std::function<bool(const QByteArray& text)>;

    // Opens (creating it, mode 0600, in a folder that exists: none is made) the file at `path`. A
    // link, a FIFO, a device or a folder there is left alone and nothing is written; so is a file
    // found there with another name too (a hard link), of another user, longer than `readLimit`,
    // or whose text `isOwnText` does not take for its own.
    AppendedFile(const QString& path, const OwnText& isOwnText, qint64 readLimit);

    bool isOpen() const { return m_fd.isOpen(); }
    // Why the file found at the path was left alone ("has other names too (hard links)", "holds
    // other text"); empty when it is open or when it could not be opened at all.
    QString refusal() const { return m_refusal; }
    // Whether this open created the file (no earlier file was there).
    bool created() const { return m_created; }
    // Adds `line` (which ends with its newline) in one write, after a newline of its own; false
    // when it did not all go.
    bool append(const QByteArray& line);
    // The file's length now, others' lines included; -1 when it cannot be told.
    qint64 size() const;

private:
    OwnedFd m_fd;
    bool m_created = false;
    QString m_refusal;
};

// Removes the file at `path` itself (a link as the link); false when something is still there.
bool removeOwnFile(const QString& path);

}  // namespace platform::files
