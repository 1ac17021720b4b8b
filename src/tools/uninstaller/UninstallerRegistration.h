#pragma once
// Plugs the application uninstaller (view model and screen) into the shell.

void registerUninstaller();
