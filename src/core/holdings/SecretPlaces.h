// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where programs keep their sign-ins: a program's settings or data folder in a home, judged by the
// path's shape, where a secret is judged by a looser rule than in a cache.

#include <string_view>

namespace secret_places {

// Whether the folder `path` (absolute, exact bytes) lies at or below a program's settings or data
// folder in a home (`~/.config/<app>`, `~/.local/share/<app>`, `~/.<app>`; in a Flatpak sandbox's
// home its `config`, `data`, `.local/share` and any folder its program keeps there; in a snap's
// home the same), and not in a cache
// (no name on the way says cache, no cache place of the guard's tables holds it). A home is the
// user's ($HOME), `/root`, or a folder of `/home` (at any depth: a home copied or mounted elsewhere).
bool keepsSettings(std::string_view path);

}  // namespace secret_places
