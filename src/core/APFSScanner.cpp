#include "core/APFSScanner.h"

#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

APFSScanner& APFSScanner::shared() {
    static APFSScanner scanner;
    return scanner;
}

qint64 APFSScanner::calculateSize(const QString& url, qint64 maxItems) const {
    // lstat: a link is sized as the link itself, whatever it points at.
    const auto info = files::entryInfo(url);
    if (!info) return 0;
    if (!info->isDirectory()) return info->allocatedSize;
    const auto total = files::allocatedSizeBelow(url, maxItems);
    return total ? total->bytes : 0;
}
