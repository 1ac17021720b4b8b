// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a piece of a test in a forked child short of descriptors: the budget of descriptors kept for
// later all taken by others, and the limit of open files lowered, as a process meets a deep tree
// on a machine that gives it few.

#include <functional>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "platform/DescriptorBudget.h"

namespace testenv {

// Whether `work`, run in a child with nothing left to keep and at most `limit` open files, answered
// true (a child that hangs ends after a minute and answers false).
inline bool inChildShortOfDescriptors(rlim_t limit, const std::function<bool()>& work) {
    const pid_t child = ::fork();
    if (child < 0) return false;
    if (child == 0) {
        ::alarm(60);
        platform::DescriptorBudget& shared = platform::DescriptorBudget::shared();
        (void)shared.take(shared.size() - shared.kept());  // what others keep: nothing left to keep
        struct rlimit limits {};
        ::getrlimit(RLIMIT_NOFILE, &limits);
        limits.rlim_cur = limit;
        if (::setrlimit(RLIMIT_NOFILE, &limits) != 0) ::_exit(3);
        ::_exit(work() ? 0 : 1);
    }
    int status = 0;
    return ::waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testenv
