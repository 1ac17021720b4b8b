// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file of this program's own that it only ever adds lines to (the record of removals): opened
// for appending without following a link, a FIFO or a device never written to, each line written
// in one call so a crash leaves at most a torn last line. Each line starts on a line of its own,
// so a line that did not all go (a full disk), this writer's or another's, never takes the next
// one with it: readers pass over the empty lines this leaves.

#include <QByteArray>
#include <QString>

#include "platform/files/OwnedFd.h"

namespace platform::files {

class AppendedFile {
public:
    // Opens (creating it, mode 0600, in a folder that exists: none is made) the file at `path`;
    // a link, a FIFO, a device or a folder there is left alone and nothing is written.
    explicit AppendedFile(const QString& path);

    bool isOpen() const { return m_fd.isOpen(); }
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
};

// Removes the file at `path` itself (a link as the link); false when something is still there.
bool removeOwnFile(const QString& path);

}  // namespace platform::files
