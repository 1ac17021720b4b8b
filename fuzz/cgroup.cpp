// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: /proc/[pid]/cgroup: the application a process was started as.

#include "FuzzInput.h"

#include "platform/apps/PackageAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::parseCgroupApplicationId(fuzz::bytes(data, size));
    return 0;
}
