// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/ShownNames.h"

#include <QFile>

#include "core/PathText.h"
#include "core/ScannedItem.h"

namespace ShownNames {

QString name(const ScannedItem& item) {
    QByteArray bytes = item.nativePath;
    while (bytes.size() > 1 && bytes.endsWith('/')) bytes.chop(1);
    const QByteArray last = bytes.mid(bytes.lastIndexOf('/') + 1);
    // A producer that named the item otherwise (a Trash entry by its original name) keeps its name.
    if (bytes.isEmpty() || QFile::decodeName(last) != item.name) return PathText::visibleName(item.name);
    return PathText::visibleName(last);
}

QString path(const ScannedItem& item) { return path(item.path, item.nativePath); }

QString path(const QString& path, const QByteArray& nativePath) {
    return nativePath.isEmpty() ? PathText::visibleName(path) : PathText::visibleName(nativePath);
}

}  // namespace ShownNames
