// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether the file system lets this user remove an entry with everything it holds, read before the
// question: a folder that goes whole goes only when every entry below it can go too, so nothing is
// asked and then half removed.

#include <QByteArray>

#include "platform/files/RemovalPermission.h"

namespace platform {

struct TreeRemovalObstacle {
    enum class Kind {
        none,            // everything can go
        kept,            // `entry` stays, for `permission`
        mountedInside,   // `entry` is another volume's folder: a removal never crosses into it
        unreadable,      // `entry` could not be read, so what it holds is not known
        tooManyEntries,  // more entries than the bound: not all of them were read, so it is not known
    };
    Kind kind = Kind::none;
    RemovalPermission permission = RemovalPermission::allowed;
    QByteArray entry;  // the entry that stays, by its exact bytes

    explicit operator bool() const { return kind != Kind::none; }
};

// What keeps the entry at the absolute `nativePath` (exact bytes, a link judged as a link) or
// anything below it from being removed by this process's effective user, the first one met;
// reading at most `maxEntries` entries below it, and saying so when that bound is reached.
TreeRemovalObstacle treeRemovalObstacle(const QByteArray& nativePath, qint64 maxEntries);

}  // namespace platform
