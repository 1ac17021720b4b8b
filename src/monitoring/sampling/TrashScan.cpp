// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/TrashScan.h"

#include <QFile>

#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace TrashScan {

qint64 calculatePathSize(const QString& path) { return platform::files::walkedBytesAt(QFile::encodeName(path)); }

TrashTotals measureTrashFolders(const QStringList& trashFolders) {
    TrashTotals totals;
    for (const QString& trash : trashFolders) {
        const platform::TrashContents contents = platform::readTrash(trash, QString(), false);
        totals.bytes += contents.bytes;
        totals.count += contents.count;
        totals.freeableBytes += contents.freeableBytes;
    }
    return totals;
}

QStringList userTrashFolders() {
    QStringList folders;
    for (const platform::TrashFolder& trash : platform::trashFolders()) folders << trash.path;
    return folders;
}

}  // namespace TrashScan
