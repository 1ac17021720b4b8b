#pragma once
// Plugs the menu-bar companion into the shell's tray icon.

void registerMenuBarCompanion();
