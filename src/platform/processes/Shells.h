// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which programs are command shells: a shell is part of the terminal or program it runs in, never
// an application of its own, and never names which program a launcher starts.

#include <QString>

namespace platform::processes {

// Whether `command` (an executable's path or file name, or the kernel's short name) is a command
// shell: sh, bash, dash, zsh, fish, ksh and the like.
bool isShellProgram(const QString& command);

}  // namespace platform::processes
