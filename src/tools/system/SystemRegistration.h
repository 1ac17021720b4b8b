// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the maintenance routines, the extensions manager and the startup-items manager (view
// models and screens) into the shell.

void registerSystemTools();
