// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs every tool library's view model and screen into the shell, before AppState exists.

void registerAllTools();
