// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folders hold the user's own data, known by the marks such data carries (one table): a mail
// or browser profile's files, a virtual machine's disks and settings, a game's saves, documents and
// photos. Read in a folder's first three levels, through the one tree walk (no link followed, no
// other volume entered), so a folder a variable names is judged by what it holds.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform::files {

struct UserDataFound {
    QString what;      // "a mail or browser profile", "a virtual machine's disks", ...
    QByteArray entry;  // the entry carrying the mark, below the folder ("k3x.default/prefs.js")

    bool operator==(const UserDataFound&) const = default;
};

// The user's data the folder at `path` (its links resolved first: a variable may name a link to
// the folder) holds by the marks of its files in its first three levels and of its folders in the
// first two: the first row of the table met, the same whatever order the walk reads in. None when
// it holds none, or is no folder that can be read.
std::optional<UserDataFound> userDataIn(const QString& path);

}  // namespace platform::files
