// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/ChannelReading.h"

#include <QDir>

#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

// canonicalFilePath resolves links and "." or ".." parts, so a folder named by a link and by its
// real path is noted once; it is empty for a place that does not exist.
void ChannelReading::noteUnread(const QString& place) {
    const QString real = QFileInfo(place).canonicalFilePath();
    const QString canonical = real.isEmpty() ? QDir::cleanPath(place) : real;
    if (!unreadPlaces.contains(canonical)) unreadPlaces << canonical;
}

QFileInfoList ChannelReading::list(const QString& folder, bool withHidden) {
    // An empty or absent folder is not an unread record: it simply holds no entries, and nothing
    // is noted.
    if (folder.isEmpty() || files::isAbsent(folder)) return {};
    const files::TextListing listing = files::listTextEntries(folder, withHidden);
    if (!listing.readable) noteUnread(folder);
    return listing.entries;
}

}  // namespace platform::apps
