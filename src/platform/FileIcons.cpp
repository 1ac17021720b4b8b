// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FileIcons.h"

#include <QFile>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QMimeDatabase>
#include <sys/stat.h>

namespace platform {

QIcon genericFolderIcon() {
    QFileIconProvider provider;
    return provider.icon(QAbstractFileIconProvider::Folder);
}

QIcon iconForPath(const QString& path) {
    const QFileInfo info(path);
    // A broken link does not exist by QFileInfo's test but is still an entry, so only a path that
    // is neither gets the folder icon.
    if (!info.exists() && !info.isSymLink()) return genericFolderIcon();
    QFileIconProvider provider;
    return provider.icon(info);
}

QIcon iconForEntry(const QByteArray& path) {
    const QString text = QFile::decodeName(path);
    // When decoding and re-encoding gives back the same bytes, the text names this very entry and
    // the full lookup can use it; otherwise only lstat on the raw bytes sees it.
    if (QFile::encodeName(text) == path) return iconForPath(text);
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return genericFolderIcon();
    return iconForName(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)), S_ISDIR(st.st_mode));
}

QIcon iconForEntry(const QByteArray& path, bool isDirectory) {
    struct stat st {};
    // The recorded kind is used only when the entry cannot be looked at now.
    if (::lstat(path.constData(), &st) == 0) return iconForEntry(path);
    return iconForName(QFile::decodeName(path.mid(path.lastIndexOf('/') + 1)), isDirectory);
}

QIcon iconForName(const QString& name, bool isDirectory) {
    if (isDirectory) return genericFolderIcon();
    // Matched by extension alone, so nothing is read from the disk.
    const QMimeType type = QMimeDatabase().mimeTypeForFile(name, QMimeDatabase::MatchExtension);
    QIcon icon = QIcon::fromTheme(type.iconName());
    // A theme lacking the specific icon may still have the broader one, and failing both the plain
    // file icon is drawn.
    if (icon.isNull()) icon = QIcon::fromTheme(type.genericIconName());
    if (icon.isNull()) icon = QFileIconProvider().icon(QAbstractFileIconProvider::File);
    return icon;
}

}  // namespace platform
