// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Ends the process at a deadline whatever its threads are doing: a quit has saved what it keeps,
// and a worker blocked in the kernel or busy with a scan must not hold the exit (nor the lock of
// the one running copy).

#include <chrono>

namespace platform {

// From now on the process ends with `exitCode` at the latest after `grace`, its output flushed,
// without running what is left of its teardown. An ordinary exit before then goes ahead.
void endProcessWithin(std::chrono::milliseconds grace, int exitCode);

}  // namespace platform
