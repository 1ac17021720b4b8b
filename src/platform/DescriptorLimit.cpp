// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DescriptorLimit.h"

#include <limits>
#include <mutex>
#include <sys/resource.h>

namespace platform {

quint64 raiseDescriptorLimit() {
    static std::once_flag once;
    // The raise runs once even when several threads ask. A failed setrlimit is ignored; the reread
    // below reports whatever is in force.
    std::call_once(once, [] {
        struct rlimit limit {};
        if (::getrlimit(RLIMIT_NOFILE, &limit) == 0 && limit.rlim_cur < limit.rlim_max) {
            limit.rlim_cur = limit.rlim_max;
            ::setrlimit(RLIMIT_NOFILE, &limit);
        }
    });
    struct rlimit now {};
    // A failed read or an unlimited soft limit answers the largest quint64, which DescriptorBudget
    // caps at the int range.
    if (::getrlimit(RLIMIT_NOFILE, &now) != 0 || now.rlim_cur == RLIM_INFINITY) return std::numeric_limits<quint64>::max();
    return quint64(now.rlim_cur);
}

QByteArray descriptorShortageLine(quint64 limit) {
    // Empty at 256 descriptors or more.
    if (limit >= kDescriptorsToStart) return {};
    return "harborstead: cannot start with at most " + QByteArray::number(limit) +
           " open files allowed (ulimit -n, hard limit included); it needs " + QByteArray::number(kDescriptorsToStart) +
           "\n";
}

}  // namespace platform
