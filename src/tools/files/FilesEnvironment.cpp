#include "tools/files/FilesEnvironment.h"

#include "platform/files/DirectoryWalker.h"

bool isUnchangedSinceScan(const ScannedItem& item) {
    if (!item.dateModified) return false;
    const auto info = platform::files::entryInfo(item.path);
    if (!info || !info->isRegularFile() || !info->modified) return false;
    const bool sameSize = info->logicalSize == item.size || info->allocatedSize == item.size;
    return sameSize && *info->modified == *item.dateModified;
}
