// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/PathFacts.h"

#include <QFile>
#include <sys/stat.h>
#include <utility>

#include "platform/files/TreeWalk.h"

namespace platform {

namespace {

// A FIFO, socket or device stays PathKind::other. st_blocks counts 512-byte units whatever the
// volume's block size, so 8 blocks give 4096 bytes.
PathFacts factsOf(const struct stat& st) {
    PathFacts facts;
    if (S_ISREG(st.st_mode)) facts.kind = PathKind::file;
    else if (S_ISDIR(st.st_mode)) facts.kind = PathKind::folder;
    else if (S_ISLNK(st.st_mode)) facts.kind = PathKind::link;
    facts.size = qint64(st.st_size);
    facts.allocatedBytes = qint64(st.st_blocks) * 512;
    // The nanoseconds are cut down to whole milliseconds: 999999 ns adds nothing.
    facts.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1'000'000);
    return facts;
}

}  // namespace

std::optional<PathFacts> entryFacts(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return factsOf(st);
}

std::optional<PathFacts> targetFacts(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return factsOf(st);
}

qint64 allocatedTreeBytes(const QString& path, qint64 maxItems, bool includeHidden) {
    // A walk that yields no total (missing or unreadable `path`) reads as 0, the same as an empty
    // tree.
    const auto total = files::allocatedTotalOf(QFile::encodeName(path), maxItems, includeHidden);
    return total ? total->bytes : 0;
}

}  // namespace platform
