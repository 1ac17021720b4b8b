// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the vitals view model and screen into the shell.

void registerVitals();
