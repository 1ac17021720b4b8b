// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ProcessEnd.h"

#include <cstdio>
#include <thread>
#include <unistd.h>

namespace platform {

void endProcessWithin(std::chrono::milliseconds grace, int exitCode) {
    std::thread([grace, exitCode] {
        std::this_thread::sleep_for(grace);
        std::fflush(nullptr);
        ::_exit(exitCode);
    }).detach();
}

}  // namespace platform
