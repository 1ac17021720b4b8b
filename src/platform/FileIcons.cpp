// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileIcons.h"

#include <QFileIconProvider>
#include <QFileInfo>

namespace platform {

QIcon genericFolderIcon() {
    QFileIconProvider provider;
    return provider.icon(QAbstractFileIconProvider::Folder);
}

QIcon iconForPath(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists() && !info.isSymLink()) return genericFolderIcon();
    QFileIconProvider provider;
    return provider.icon(info);
}

}  // namespace platform
