#pragma once
// Plugs the disk lens (view model and screen) into the shell.

void registerDiskLens();
