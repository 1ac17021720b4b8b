/*
 * Tells whether a path is a mount root, trusting the statx mount-root attribute when the kernel
 * reports it and otherwise asking platform::isMountPoint.
 */
#include "platform/files/MountRoot.h"

#include <QFile>
#include <fcntl.h>
#include <sys/stat.h>

#include "platform/files/PathResolution.h"

namespace platform::files {

bool isMountRoot(const QString& path) {
    struct statx sx {};
    const QByteArray native = QFile::encodeName(path);
    // The attribute counts only when stx_attributes_mask says it was reported; a failed statx or
    // an unreported attribute leaves the answer to the fallback.
    if (::statx(AT_FDCWD, native.constData(), AT_SYMLINK_NOFOLLOW, STATX_INO, &sx) == 0 &&
        (sx.stx_attributes_mask & STATX_ATTR_MOUNT_ROOT)) {
        return (sx.stx_attributes & STATX_ATTR_MOUNT_ROOT) != 0;
    }
    return platform::isMountPoint(path);
}

}  // namespace platform::files
