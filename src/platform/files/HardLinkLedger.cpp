#include "platform/files/HardLinkLedger.h"

namespace platform {

qint64 HardLinkLedger::nameTaken(const struct stat& st) {
    // Everything but folders is counted, as the size walks count it: a symbolic link with a long
    // target holds a block of its own, and that block goes with the link.
    if (S_ISDIR(st.st_mode)) return 0;
    const qint64 bytes = qint64(st.st_blocks) * 512;
    if (st.st_nlink <= 1) return bytes;
    std::lock_guard lock(m_mutex);
    auto [it, inserted] = m_files.try_emplace({st.st_dev, st.st_ino}, st.st_nlink, 0);
    ++it->second.second;
    // Counted once, when the names taken reach the names it had (names outside keep it alive).
    return it->second.second == it->second.first ? bytes : 0;
}

}  // namespace platform
