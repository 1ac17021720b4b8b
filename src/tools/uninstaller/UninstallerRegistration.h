// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the application uninstaller (view model and screen) into the shell.

void registerUninstaller();
