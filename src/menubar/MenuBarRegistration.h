// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the menu-bar companion into the shell's tray icon.

void registerMenuBarCompanion();
