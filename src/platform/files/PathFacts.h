// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the file system says about one entry (its kind, size, the bytes it occupies on disk and
// when it last changed) and what a folder tree occupies on disk, for the callers outside the
// platform layer that measure or test catalogue places, Trash items and preview files.

#include <QDateTime>
#include <QString>
#include <optional>

namespace platform {

enum class PathKind { file, folder, link, other };

struct PathFacts {
    PathKind kind = PathKind::other;
    qint64 size = 0;            // the length in bytes (of a link: its target text's)
    qint64 allocatedBytes = 0;  // the blocks the entry itself occupies on disk
    QDateTime modified;         // the last change of contents, to the millisecond
};

// The entry at `path` itself: a link is described as a link, never followed. Nothing when there
// is no entry (or it cannot be described).
std::optional<PathFacts> entryFacts(const QString& path);

// What `path` leads to, following links. Nothing for a missing entry or a dangling link.
std::optional<PathFacts> targetFacts(const QString& path);

// The bytes on disk of the files at and below `path`, never through a link; a file with several
// names counts once, other volumes inside are left out. Hidden entries (and everything below a
// hidden folder) count only with `includeHidden`. The walk stops once more than `maxItems` entries
// below `path` were read (none are read when it is 0). A file counts its own blocks; a missing or
// unreadable `path` counts 0.
qint64 allocatedTreeBytes(const QString& path, qint64 maxItems, bool includeHidden);

}  // namespace platform
