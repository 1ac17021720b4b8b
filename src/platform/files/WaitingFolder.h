// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A folder that waits while a walk goes down into one of its sub-folders: it stays open only with
// a descriptor of the budget; refused, it is closed and taken back afterwards as ".." of that
// sub-folder, checked to be the same folder, so a deep tree never holds the descriptors the
// process needs.

#include <sys/types.h>

#include "platform/DescriptorBudget.h"
#include "platform/files/OwnedFd.h"

namespace platform::files {

class WaitingFolder {
public:
    // `folder` is open and is the folder `device`/`inode`; it is let go here unless the budget
    // keeps it.
    WaitingFolder(OwnedFd& folder, dev_t device, ino_t inode, DescriptorBudget& budget = DescriptorBudget::shared());
    WaitingFolder(const WaitingFolder&) = delete;
    WaitingFolder& operator=(const WaitingFolder&) = delete;

    // After the sub-folder `childFd` (still open) was gone through: the folder is open again, taken
    // back through the sub-folder's ".." where it was let go; false when it moved meanwhile (it
    // then stays closed, and nothing more is reached through it).
    bool takeBack(int childFd);

private:
    OwnedFd& m_folder;
    dev_t m_device;
    ino_t m_inode;
    KeptDescriptors m_kept;
};

}  // namespace platform::files
