// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the finders (duplicates, Large Files) may offer: their walk reads every tree, but a file in
// a Trash, or in a tree a tool made and keeps for itself, is never offered: a virtual environment
// (a folder with `pyvenv.cfg`), `node_modules`, a Git work tree's `.git`, a snap's own folder
// (`~/snap/<app>`), an SDK's or a module cache's layout (`~/Android/Sdk`, `~/go/pkg/mod`).
// Removing a copy there breaks the software that made it; the user's own copy is elsewhere.

#include <QByteArray>
#include <QList>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <unordered_map>

namespace platform::files {
struct WalkedFolder;
}

namespace FinderScope {

// Whether a folder of this name is a volume's Trash (".Trash", ".Trash-1000").
bool isTrashFolderName(const QByteArray& name);

// Whether the folder at `path` (exact bytes, no link in it) is the top of a tree a tool made, by
// its name or the marks the tool leaves in it; `homes` are the home folder's forms (as given and
// resolved), below whose `snap` folder every application's folder is its own.
bool isSoftwareTreeTop(const QByteArray& path, const QList<QByteArray>& homes);

class Offers {
public:
    // Built once per scan: `trashFolders` are the Trash folders as the platform names them (each
    // also taken with its links resolved, as a walk's root is), `home` the user's home folder.
    Offers(const QStringList& trashFolders, const QString& home);
    // For the home folder `home`: the Trash folders the platform names now and the one the
    // desktop keeps in `home`.
    static Offers forHome(const QString& home);

    Offers(const Offers& other);

    // Whether the files of the walked `folder` may be offered: it lies in no Trash and in no tree
    // a tool made (the walk's root included). Answers each folder once; callable from the walk's threads.
    bool offersFilesIn(const platform::files::WalkedFolder& folder) const;
    // The same for the folder at `path` (exact bytes), judged from the path alone and the marks
    // of each folder on it.
    bool offersFilesInPath(const QByteArray& path) const;

private:
    bool liesInTrash(const QByteArray& path) const;

    QList<QByteArray> m_trashes;  // each Trash folder, without a trailing slash
    QList<QByteArray> m_homes;
    mutable QMutex m_lock;
    mutable std::unordered_map<const platform::files::WalkedFolder*, bool> m_answered;
};

}  // namespace FinderScope
