// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/uninstaller/LeftoverPlaces.h"

// The leftover places of an installed application. The fourth and fifth fields of each row set
// isFlatpakSandbox and isSnapData, so only the Containers row is a Flatpak sandbox. Only the last
// row is snap data, and it has no macOS place.
const QList<LeftoverPlace>& applicationLeftoverPlaces() {
    // A function-local static is built once, on the first call, and every caller shares the same
    // list for the life of the program.
    static const QList<LeftoverPlace> places{
        {"Library/Containers", "Sandbox Container", {".var/app"}, true},
        {"Library/Group Containers", "Group Container", {}},
        {"Library/Application Support", "Application Support", {".local/share"}},
        {"Library/Application Scripts", "Application Scripts", {}},
        {"Library/Caches", "Caches", {".cache"}},
        {"Library/Preferences", "Preferences", {".config"}},
        {"Library/Saved Application State", "Saved Application State", {".local/state"}},
        {"Library/WebKit", "WebKit Cache", {}},
        {"Library/HTTPStorages", "HTTP Storage", {}},
        {"Library/Logs", "Logs", {}},
        {"Library/LaunchAgents", "Autostart Entry", {".config/autostart"}},
        {"", "Snap Data", {"snap"}, false, true},
    };
    return places;
}

// The orphan search uses a subset of the application rows, with orphan labels, and keeps the same
// sandbox and snap flags on the matching rows.
const QList<LeftoverPlace>& orphanLeftoverPlaces() {
    static const QList<LeftoverPlace> places{
        {"Library/Caches", "Orphaned Cache", {".cache"}},
        {"Library/Application Support", "Orphaned App Support", {".local/share"}},
        {"Library/Saved Application State", "Orphaned State", {".local/state"}},
        {"Library/Preferences", "Orphaned Preferences", {".config"}},
        {"Library/Containers", "Orphaned Container", {".var/app"}, true},
        {"Library/Group Containers", "Orphaned Group Container", {}},
        {"", "Orphaned Snap Data", {"snap"}, false, true},
    };
    return places;
}

// Example: the Caches row gives home + "/Library/Caches" and then layout.place(".cache"). The snap
// row has an empty macOS place, so it gives only layout.place("snap") and never the bare home
// folder.
QStringList placeFolders(const platform::BaseFolders& layout, const LeftoverPlace& place) {
    QStringList folders;
    if (!place.macPlace.isEmpty()) folders << layout.home + "/" + place.macPlace;
    for (const QString& linux : place.linuxPlaces) folders << layout.place(linux);
    return folders;
}
