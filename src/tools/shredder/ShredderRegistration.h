#pragma once
// Plugs the secure shredder's view model and screen into the shell.

void registerShredder();
