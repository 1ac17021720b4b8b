// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the settings sheet into the shell (see shell/ToolRegistry.h).

void registerSettingsSheet();
