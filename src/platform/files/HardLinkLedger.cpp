// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/HardLinkLedger.h"

namespace platform {

qint64 HardLinkLedger::nameTaken(const struct stat& st) {
    // Everything is counted, as the size walks count it: a symbolic link with a long target holds
    // a block of its own, and a folder its own blocks, and they go with it. A folder has one name
    // (its link count counts its sub-folders' "..").
    const qint64 bytes = qint64(st.st_blocks) * 512;
    if (S_ISDIR(st.st_mode)) return bytes;
    return namesTaken(st.st_dev, st.st_ino, st.st_nlink, 1, bytes);
}

qint64 HardLinkLedger::namesTaken(dev_t device, ino_t inode, nlink_t links, nlink_t count, qint64 bytes) {
    if (links <= 1) return bytes;
    std::lock_guard lock(m_mutex);
    auto [it, inserted] = m_files.try_emplace({device, inode}, links, 0);
    const bool wasAlive = it->second.second < it->second.first;
    it->second.second += count;
    // Counted once, when the names taken reach the names it had (names outside keep it alive).
    return wasAlive ? bytesFreedByTaking(it->second.first, it->second.second, bytes) : 0;
}

}  // namespace platform
