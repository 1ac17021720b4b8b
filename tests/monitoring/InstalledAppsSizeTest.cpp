// SPDX-License-Identifier: GPL-3.0-or-later
// The installed applications' size on the companion's Storage tab, read from the machine's
// software records in a fixture machine folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "monitoring/sampling/InstalledAppsSize.h"
#include "support/DotHome.h"
#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace {

TEST(InstalledAppsSize, CountsPackagesWithLaunchersSnapsFlatpaksAndAppImages) {
    testenv::ScratchDir root;
    auto put = [&](const QString& relative, const QByteArray& text) {
        const QString path = root / relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    };
    const QString home = root / "home/u";
    // A Debian machine without any "/Applications": gimp ships its own launcher; a library none.
    put("var/lib/dpkg/info/gimp.list", "/usr/bin/gimp\n/usr/share/applications/gimp.desktop\n");
    put("var/lib/dpkg/info/libc6:amd64.list", "/usr/lib/libc.so.6\n");
    put("usr/share/applications/gimp.desktop", "[Desktop Entry]\nName=GIMP\nType=Application\nExec=/usr/bin/gimp\n");
    // As on this machine: vim-common ships the launcher of vim's program (Vim is both packages, as
    // the application list counts it), python3.11 a NoDisplay one.
    put("var/lib/dpkg/status", "Package: gimp\nStatus: install ok installed\nInstalled-Size: 2\n\n"
                               "Package: vim\nStatus: install ok installed\nInstalled-Size: 3650\n\n"
                               "Package: vim-common\nStatus: install ok installed\nInstalled-Size: 245\n\n"
                               "Package: python3.11\nStatus: install ok installed\nInstalled-Size: 649\n\n"
                               "Package: libc6\nStatus: install ok installed\nInstalled-Size: 12000\n");
    put("var/lib/dpkg/info/vim.list", "/usr/bin/vim.basic\n");
    put("var/lib/dpkg/info/vim-common.list", "/usr/share/applications/vim.desktop\n");
    put("var/lib/dpkg/info/python3.11.list", "/usr/bin/python3.11\n/usr/share/applications/python3.11.desktop\n");
    put("usr/share/applications/vim.desktop", "[Desktop Entry]\nName=Vim\nType=Application\nExec=/usr/bin/vim.basic %F\n");
    put("usr/share/applications/python3.11.desktop",
        "[Desktop Entry]\nName=Python (v3.11)\nType=Application\nExec=/usr/bin/python3.11\nNoDisplay=true\n");
    put("var/lib/snapd/snaps/firefox_3600.snap", QByteArray(700, 's'));
    put("home/u/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/abc/files/bin/maps", QByteArray(300, 'f'));
    QFile::link("x86_64/stable", home + "/.local/share/flatpak/app/org.gnome.Maps/current");
    QFile::link("abc", home + "/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/active");
    put("home/u/.local/bin/Viewer-1.2-x86_64.AppImage", QByteArray(400, 'a'));
    put("home/u/.local/bin/rg", QByteArray(5000, 'x'));  // a command, not an application

    const QStringList folders = InstalledAppsSize::folders(root.path(), home);
    const qint64 bytes = InstalledAppsSize::measure(folders);
    // Files count their allocated sizes; the records (dpkg's, a snap's) count exactly. Neither the
    // library nor the command counts.
    EXPECT_EQ(bytes, (2 + 245 + 3650) * 1024 + 700 +
                         testenv::referenceAllocatedBytes(home + "/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/abc/files") +
                         testenv::allocatedBytes(home + "/.local/bin/Viewer-1.2-x86_64.AppImage"));
    EXPECT_EQ(InstalledAppsSize::measure({root / "usr/share/applications", root / "var/lib/dpkg"}), (2 + 245 + 3650) * 1024);
    EXPECT_EQ(InstalledAppsSize::measure({root / "var/lib/dpkg"}), 0);  // no launcher, no application
    EXPECT_EQ(InstalledAppsSize::measure({root / "var/lib/snapd/snaps"}), 700);
}

}  // namespace
