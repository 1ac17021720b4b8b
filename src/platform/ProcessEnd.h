// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the process at once whatever its threads are doing: a quit has saved what it keeps, and a
// worker blocked in the kernel or busy with a scan must neither hold the exit (nor the lock of the
// one running copy) nor see the process's static objects torn down under it.

#include <chrono>

namespace platform {

// Says the status the process ends with should it end at once: its outcome, once known. Until
// said, an end at once is a failure, since nothing vouches for the outcome.
void setExitStatus(int exitCode);

// Ends the process now with the status said, its output flushed, without what is left of its
// teardown.
[[noreturn]] void endAtOnce();

// From now on the process ends with `exitCode` at the latest after `grace`, at once as above. An
// ordinary exit before then goes ahead.
void endProcessWithin(std::chrono::milliseconds grace, int exitCode);

}  // namespace platform
