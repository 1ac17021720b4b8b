/*
 * Sizes a folder by its allocated bytes on disk through one process-wide scanner, counting at most
 * a given number of entries.
 */
#include "core/APFSScanner.h"

#include <QFile>

#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

APFSScanner& APFSScanner::shared() {
    static APFSScanner scanner;
    return scanner;
}

qint64 APFSScanner::calculateSize(const QString& url, qint64 maxItems) const {
    return files::allocatedSizeOf(QFile::encodeName(url), maxItems);
}
