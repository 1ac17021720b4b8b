// SPDX-License-Identifier: GPL-3.0-or-later
#include "monitoring/sampling/TrashScan.h"

#include <QFile>
#include <algorithm>

#include "platform/Locations.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "platform/files/TreeWalk.h"

namespace TrashScan {

qint64 calculatePathSize(const QString& path) { return platform::files::walkedBytesAt(QFile::encodeName(path)); }

TrashTotals measureTrashFolders(const QStringList& trashFolders, int named) {
    TrashTotals totals;
    const auto larger = [](const TrashTotals::Entry& a, const TrashTotals::Entry& b) { return a.bytes > b.bytes; };
    for (qsizetype i = 0; i < trashFolders.size(); ++i) {
        if (trashFolders[i].isEmpty()) continue;  // a refused Trash of the user's: nothing to read
        const platform::TrashContents contents = platform::readTrash(trashFolders[i], QString(), named > 0);
        for (const platform::TrashEntry& entry : contents.entries) {
            totals.largest.insert(std::upper_bound(totals.largest.begin(), totals.largest.end(),
                                                   TrashTotals::Entry{{}, entry.allocatedBytes}, larger),
                                  {entry.displayName(), entry.allocatedBytes});
            if (totals.largest.size() > named) totals.largest.removeLast();
        }
        totals.bytes += contents.bytes;
        totals.count += contents.count;
        totals.keptCount += contents.keptCount;
        if (i > 0) totals.otherVolumesCount += contents.count;
        totals.freeableBytes += contents.freeableBytes;
    }
    return totals;
}

QStringList userTrashFolders() {
    QStringList folders;
    // The user's own Trash comes first even when it is refused (then as an empty place), so that
    // the others are told apart by their place in the list.
    const platform::TrashFolder own = platform::homeTrashFolder(platform::userTrashDirectory(), platform::homeDirectory());
    if (own.refusal != platform::TrashRefusal::none) folders << QString();
    for (const platform::TrashFolder& trash : platform::trashFolders()) folders << trash.path;
    return folders;
}

}  // namespace TrashScan
