// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Counts the space a removal really frees: a file with several names frees its blocks only when
// its last name goes, and two selected names of one file are counted once. One ledger serves one
// clean (any number of threads).

#include <QtGlobal>
#include <map>
#include <mutex>
#include <sys/stat.h>
#include <utility>

namespace platform {

// What taking `namesTaken` of the `links` names of a file with `bytes` allocated frees: all of it
// once no name is left, nothing while one stays. The one rule behind both what a list says a
// removal would free and what a removal counts as freed.
constexpr qint64 bytesFreedByTaking(nlink_t links, nlink_t namesTaken, qint64 bytes) {
    return namesTaken >= links ? bytes : 0;
}

class HardLinkLedger {
public:
    // The allocated bytes freed by taking away one name of the file described by `st` (its lstat
    // just before): all of them when that was its last name, otherwise none. A folder's own blocks
    // count when it goes, as the size walks count them in its total.
    qint64 nameTaken(const struct stat& st);
    // The same for `count` names at once of the file (device, inode) with `links` names and
    // `bytes` allocated bytes.
    qint64 namesTaken(dev_t device, ino_t inode, nlink_t links, nlink_t count, qint64 bytes);

private:
    std::mutex m_mutex;
    // (device, inode) -> (names the file had when first seen, names taken since)
    std::map<std::pair<dev_t, ino_t>, std::pair<nlink_t, nlink_t>> m_files;
};

}  // namespace platform
