#pragma once
// Plugs the vitals view model and screen into the shell.

void registerVitals();
