// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

#include "platform/Symbols.h"

namespace platform {

// FcInit keeps the configuration it read for the whole process; Qt's font database calls it again
// later and finds it there. The symbols' font file is kept the same way.
FontConfigurationPreload::FontConfigurationPreload()
    : SideThread([] {
          FcInit();
          preloadSymbolFont();
      }) {}

}  // namespace platform
