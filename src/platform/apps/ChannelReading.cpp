// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/ChannelReading.h"

#include "platform/files/FolderListing.h"
#include "platform/files/OutsideFile.h"

namespace platform::apps {

QFileInfoList ChannelReading::list(const QString& folder, bool withHidden) {
    if (folder.isEmpty() || files::isAbsent(folder)) return {};
    const files::TextListing listing = files::listTextEntries(folder, withHidden);
    if (!listing.readable) unreadPlaces << folder;
    return listing.entries;
}

}  // namespace platform::apps
