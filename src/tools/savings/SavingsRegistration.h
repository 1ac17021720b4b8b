// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the savings statistics screen into the shell's section switch.

void registerSavingsScreen();
