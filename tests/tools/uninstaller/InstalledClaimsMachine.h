// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A machine whose installed software keeps folders in the user's home through every channel
// software comes by, without a launcher the desktop shows: a ".app" bundle, an AppImage kept by
// hand (its old launcher still naming the version it replaced), a Debian package whose graphical
// part was removed and a data service whose client was, Flatpaks deployed in the user's, the
// system's and an extra installation (flatpak itself is not there), and what pip, pipx, npm, pnpm
// and cargo installed (into its home and into the roots the session's PATH, environment.d and
// its configuration name) and the user's Go programs, from recorded records. Beside them, the folders of
// software that is really gone. Shared by the uninstaller's and the smart scan's tests: both
// searches must claim the same folders.

#include <QDirIterator>
#include <QStringList>

#include "tools/uninstaller/UninstallerFixture.h"

namespace uninstallertest {

// The paths of the items a search offers.
inline QStringList offeredPaths(const QList<ScannedItem>& items) {
    QStringList found;
    for (const ScannedItem& item : items) found << item.path;
    return found;
}

// Copies the recorded tree `fixture` (under tests/tools/uninstaller/fixtures) into `root`.
inline void copyFixtureTree(const QString& fixture, const QString& root) {
    const QString from = QStringLiteral(HARBORSTEAD_SOURCE_DIR "/tests/tools/uninstaller/fixtures/") + fixture;
    QDirIterator it(from, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString source = it.next();
        const QString target = root + source.mid(from.size());
        QDir().mkpath(QFileInfo(target).path());
        QFile::copy(source, target);
    }
}

// A Flatpak deployed as flatpak deploys it: `app/<id>/<arch>/<branch>/<commit>`, with `active`
// naming the commit and `current` the branch.
inline void deployFlatpak(const QString& installation, const QString& id) {
    const QString app = installation + "/app/" + id;
    QDir().mkpath(app + "/x86_64/stable/4f2a9c/files");
    QFile::link("4f2a9c", app + "/x86_64/stable/active");
    QFile::link("x86_64/stable", app + "/current");
}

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
             desk::rootFile("var/log/dpkg.log",
                            "2026-11-01 10:00:00 remove tidepool-desktop:amd64 3.2 <none>\n"
                            "2026-11-03 09:00:00 remove ripgrep:amd64 13.0 <none>\n"
                            "2026-11-03 09:00:10 remove hugo:amd64 0.111 <none>\n"
                            "2026-11-04 08:00:00 remove tidyfetch:amd64 0.1 <none>\n"
                            "2026-11-04 08:00:01 remove quarry:amd64 0.4 <none>\n"
                            "2026-11-04 08:00:02 remove dredge:amd64 1.2 <none>\n"
                            "2026-11-04 08:00:03 remove sieve:amd64 0.9 <none>\n"
                            "2026-11-04 08:00:04 remove tally:amd64 1.0 <none>\n"
                            "2026-11-04 08:00:05 remove skein:amd64 2.3 <none>\n"),
             desk::homeFile(".config/org.example.frozen/settings.json", kBig),
             desk::homeFile(".config/Tidewave/state.json", kBig),
             desk::homeFile(".config/tidepool/tidepool.toml", kBig),
             desk::homeFile(".local/share/org.example.tidepool/db", kBig),
             // Kept by a data service whose client was removed without purging.
             desk::homeFile(".local/share/quillmail/store.db", kBig),
             // Kept by what pip, pipx, npm and cargo installed and by a Go program.
             desk::homeFile(".config/io.datasette.llm/keys.json", kBig),
             desk::homeFile(".config/org.example.yt-dlp/config", kBig),
             desk::homeFile(".config/dev.example.wrangle/session.json", kBig),
             desk::homeFile(".config/ripgrep/rc", kBig),
             desk::homeFile(".config/hugo/cache.json", kBig),
             // Kept by crates cargo installed elsewhere than its home: with --root into a folder
             // the login profile puts on the PATH (~/tools, ~/.local), into CARGO_INSTALL_ROOT as
             // environment.d sets it, into its configuration's install.root; and by what pnpm
             // installed globally, in its older layout and its later one.
             desk::homeFile(".config/tidyfetch/config.toml", kBig),
             desk::homeFile(".config/quarry/quarry.toml", kBig),
             desk::homeFile(".config/dredge/rules", kBig),
             desk::homeFile(".config/sieve/sieve.conf", kBig),
             desk::homeFile(".config/tally/tally.json", kBig),
             desk::homeFile(".config/skein/skein.json", kBig),
             // Kept by deployed Flatpaks.
             desk::homeFile(".var/app/org.example.Viewer/config/viewer.ini", kBig),
             desk::homeFile(".var/app/org.example.Sketch/data/brushes", kBig),
             desk::homeFile(".var/app/org.example.Atlas/cache/tiles", kBig),
             // Gone: an application whose settings nobody claims, the package removed, a Flatpak
             // uninstalled without its data (its id folder left with no deployment).
             desk::homeFile(".config/org.example.lost/settings.json", kBig),
             desk::homeFile(".config/tidepool-desktop/window.json", kBig),
             desk::homeFile(".var/app/org.example.Gone/config/gone.ini", kBig)});
        copyFixtureTree(QStringLiteral("channels"), root.path());
        // pnpm's later layout: a folder per group of packages, each package a link into its store.
        const QString group = inHome(".local/share/pnpm/global/v11/496f-18f20e2520430305-0");
        QDir().mkpath(group + "/node_modules");
        QFile::link("../../../../store/v11/links/@/tally/1.0.0/e59e97/node_modules/tally", group + "/node_modules/tally");
        QFile::link("496f-18f20e2520430305-0", inHome(".local/share/pnpm/global/v11/e331f1ad685c6598"));
        deployFlatpak(root / "var/lib/flatpak", QStringLiteral("org.example.Viewer"));
        deployFlatpak(inHome(".local/share/flatpak"), QStringLiteral("org.example.Sketch"));
        deployFlatpak(root / "opt/flatpak-extra", QStringLiteral("org.example.Atlas"));
        QDir().mkpath(root / "var/lib/flatpak/app/org.example.Gone");
        file(root / "etc/flatpak/installations.d/extra.conf", 0,
             ("[Installation \"extra\"]\nPath=" + root / "opt/flatpak-extra" + "\nDisplayName=Extra\n").toUtf8());
        tools.flatpakList = QString();  // flatpak is not there: its installations' folders tell
        tools.snapList = QString();
        tools.dpkgQuery = "tidepool\t3.2\t2048\tamd64\n";
        tools.dpkgStates = "ii \ttidepool\nrc \tquillmail\nii \tquillmail-server\n";
    }

    // What the installed software keeps, and what belongs to software that is gone.
    QStringList claimed() const {
        return {inHome(".config/org.example.frozen"), inHome(".config/Tidewave"), inHome(".config/tidepool"),
                inHome(".local/share/org.example.tidepool"), inHome(".local/share/quillmail"),
                inHome(".config/io.datasette.llm"), inHome(".config/org.example.yt-dlp"),
                inHome(".config/dev.example.wrangle"), inHome(".config/ripgrep"), inHome(".config/hugo"),
                inHome(".config/tidyfetch"), inHome(".config/quarry"), inHome(".config/dredge"),
                inHome(".config/sieve"), inHome(".config/tally"), inHome(".config/skein"),
                inHome(".var/app/org.example.Viewer"), inHome(".var/app/org.example.Sketch"),
                inHome(".var/app/org.example.Atlas")};
    }
    QStringList gone() const {
        return {inHome(".config/org.example.lost"), inHome(".config/tidepool-desktop"), inHome(".var/app/org.example.Gone")};
    }
};

}  // namespace uninstallertest
