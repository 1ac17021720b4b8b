// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one set of Trash folders: those the program moves items into are exactly those it lists,
// sizes and empties. The user's Trash, and on every mounted volume (disks, tmpfs, FUSE folders,
// network shares alike) the current user's `$top/.Trash/$uid` or `$top/.Trash-$uid`.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform {

// Why the user's Trash, reached through a link, is not a Trash: what lies where it leads is the
// user's own, and nothing of it is listed, sized, emptied or written to.
enum class TrashRefusal {
    none,
    leadsToHome,        // the home folder, or a folder that holds it
    leadsToUserFolder,  // a user folder (Documents, Downloads, ...), or a folder that holds one
    leadsToNonTrash,    // a folder holding what no Trash holds (anything but files/, info/ and
                        // the desktop's own size and purge records)
    leadsNowhere,       // a link to nothing
};

struct TrashFolder {
    QString path;         // the folder holding files/ and info/
    QString trustedRoot;  // where it is reached from without following links: home, or its volume's top
    QString volumeTop;    // the top folder of the volume it lies on (records may name places from it)
    TrashRefusal refusal = TrashRefusal::none;  // when set, `path` is the place as given and unused
    bool operator==(const TrashFolder&) const = default;
};

// The user's Trash `homeTrash` as the user's own layout places it, resolved once here: a linked
// `~/.local` (a dotfiles layout) or a linked Trash is the user's choice of where their Trash lies,
// as a folder they pick is. The path handed out has no link left in it: below the home folder it
// is given from `home` (its trusted root), elsewhere from its volume's top. Every caller that
// writes to, lists, sizes or empties the user's Trash reaches it through this one answer; below
// it nothing is followed (a `files/` that is a link is never entered).
// A Trash reached through a link is a Trash only where what it leads to is one: never the home
// folder, a user folder or a folder holding either, nor a folder holding anything a Trash does not
// hold; otherwise `refusal` says why, and no caller lists, sizes, empties or writes to it.
TrashFolder homeTrashFolder(const QString& homeTrash, const QString& home);
// The same from a mount table already read (mountInfoText()), so a caller that asks several
// questions of one moment reads the table once.
TrashFolder homeTrashFolder(const QString& homeTrash, const QString& home, const std::optional<QByteArray>& mountinfo);

// The user's Trash `homeTrash` first (whether or not it exists yet, as homeTrashFolder places
// it; left out when refused), then each usable Trash of the
// current user on every volume of this process's mount table, each once. `home` is the trusted root
// of the user's Trash. Automounter points are left alone: looking inside one would mount it.
QList<TrashFolder> trashFolders(const QString& homeTrash, const QString& home);
QList<TrashFolder> trashFolders(const QString& homeTrash, const QString& home,
                                const std::optional<QByteArray>& mountinfo);
// The same for the user's Trash and home folder as the platform names them now.
QList<TrashFolder> trashFolders();

// The usable Trash folders of the current user that exist on the volume whose top folder is `top`:
// `$top/.Trash/$uid` (only when `.Trash` is a sticky folder) and `$top/.Trash-$uid`, each a real
// folder (not a link) owned by the user.
QStringList existingTrashesOnVolume(const QString& top);

// Whether `path` is a real folder (not a link) owned by the current user: a Trash folder may be
// written to, listed and emptied only then.
bool isOwnTrashFolder(const QString& path);
// Whether `top`/.Trash is the shared Trash the freedesktop rules allow: a sticky folder, not a link.
bool hasSharedTrash(const QString& top);

// The top folder of the volume that holds the folder `resolvedFolder` (links already resolved):
// the longest mount point of this process's mount table that holds it. Empty when the table
// cannot be read.
QString volumeTopOf(const QString& resolvedFolder);
QString volumeTopOf(const QString& resolvedFolder, const std::optional<QByteArray>& mountinfo);

}  // namespace platform
