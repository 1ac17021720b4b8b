// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the user's standing links lead: a ~/.config, ~/.cache or ~/.local/share kept elsewhere (a
// dotfiles repository, a second disk) is named at its real place when a list names what an act
// will reach, so the act reaches it without a link on the way.

#include <QString>

#include "platform/Locations.h"

namespace platform {

// `folder` where it really lives: its links resolved, unless that only names it below the home's
// own real form (a linked /home/me), which is no link of the user's below the home.
QString atRealPlace(const QString& folder, const QString& home);

// The same layout with each cache, config, data and state folder at its real place (a linked
// ~/.config, or one behind a linked ~/.local); the home folder stays as it is named: it is the
// root every act starts from.
BaseFolders atRealPlaces(const BaseFolders& folders);

}  // namespace platform
