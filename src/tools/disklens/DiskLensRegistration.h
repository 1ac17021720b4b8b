// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the disk lens (view model and screen) into the shell.

void registerDiskLens();
