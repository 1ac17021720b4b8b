// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target: dpkg's file lists (info/<package>.list): the wanted paths they hold.

#include "FuzzInput.h"

#include "platform/apps/LauncherPackages.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)platform::apps::pathsListed(fuzz::bytes(data, size), {QStringLiteral("/usr/bin/vim.basic"), QStringLiteral("/usr/bin/vim")});
    return 0;
}
