// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Plays the short system sounds by their macOS names ("Tink", "Hero", "Trash", "Glass", "Basso")
// as freedesktop sound-theme events. No audio device or an unknown name means silence.

#include <QString>

namespace platform {

// The sound-theme event that stands for a named system sound; empty for unknown names.
QString soundEventForSystemSound(const QString& systemSoundName);

// Starts the sound and returns at once; never reports an error.
void playSystemSound(const QString& systemSoundName);

}  // namespace platform
