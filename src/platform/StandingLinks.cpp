// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/StandingLinks.h"

#include "platform/files/PathResolution.h"

namespace platform {

QString atRealPlace(const QString& folder, const QString& home) {
    const QString resolved = resolvedPath(folder);
    if (resolved.isEmpty()) return folder;
    // The same place below the home's own real form is no link of the user's below it.
    if (folder.startsWith(home + "/") && resolved == resolvedPath(home) + folder.mid(home.size())) return folder;
    return resolved;
}

BaseFolders atRealPlaces(const BaseFolders& folders) {
    BaseFolders real = folders;
    if (real.state.isEmpty()) real.state = folders.home + "/.local/state";
    for (QString* folder : {&real.cache, &real.config, &real.data, &real.state}) *folder = atRealPlace(*folder, folders.home);
    if (folders.state.isEmpty() && real.state == folders.home + "/.local/state") real.state.clear();
    return real;
}

}  // namespace platform
