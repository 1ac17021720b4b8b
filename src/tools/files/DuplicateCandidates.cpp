// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateCandidates.h"

#include <QFile>

#include "platform/files/PathResolution.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace DuplicateCandidates {

Offered::Offered(const QStringList& trashFolders) {
    for (const QString& folder : trashFolders) {
        QStringList forms{folder};
        const QString real = platform::resolvedPath(folder);
        if (!real.isEmpty() && real != folder) forms << real;
        for (const QString& form : forms) {
            QByteArray prefix = QFile::encodeName(form);
            while (prefix.endsWith('/')) prefix.chop(1);
            m_trashPrefixes << prefix + '/';
        }
    }
}

Offered Offered::forThisSession() {
    QStringList paths;
    for (const platform::TrashFolder& trash : platform::trashFolders()) paths << trash.path;
    return Offered(paths);
}

bool Offered::admits(const platform::files::WalkedFolder& folder, const std::string& folderPath, const char* name) const {
    if (name[0] == '.') return false;
    // The root's name is its whole path, which the user chose: only the folders below it count.
    for (const platform::files::WalkedFolder* f = &folder; f && f->parent; f = f->parent)
        if (!f->name.empty() && f->name[0] == '.') return false;
    const QByteArray inside = QByteArray::fromStdString(folderPath) + '/';
    for (const QByteArray& prefix : m_trashPrefixes)
        if (inside.startsWith(prefix)) return false;
    return true;
}

}  // namespace DuplicateCandidates
