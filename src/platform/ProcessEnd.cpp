// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessEnd.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <unistd.h>

namespace platform {

namespace {
// Atomic because the timer thread started by endProcessWithin reads the status while other threads
// may still set it.
std::atomic<int> g_exitStatus{EXIT_FAILURE};
}  // namespace

void setExitStatus(int exitCode) { g_exitStatus.store(exitCode); }

void endAtOnce() {
    // _exit skips the stdio flush that exit would do; passing nullptr flushes every open output
    // stream first.
    std::fflush(nullptr);
    ::_exit(g_exitStatus.load());
}

void endProcessWithin(std::chrono::milliseconds grace, int exitCode) {
    setExitStatus(exitCode);
    // Detached, so an ordinary exit before the grace runs out ends this thread along with the
    // process.
    std::thread([grace] {
        std::this_thread::sleep_for(grace);
        endAtOnce();
    }).detach();
}

}  // namespace platform
