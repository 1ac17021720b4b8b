// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the duplicate finder and the large files tool (view models and screens) into the shell.

void registerFileTools();
