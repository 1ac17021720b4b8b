// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FinderScope.h"

#include <QFile>
#include <algorithm>

#include "core/PathText.h"
#include "platform/files/PathResolution.h"
#include "platform/files/ToolTreeMarks.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace FinderScope {
namespace {

// Strips every trailing slash but keeps the root: "/a//" becomes "/a", and "/" stays "/".
QByteArray withoutTrailingSlash(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
}

// With no slash, lastIndexOf gives -1 and the whole path is returned; "/a/b" gives "b".
QByteArray lastComponent(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

bool liesInside(const QByteArray& path, const QByteArray& folder) {
    // The added slash keeps "/home/al" from counting as inside "/home/a".
    return path == folder || path.startsWith(folder + '/');
}

QList<QByteArray> formsOf(const QString& path) {
    QList<QByteArray> forms{withoutTrailingSlash(PathText::exactBytes(path))};
    const QString real = platform::resolvedPath(path);
    // The resolved form is added only when it differs and is non-empty, so a path that cannot be
    // resolved is matched by its given bytes alone.
    if (!real.isEmpty() && real != path) forms << withoutTrailingSlash(PathText::exactBytes(real));
    return forms;
}

}  // namespace

bool isTrashFolderName(const QByteArray& name) { return name == ".Trash" || name.startsWith(".Trash-"); }

Offers::Offers(const QStringList& trashFolders, const QString& home) {
    for (const QString& folder : trashFolders) m_trashes += formsOf(folder);
    // An empty home leaves m_homes empty, which turns off both the home exemption and the snap
    // test.
    if (!home.isEmpty()) m_homes = formsOf(home);
}

Offers Offers::forHome(const QString& home) {
    QStringList paths;
    for (const platform::TrashFolder& trash : platform::trashFolders()) paths << trash.path;
    return Offers(paths, home);
}

bool Offers::isSetApart(const QByteArray& path, int fd, const QByteArray& name) const {
    // Trash is tested first, so a Trash inside the home folder is set apart before the home
    // exemption is reached.
    if (isTrashFolderName(name) || m_trashes.contains(path)) return true;
    // The home folder and the folders holding it are the user's layout, never a tool's tree.
    if (std::any_of(m_homes.begin(), m_homes.end(), [&](const QByteArray& home) { return liesInside(home, path); }))
        return false;
    // Each snap's own folder (and the folder holding them all).
    for (const QByteArray& home : m_homes) {
        const QByteArray snaps = home + "/snap";
        // With home "/home/al": "/home/al/snap" and "/home/al/snap/app" are set apart, while
        // "/home/al/snap/app/x" is not, since a further slash follows the app's name.
        if (path == snaps || (path.startsWith(snaps + '/') && path.indexOf('/', snaps.size() + 1) < 0)) return true;
    }
    // An open folder is checked for marks through its descriptor; with -1 the marks are looked up
    // by path.
    return (fd >= 0 ? platform::files::toolTreeMarkOf(fd, name) : platform::files::toolTreeMarkAt(path)) != nullptr;
}

bool Offers::offersFilesIn(const platform::files::WalkedFolder& folder, int fd, bool parentOffers) const {
    if (!folder.parent) return offersFilesInPath(QByteArray::fromStdString(folder.path()));
    // A parent that offers nothing ends the test before isSetApart runs, so everything below a
    // set-apart folder stays excluded without reading its marks.
    return parentOffers && !isSetApart(QByteArray::fromStdString(folder.path()), fd, QByteArray::fromStdString(folder.name));
}

bool Offers::offersFilesInPath(const QByteArray& path) const {
    const QByteArray folder = withoutTrailingSlash(path);
    for (const QByteArray& trash : m_trashes)
        if (liesInside(folder, trash)) return false;
    // Each folder on the way, from the top.
    for (qsizetype slash = folder.indexOf('/', 1);; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? folder : folder.left(slash);
        if (step != "/" && isSetApart(step, -1, lastComponent(step))) return false;
        if (slash < 0) return true;
    }
}

}  // namespace FinderScope
