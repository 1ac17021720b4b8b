// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/WaitingFolder.h"

#include <fcntl.h>
#include <sys/stat.h>

namespace platform::files {

WaitingFolder::WaitingFolder(OwnedFd& folder, dev_t device, ino_t inode, DescriptorBudget& budget)
    : m_folder(folder), m_device(device), m_inode(inode), m_kept(KeptDescriptors::take(budget)) {
    // A refused budget closes the caller's own descriptor through the reference, so the caller
    // must not count on it staying open.
    if (!m_kept.held()) m_folder.reset();
}

bool WaitingFolder::takeBack(int childFd) {
    m_kept.giveBack();  // read again now, no longer kept for later
    if (m_folder.isOpen()) return true;
    if (childFd < 0) return false;
    // The parent is reopened as ".." of the open child and kept only when its device and inode
    // match those first given.
    OwnedFd up(::openat(childFd, "..", O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat now {};
    if (!up.isOpen() || ::fstat(up.get(), &now) != 0 || now.st_dev != m_device || now.st_ino != m_inode) return false;
    m_folder = std::move(up);
    return true;
}

}  // namespace platform::files
