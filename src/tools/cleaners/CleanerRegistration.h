// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plugs the developer cleaner, the AI hub and the browser cleaner (view models and screens) into
// the shell.

void registerCatalogueCleaners();
