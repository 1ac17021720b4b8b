// The installed applications' size on the companion's Storage tab, read from the machine's
// software records in a fixture machine folder.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "monitoring/sampling/InstalledAppsSize.h"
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
    // A Debian machine without any "/Applications": one package with a launcher, one library.
    put("var/lib/dpkg/status",
        "Package: gimp\nStatus: install ok installed\nInstalled-Size: 2\n\n"
        "Package: libc6\nStatus: install ok installed\nInstalled-Size: 12000\n");
    put("var/lib/dpkg/info/gimp.list", "/usr/bin/gimp\n/usr/share/applications/gimp.desktop\n");
    put("var/lib/dpkg/info/libc6:amd64.list", "/usr/lib/libc.so.6\n");
    put("var/lib/snapd/snaps/firefox_3600.snap", QByteArray(700, 's'));
    put("home/u/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/abc/files/bin/maps", QByteArray(300, 'f'));
    QFile::link("x86_64/stable", home + "/.local/share/flatpak/app/org.gnome.Maps/current");
    QFile::link("abc", home + "/.local/share/flatpak/app/org.gnome.Maps/x86_64/stable/active");
    put("home/u/.local/bin/Viewer-1.2-x86_64.AppImage", QByteArray(400, 'a'));
    put("home/u/.local/bin/rg", QByteArray(5000, 'x'));  // a command, not an application

    const QStringList folders = InstalledAppsSize::folders(root.path(), home);
    const qint64 bytes = InstalledAppsSize::measure(folders);
    // Sizes of the files are allocated sizes (a block each at least); the records count exactly.
    EXPECT_GE(bytes, 2 * 1024 + 700 + 300 + 400);
    EXPECT_LT(bytes, 2 * 1024 + 700 + 5000 + 12000 * 1024);
    EXPECT_LT(bytes, 2 * 1024 + 700 + 5000);  // neither the library nor the command counts
    EXPECT_EQ(InstalledAppsSize::measure({root / "var/lib/dpkg"}), 2 * 1024);
    EXPECT_EQ(InstalledAppsSize::measure({root / "var/lib/snapd/snaps"}), 700);
}

}  // namespace
