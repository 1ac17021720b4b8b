// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/FinderScope.h"

#include <QFile>
#include <algorithm>

#include "platform/Locations.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace FinderScope {
namespace {

QByteArray withoutTrailingSlash(QByteArray path) {
    while (path.size() > 1 && path.endsWith('/')) path.chop(1);
    return path;
}

// The folder's own name, or the last component of the root's whole path.
QByteArray lastComponent(const QByteArray& path) { return path.mid(path.lastIndexOf('/') + 1); }

bool hasEntry(const QByteArray& folder, const char* relative, bool wantFolder) {
    const auto info = platform::files::entryInfo(QFile::decodeName(folder + '/' + relative));
    return info && (wantFolder ? info->isDirectory() : info->isRegularFile());
}

bool liesInside(const QByteArray& path, const QByteArray& folder) {
    return path == folder || path.startsWith(folder + '/');
}

QList<QByteArray> formsOf(const QString& path) {
    QList<QByteArray> forms{withoutTrailingSlash(QFile::encodeName(path))};
    const QString real = platform::resolvedPath(path);
    if (!real.isEmpty() && real != path) forms << withoutTrailingSlash(QFile::encodeName(real));
    return forms;
}

}  // namespace

bool isSoftwareTreeTop(const QByteArray& path, const QList<QByteArray>& homes) {
    const QByteArray name = lastComponent(path);
    // Made by a package manager, a version control tool or an interpreter, by their names.
    if (name == "node_modules" || name == ".git" || name == "__pycache__") return true;
    // Each snap's own folder (and the folder holding them all).
    for (const QByteArray& home : homes)
        if (path == home + "/snap" || (path.startsWith(home + "/snap/") && path.indexOf('/', home.size() + 6) < 0))
            return true;
    // The marks a tool leaves at the top of what it made.
    if (hasEntry(path, "pyvenv.cfg", false)) return true;  // a Python virtual environment
    // A Go module cache: pkg/mod with the module downloads it keeps.
    if (name == "mod" && lastComponent(path.left(path.size() - 4)) == "pkg" && hasEntry(path, "cache/download", true))
        return true;
    // An Android SDK: its tools folder beside another of the folders its manager lays out.
    if (!hasEntry(path, "platform-tools", true) && !hasEntry(path, "build-tools", true)) return false;
    int sdkFolders = 0;
    for (const char* folder : {"platform-tools", "build-tools", "platforms", "licenses", "cmdline-tools", "emulator",
                               "system-images"})
        sdkFolders += hasEntry(path, folder, true) ? 1 : 0;
    return sdkFolders >= 2;
}

Offers::Offers(const QStringList& trashFolders, const QString& home) {
    for (const QString& folder : trashFolders) m_trashes += formsOf(folder);
    if (!home.isEmpty()) m_homes = formsOf(home);
}

Offers::Offers(const Offers& other) : m_trashes(other.m_trashes), m_homes(other.m_homes) {}

Offers Offers::forHome(const QString& home) {
    QStringList paths{home + "/.local/share/Trash"};
    for (const platform::TrashFolder& trash : platform::trashFolders()) paths << trash.path;
    return Offers(paths, home);
}

bool isTrashFolderName(const QByteArray& name) { return name == ".Trash" || name.startsWith(".Trash-"); }

bool Offers::liesInTrash(const QByteArray& path) const {
    for (const QByteArray& component : path.split('/'))
        if (isTrashFolderName(component)) return true;
    for (const QByteArray& trash : m_trashes)
        if (liesInside(path, trash)) return true;
    return false;
}

bool Offers::offersFilesIn(const platform::files::WalkedFolder& folder) const {
    {
        const QMutexLocker lock(&m_lock);
        if (const auto known = m_answered.find(&folder); known != m_answered.end()) return known->second;
    }
    const QByteArray path = QByteArray::fromStdString(folder.path());
    // The walk's root is judged with every folder above it; each folder below by its own marks.
    const bool offered = folder.parent ? offersFilesIn(*folder.parent) && !liesInTrash(path) &&
                                             !isSoftwareTreeTop(path, m_homes)
                                       : offersFilesInPath(path);
    const QMutexLocker lock(&m_lock);
    m_answered.emplace(&folder, offered);
    return offered;
}

bool Offers::offersFilesInPath(const QByteArray& path) const {
    const QByteArray folder = withoutTrailingSlash(path);
    if (liesInTrash(folder)) return false;
    for (qsizetype slash = folder.indexOf('/', 1); ; slash = folder.indexOf('/', slash + 1)) {
        const QByteArray step = slash < 0 ? folder : folder.left(slash);
        // The home folder and the folders holding it are the user's layout, never a tool's tree.
        const bool holdsHome = std::any_of(m_homes.begin(), m_homes.end(),
                                           [&](const QByteArray& home) { return liesInside(home, step); });
        if (!holdsHome && isSoftwareTreeTop(step, m_homes)) return false;
        if (slash < 0) return true;
    }
}

}  // namespace FinderScope
