// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SizeScanner.h"

#include <QFile>

#include "core/PathText.h"
#include "platform/files/TreeWalk.h"

namespace files = platform::files;

// One function-local static, built on first call. Sharing it is harmless because the scanner keeps
// no state.
SizeScanner& SizeScanner::shared() {
    static SizeScanner scanner;
    return scanner;
}

// Converts the path to its exact bytes and delegates, so both entry points give the same figure.
qint64 SizeScanner::calculateSize(const QString& url, qint64 maxItems) const {
    return calculateNativeSize(PathText::exactBytes(url), maxItems);
}

// The walk itself, its budget and the hard-link counting all happen in files::allocatedSizeOf.
qint64 SizeScanner::calculateNativeSize(const QByteArray& nativePath, qint64 maxItems) const {
    return files::allocatedSizeOf(nativePath, maxItems);
}
