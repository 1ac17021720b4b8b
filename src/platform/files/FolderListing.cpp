// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderListing.h"

#include <QDir>
#include <QFile>

#include "platform/NameText.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"

namespace platform::files {

TextListing listTextEntries(const QString& folder, bool withHidden) {
    TextListing listing;
    // Only the folder's own path has its links resolved here; an empty result leaves the listing
    // unreadable.
    const QString real = resolvedPath(folder);
    if (real.isEmpty()) return listing;
    const auto entries = readFolder(QFile::encodeName(real));
    if (!entries) return listing;
    listing.readable = true;
    const QString shown = QDir::cleanPath(folder);
    for (const FolderEntry& entry : *entries) {
        const QByteArray bytes = QByteArray::fromStdString(entry.name);
        // Hidden means the name starts with '.'.
        if (!withHidden && bytes.startsWith('.')) continue;
        const QString name = QFile::decodeName(bytes);
        // A name that does not come back to the same bytes after decoding could not name its file
        // again as text, so it is counted and left out.
        if (QFile::encodeName(name) != bytes) {
            ++listing.namesNotText;
            continue;
        }
        // Paths are built under the folder as the caller gave it, cleaned, rather than under the
        // resolved one.
        listing.entries << QFileInfo(shown + QLatin1Char('/') + name);
    }
    return listing;
}

QStringList listExactEntries(const QString& folder, bool withHidden) {
    QStringList paths;
    const QString real = resolvedPath(folder);
    if (real.isEmpty()) return paths;
    const auto entries = readFolder(QFile::encodeName(real));
    if (!entries) return paths;
    const QString shown = QDir::cleanPath(folder);
    for (const FolderEntry& entry : *entries) {
        const QByteArray bytes = QByteArray::fromStdString(entry.name);
        if (!withHidden && bytes.startsWith('.')) continue;
        // exactText keeps every name, including ones that are not UTF-8, so only hidden entries
        // are left out here.
        paths << shown + QLatin1Char('/') + names::exactText(bytes);
    }
    return paths;
}

}  // namespace platform::files
