// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's font configuration (fontconfig: some fifty configuration files and the font
// caches) is read once per process, the first time any text is measured, and takes several
// milliseconds. A FontConfigurationPreload reads it, and the symbols' font file, on a thread of its
// own while the application starts its platform and builds its state, so the first text and the
// first symbol find them ready.

#include "platform/SideThread.h"

namespace platform {

class FontConfigurationPreload : public SideThread {
public:
    // Starts reading at once. wait() returns once the configuration is read: call it before the
    // first text is measured, as a reader that comes first reads it a second time instead of
    // waiting.
    FontConfigurationPreload();
};

}  // namespace platform
