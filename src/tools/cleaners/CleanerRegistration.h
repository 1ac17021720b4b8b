#pragma once
// Plugs the developer cleaner, the AI hub and the browser cleaner (view models and screens) into
// the shell.

void registerCatalogueCleaners();
