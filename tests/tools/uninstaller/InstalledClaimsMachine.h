// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine whose installed software keeps folders in the user's home without a launcher the
// desktop shows: a ".app" bundle, an AppImage kept by hand (its old launcher still naming the
// version it replaced) and a Debian package whose graphical part was removed. Beside them, the
// folders of software that is really gone. Shared by the uninstaller's and the smart scan's tests:
// both searches must claim the same folders.

#include <QStringList>

#include "tools/uninstaller/UninstallerFixture.h"

namespace uninstallertest {

struct InstalledClaimsMachine : FixtureMachine {
    static constexpr qint64 kBig = 300'000;  // past the orphans' least size

    InstalledClaimsMachine() {
        file(inHome("Applications/Frozen.app/Contents/Info.plist"), 0,
             "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict>"
             "<key>CFBundleIdentifier</key><string>org.example.frozen</string>"
             "<key>CFBundleName</key><string>Frozen</string></dict></plist>");
        file(inHome("Applications/Frozen.app/Contents/MacOS/frozen"), 100);
        file(inHome("Applications/Tidewave-1.2-x86_64.AppImage"), 4096);
        lay({desk::launcher(desk::Launchers::user, "appimagekit-tidewave",
                            "Name=Tidewave\nExec={home}/Applications/Tidewave-1.0-x86_64.AppImage %U\n"),
             desk::rootFile("var/log/dpkg.log", "2026-11-01 10:00:00 remove tidepool-desktop:amd64 3.2 <none>\n"),
             desk::homeFile(".config/org.example.frozen/settings.json", kBig),
             desk::homeFile(".config/Tidewave/state.json", kBig),
             desk::homeFile(".config/tidepool/tidepool.toml", kBig),
             desk::homeFile(".local/share/org.example.tidepool/db", kBig),
             // Gone: an application whose settings nobody claims, and the package removed.
             desk::homeFile(".config/org.example.lost/settings.json", kBig),
             desk::homeFile(".config/tidepool-desktop/window.json", kBig)});
        tools.flatpakList = "";
        tools.snapList = QString();
        tools.dpkgQuery = "tidepool\t3.2\t2048\tamd64\n";
        tools.dpkgStates = "ii \ttidepool\n";
    }

    // What the installed software keeps, and what belongs to software that is gone.
    QStringList claimed() const {
        return {inHome(".config/org.example.frozen"), inHome(".config/Tidewave"), inHome(".config/tidepool"),
                inHome(".local/share/org.example.tidepool")};
    }
    QStringList gone() const { return {inHome(".config/org.example.lost"), inHome(".config/tidepool-desktop")}; }
};

}  // namespace uninstallertest
