// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where one of the program's own files (its settings and their lock, its history database) is
// read and written. A dotfiles manager (GNU Stow, yadm, chezmoi's link mode) links such a file to
// the user's repository: a final link that leads to a regular file of the user's is followed and
// the file is written there, so the link stays a link. Only the kind of what stands there is
// judged: a FIFO, a socket, a device, a folder, or a link to one of those or to nothing is no file
// of the program's. The folders above are the user's layout and are resolved, never judged. What
// the file holds is its owner's to judge: a link, or a file with other names, makes nothing the
// program's own (`reachedFromElsewhere`).

#include <QString>
#include <optional>

#include "platform/files/OwnedFd.h"
#include <sys/types.h>

namespace platform::files {

struct OwnFilePlace {
    // Where to read and write, with every link above it resolved: the file itself, or the regular
    // file its link leads to; for a missing file, where it is to be made. An exact text
    // (names::exactText): a link into a folder named in Latin-1 keeps its bytes, and every call on
    // the path takes them back with names::exactBytes (Qt's own classes through nameQtCanOpen).
    QString path;
    // Why the entry cannot be the program's file ("a FIFO", "a link to a folder"); empty when it can.
    QString refusal;
    // With a refusal: what stands at `path` ("a FIFO", "a device", "a folder", "another user's
    // file"), empty when nothing does. For a link that leads nowhere `path` is the place it names.
    QString kind;
    bool exists = false;  // something stands at `path` (always false with a refusal of a missing target)
    bool linked = false;  // the entry the caller named is a link
    nlink_t names = 0;    // how many names the file at `path` has (hard links), 0 when none stands there

    // Whether what stands at `path` can be reached by another way than the program's own name: a
    // link leads to it, or it has another name. Then only what it holds can make it the program's.
    bool reachedFromElsewhere() const { return linked || names > 1; }
};

OwnFilePlace ownFilePlace(const QString& path);

// How the file at `path` is reached, for a notice: "<path> is a link to <file>", with ", a file
// with other names too (hard links)" when it has them, "<path> has other names too (hard links)",
// or the path alone. In a sentence of the window each name is isolated (`inSentence`); on the
// terminal the names stand as they are.
enum class Naming { inSentence, plain };
QString howReached(const QString& path, const OwnFilePlace& place, Naming naming = Naming::inSentence);

// How a link at `path` leads to what is not the program's, for a notice: "<path> is a link to
// <target>, which is a FIFO" (`what` says what stands there: a kind, or "a file larger than 4 MB"),
// or "<path> is a link to <target>, where nothing is" when `what` is empty.
QString whereLinkLeads(const QString& path, const QString& target, const QString& what, Naming naming = Naming::inSentence);

// A name Qt's file classes (QSettings, QSaveFile) can open for the file at the exact text
// `exactPath`: the path itself when its bytes survive Qt's encoding, else the file's name inside its
// folder held open in `folder` (`/proc/self/fd/<n>/<name>`), valid for as long as `folder` is.
// Nothing when even the file's own name does not survive, or its folder cannot be opened.
std::optional<QString> nameQtCanOpen(const QString& exactPath, OwnedFd& folder);

// The file at `path` as it stands (its final component never followed): which file it is, its
// names, its size and when it last changed. Two looks compare equal while nobody has written,
// replaced or linked it between them.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    nlink_t names = 0;
    off_t size = 0;
    qint64 changedNs = 0;
    bool regular = false;
    bool operator==(const FileIdentity&) const = default;
};
std::optional<FileIdentity> fileIdentity(const QString& path);

}  // namespace platform::files
