#pragma once
// Plugs the duplicate finder and the large files tool (view models and screens) into the shell.

void registerFileTools();
