#pragma once
// Plugs the savings statistics screen into the shell's section switch.

void registerSavingsScreen();
