// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where one of the program's own files (its settings and their lock, its history database) is
// read and written. A dotfiles manager (GNU Stow, yadm, chezmoi's link mode) links such a file to
// the user's repository: a final link that leads to a regular file of the user's is followed and
// the file is written there, so the link stays a link. Only the kind of what stands there is
// judged: a FIFO, a socket, a device, a folder, or a link to one of those or to nothing is no file
// of the program's. The folders above are the user's layout and are resolved, never judged.

#include <QString>

namespace platform::files {

struct OwnFilePlace {
    // Where to read and write, with every link above it resolved: the file itself, or the regular
    // file its link leads to; for a missing file, where it is to be made.
    QString path;
    // Why the entry cannot be the program's file ("a FIFO", "a link to a folder"); empty when it can.
    QString refusal;
    bool exists = false;  // something stands at `path` (always false with a refusal of a missing target)
    bool linked = false;  // the entry the caller named is a link
};

OwnFilePlace ownFilePlace(const QString& path);

}  // namespace platform::files
