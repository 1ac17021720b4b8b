#pragma once
// Whether a folder is the root of a mount, bind mounts on the same device included.

#include <QString>

namespace platform::files {

// True when `path` (not followed if it is a link) is the root of a mount: the kernel's own mark
// where it gives one, otherwise a device different from its parent folder's. False when missing.
bool isMountRoot(const QString& path);

}  // namespace platform::files
