#pragma once
// Plugs the settings sheet into the shell (see shell/ToolRegistry.h).

void registerSettingsSheet();
