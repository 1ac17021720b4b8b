// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the first-run walkthrough into the shell (see shell/ToolRegistry.h).

void registerOnboardingWalkthrough();
