// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/FontConfiguration.h"

#include <fontconfig/fontconfig.h>

namespace platform {

// FcInit keeps the configuration it read for the whole process; Qt's font database calls it again
// later and finds it there.
FontConfigurationPreload::FontConfigurationPreload() : m_reader([] { FcInit(); }) {}

FontConfigurationPreload::~FontConfigurationPreload() { wait(); }

void FontConfigurationPreload::wait() {
    if (m_reader.joinable()) m_reader.join();
}

}  // namespace platform
