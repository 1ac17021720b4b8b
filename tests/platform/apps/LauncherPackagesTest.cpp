// SPDX-License-Identifier: GPL-3.0-or-later
// Which Debian packages the shown launchers stand for, read from a recorded dpkg database and
// launcher folders in a fixture machine folder, and what they weigh.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/apps/LauncherPackages.h"
#include "platform/apps/SoftwareInventory.h"
#include "support/TestEnvironment.h"

namespace {

namespace pa = platform::apps;

// A Debian machine as this one records it: vim-common ships vim.desktop for the program of the
// package vim (reached through the alternatives), python3.11 ships a NoDisplay launcher, and
// this user's own copy of htop.desktop switches htop's launcher off. A launcher stands for the
// package that ships the launcher file and for the package of the program it starts.
struct DebianMachine {
    testenv::ScratchDir root;
    QString home = root / "home/u";

    DebianMachine() {
        put("var/lib/dpkg/status",
            "Package: vim\nStatus: install ok installed\nInstalled-Size: 3650\n\n"
            "Package: vim-common\nStatus: install ok installed\nInstalled-Size: 245\n\n"
            "Package: python3.11\nStatus: install ok installed\nInstalled-Size: 649\n\n"
            "Package: gimp\nStatus: install ok installed\nInstalled-Size: 20000\n\n"
            "Package: htop\nStatus: install ok installed\nInstalled-Size: 400\n\n"
            "Package: libc6\nStatus: install ok installed\nInstalled-Size: 12000\n");
        put("var/lib/dpkg/info/vim.list", "/.\n/usr/bin/vim.basic\n");
        put("var/lib/dpkg/info/vim-common.list", "/usr/bin/helpztags\n/usr/share/applications/vim.desktop\n");
        put("var/lib/dpkg/info/python3.11.list", "/usr/bin/python3.11\n/usr/share/applications/python3.11.desktop\n");
        put("var/lib/dpkg/info/gimp:amd64.list", "/usr/bin/gimp\n/usr/share/applications/gimp.desktop\n");
        put("var/lib/dpkg/info/htop.list", "/usr/bin/htop\n/usr/share/applications/htop.desktop\n");
        put("var/lib/dpkg/info/libc6:amd64.list", "/usr/lib/x86_64-linux-gnu/libc.so.6\n");
        put("usr/share/applications/vim.desktop",
            "[Desktop Entry]\nName=Vim\nType=Application\nExec=vim %F\nTerminal=true\n");
        put("usr/share/applications/python3.11.desktop",
            "[Desktop Entry]\nName=Python (v3.11)\nType=Application\nExec=/usr/bin/python3.11\nNoDisplay=true\n");
        put("usr/share/applications/gimp.desktop", "[Desktop Entry]\nName=GIMP\nType=Application\nExec=gimp-2.10 %U\n");
        put("usr/share/applications/htop.desktop", "[Desktop Entry]\nName=Htop\nType=Application\nExec=htop\n");
        put("home/u/.local/share/applications/htop.desktop",
            "[Desktop Entry]\nName=Htop\nType=Application\nExec=htop\nHidden=true\n");
        program("usr/bin/vim.basic");
        program("usr/bin/python3.11");
        program("usr/bin/gimp");
        program("usr/bin/htop");
        // The alternatives are absolute links: they are followed below the machine folder.
        QDir().mkpath(root / "etc/alternatives");
        QFile::link("/usr/bin/vim.basic", root / "etc/alternatives/vim");
        QFile::link("/etc/alternatives/vim", root / "usr/bin/vim");
        QFile::link("gimp", root / "usr/bin/gimp-2.10");
    }
    void put(const QString& relative, const QByteArray& text) {
        const QString path = root / relative;
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile f(path);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text);
    }
    void program(const QString& relative) {
        put(relative, "\x7f" "ELF");
        QFile::setPermissions(root / relative, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    QStringList launcherFolders() const {
        return {home + "/.local/share/applications", root / "usr/local/share/applications", root / "usr/share/applications"};
    }
    QStringList programFolders() const { return {root / "usr/local/bin", root / "usr/bin"}; }
};

TEST(LauncherPackages, TheShownLaunchersStandForTheirPackagesAndThoseOfTheirPrograms) {
    DebianMachine m;
    const QSet<QString> packages =
        pa::shownLauncherPackages(m.root.path(), m.root / "var/lib/dpkg", m.launcherFolders(), m.programFolders());
    // vim-common (it ships vim's launcher) and vim (the editor the launcher starts), as the
    // application list counts Vim; not python3.11 (NoDisplay), not htop (hidden by this user), not
    // the library.
    EXPECT_EQ(packages, (QSet<QString>{"vim-common", "vim", "gimp"}));
    EXPECT_EQ(pa::debianApplicationsBytes(m.root.path(), m.root / "var/lib/dpkg", m.launcherFolders(), m.programFolders()),
              (245 + 3650 + 20000) * 1024);

    // A launcher whose program is not installed stands for the package that ships the launcher.
    QFile::remove(m.root / "usr/bin/gimp");
    QFile::remove(m.root / "usr/bin/gimp-2.10");
    m.put("usr/share/applications/gimp.desktop", "[Desktop Entry]\nName=GIMP\nType=Application\nExec=gimp-3 %U\n");
    EXPECT_EQ(pa::shownLauncherPackages(m.root.path(), m.root / "var/lib/dpkg", m.launcherFolders(), m.programFolders()),
              (QSet<QString>{"vim-common", "vim", "gimp"}));

    // Without this user's override htop is shown, and counted.
    DebianMachine plain;
    QFile::remove(plain.home + "/.local/share/applications/htop.desktop");
    EXPECT_EQ(pa::debianApplicationsBytes(plain.root.path(), plain.root / "var/lib/dpkg", plain.launcherFolders(),
                                          plain.programFolders()),
              (245 + 3650 + 20000 + 400) * 1024);
}

TEST(LauncherPackages, SizesAndOwnersFromTheRecords) {
    // Only installed packages have a size; one removed with its configuration kept has none.
    const auto sizes = pa::parseDpkgStatusInstalledSizes(
        "Package: vim\nStatus: install ok installed\nInstalled-Size: 3650\n\n"
        "Package: slack-desktop\nStatus: deinstall ok config-files\nInstalled-Size: 250000\n");
    EXPECT_EQ(sizes, (QHash<QString, qint64>{{"vim", 3650 * 1024}}));
    // A size too large for a byte count leaves the package out rather than wrapped.
    EXPECT_EQ(pa::parseDpkgStatusInstalledSizes("Package: huge\nStatus: install ok installed\nInstalled-Size: 99999999999999999\n\n"
                                                "Package: vim\nStatus: install ok installed\nInstalled-Size: 3650\n"),
              (QHash<QString, qint64>{{"vim", 3650 * 1024}}));
    EXPECT_EQ(pa::pathsListed("/.\n/usr/bin/vim.basic\r\n/usr/share/man\n", {"/usr/bin/vim.basic", "/usr/bin/vim"}),
              QStringList{"/usr/bin/vim.basic"});
    const QHash<QString, QString> owners{{"/usr/bin/vim.basic", "vim"}, {"/usr/share/applications/vim.desktop", "vim-common"}};
    EXPECT_EQ(pa::launcherPackage(owners, "/usr/bin/vim.basic", "/usr/share/applications/vim.desktop"), "vim-common");
    EXPECT_EQ(pa::launcherPackage(owners, "/opt/vim/bin/vim", "/usr/share/applications/vim.desktop"), "vim-common");
    EXPECT_EQ(pa::launcherPackage(owners, {}, "/usr/share/applications/other.desktop"), QString());
}

TEST(LauncherPackages, ALauncherBelongsToThePackageOfItsFileNotToTheWrapperItStarts) {
    // `dpkg -S` as it answers on a machine with bleachbit: the launcher files are bleachbit's, the
    // wrappers their own packages'.
    const QHash<QString, QString> owners{
        {"/usr/share/applications/org.bleachbit.BleachBit-root.desktop", "bleachbit"},
        {"/usr/share/applications/tool.desktop", "tool"},
        {"/usr/bin/pkexec", "pkexec"},
        {"/usr/bin/dash", "dash"},
        {"/usr/bin/env", "coreutils"},
        {"/usr/bin/python3.11", "python3.11-minimal"},
        {"/usr/bin/flatpak", "flatpak"},
        {"/usr/bin/gimp", "gimp"},
    };
    struct Case {
        const char* program;  // what the launcher's Exec starts, resolved
        const char* entry;
        const char* package;
    };
    const Case cases[] = {
        // A packaged launcher is its package's, whatever it starts.
        {"/usr/bin/pkexec", "/usr/share/applications/org.bleachbit.BleachBit-root.desktop", "bleachbit"},
        {"/usr/bin/dash", "/usr/share/applications/tool.desktop", "tool"},
        {"/usr/bin/env", "/usr/share/applications/tool.desktop", "tool"},
        {"/usr/bin/python3.11", "/usr/share/applications/tool.desktop", "tool"},
        {"/usr/bin/flatpak", "/usr/share/applications/tool.desktop", "tool"},
        // A launcher nobody ships: its program's package, unless the program only starts another.
        {"/usr/bin/gimp", "/usr/local/share/applications/gimp.desktop", "gimp"},
        {"/usr/bin/pkexec", "/usr/local/share/applications/root.desktop", ""},
        {"/usr/bin/dash", "/usr/local/share/applications/script.desktop", ""},
        {"/usr/bin/env", "/usr/local/share/applications/script.desktop", ""},
        {"/usr/bin/python3.11", "/usr/local/share/applications/script.desktop", ""},
        {"/usr/bin/flatpak", "/usr/local/share/applications/app.desktop", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(pa::launcherPackage(owners, c.program, c.entry), QString(c.package)) << c.program << " " << c.entry;
}

}  // namespace
