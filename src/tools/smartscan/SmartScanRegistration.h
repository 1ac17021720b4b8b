#pragma once
// Plugs the smart scan (view model and screen) into the shell.

void registerSmartScan();
