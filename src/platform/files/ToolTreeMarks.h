// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folders are the top of a tree a tool made and keeps for itself, known by the marks the
// tools write there (one table): a cache's signed CACHEDIR.TAG, conda's conda-meta/, a virtual
// environment's pyvenv.cfg, an SDK's accepted licences or a package's source.properties, a Go
// module cache's cache/download/, and the folders a tool names itself (node_modules, .git).
// Each mark is read relative to the open folder, never through a link.

#include <QByteArray>

namespace platform::files {

// How one mark shows at the top of a tool's tree.
enum class MarkShape {
    ownName,     // the folder itself carries the name
    file,        // a regular file at `entry` inside it
    folder,      // a folder at `entry` inside it
    signedFile,  // a regular file at `entry` inside it that starts with `signature`
};

struct ToolTreeMark {
    MarkShape shape;
    const char* entry;  // the folder's name, or the entry below it ("cache/download")
    const char* signature = nullptr;
};

// The mark the folder open as `folderFd` and called `name` carries, or none: when it carries one,
// everything below it is the tool's.
const ToolTreeMark* toolTreeMarkOf(int folderFd, const QByteArray& name);
// The same for the folder at `path` (exact bytes, its links already resolved by the caller); none
// when it is a link or no folder.
const ToolTreeMark* toolTreeMarkAt(const QByteArray& path);

}  // namespace platform::files
