#pragma once
// The processors this machine runs on: how many are online and what they are called.

#include <QString>

namespace platform::machine {

// Processors currently online (at least 1).
int activeProcessorCount();

}  // namespace platform::machine
