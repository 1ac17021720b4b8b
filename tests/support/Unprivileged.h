// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Runs a check as an unprivileged user, so tests of unreadable folders mean something even when
// the tests themselves run as root (root reads every folder whatever its mode).

#include <functional>
#include <sys/wait.h>
#include <unistd.h>

namespace testenv {

// Runs `check` in a child process that has dropped to the "nobody" user when the test runs as
// root (as itself otherwise); true when the check returned true. Files the check reads must be
// readable by others.
inline bool runUnprivileged(const std::function<bool()>& check) {
    const pid_t pid = ::fork();
    if (pid < 0) return false;
    if (pid == 0) {
        if (::geteuid() == 0) {
            if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(3);
        }
        ::_exit(check() ? 0 : 1);
    }
    int status = 0;
    if (::waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace testenv
