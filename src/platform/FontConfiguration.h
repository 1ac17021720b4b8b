// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's font configuration (fontconfig: some fifty configuration files and the font
// caches) is read once per process, the first time any text is measured, and takes several
// milliseconds. A FontConfigurationPreload reads it, and the symbols' font file, on a thread of its
// own while the application starts its platform and builds its state, so the first text and the
// first symbol find them ready. The user's own configuration files are looked at first: fontconfig
// opens whatever is there, so a FIFO waits for ever and a link to /dev/zero reads without end;
// with such a file, fontconfig is told to leave the user's files out, and the system's alone count.

#include <QString>
#include <optional>

#include "platform/SideThread.h"

namespace platform {

// The first of the user's font configuration files fontconfig would read that is not a regular
// file (links followed) within the size limit, with what it is; nothing when all of them are.
// `configHome` is where fontconfig looks for "fontconfig/fonts.conf" and "fontconfig/conf.d".
std::optional<QString> unreadableFontConfiguration(const QString& configHome, const QString& home);

class FontConfigurationPreload : public SideThread {
public:
    // Starts reading at once. wait() returns once the configuration is read, or after its limit:
    // call it before the first text is measured, as a reader that comes first reads it a second
    // time instead of waiting.
    FontConfigurationPreload();
};

}  // namespace platform
