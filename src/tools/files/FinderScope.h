// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the finders (duplicates, Large Files) may offer: their walk reads every tree, but a file in
// a Trash, or in a tree a tool made and keeps for itself, is never offered. A tool's tree is known
// by the marks the tool writes at its top (platform::files::toolTreeMarkOf: a cache's signed
// CACHEDIR.TAG, conda-meta/, pyvenv.cfg, an SDK's licences, a module cache's downloads,
// node_modules, .git) and a snap's own folder (`~/snap/<app>`) by its place. Removing a copy there
// breaks the software that made it; the user's own copy is elsewhere.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace platform::files {
struct WalkedFolder;
}

namespace FinderScope {

// Whether a folder of this name is a volume's Trash (".Trash", ".Trash-1000").
bool isTrashFolderName(const QByteArray& name);

class Offers {
public:
    // Built once per scan: `trashFolders` are the Trash folders (each also taken with its links
    // resolved, as a walk's root is), `home` the user's home folder.
    Offers(const QStringList& trashFolders, const QString& home);
    // For the home folder `home`: the Trash folders as the platform names them now. A Trash the
    // platform refuses (a link to Documents) is no Trash here either.
    static Offers forHome(const QString& home);

    // Whether the files of the walked `folder`, open as `fd`, may be offered, given the answer
    // for its parent (`parentOffers`): it is no Trash and carries no tool's mark. The walk's root
    // is judged with every folder above it. Asked once per folder as the walk passes it, from the
    // walk's threads.
    bool offersFilesIn(const platform::files::WalkedFolder& folder, int fd, bool parentOffers) const;
    // The same for the folder at `path` (exact bytes), judged from the path and the marks of each
    // folder on it.
    bool offersFilesInPath(const QByteArray& path) const;

private:
    // Whether the folder at `path`, open as `fd` (or not open: -1) and called `name`, is a Trash
    // or the top of a tool's tree.
    bool isSetApart(const QByteArray& path, int fd, const QByteArray& name) const;

    QList<QByteArray> m_trashes;  // each Trash folder, without a trailing slash
    QList<QByteArray> m_homes;
};

}  // namespace FinderScope
