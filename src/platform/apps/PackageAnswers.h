// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads what Debian's and Flatpak's own tools answer about installed software: which package owns
// a file, a package's version and installed size, the installed Flatpak applications, and which
// packages a simulated removal would take away. Pure parsing of recorded tool output.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::apps {

struct DebianPackage {
    QString name;
    QString version;
    qint64 installedBytes = 0;  // Installed-Size (KiB) times 1024
    QString architecture;       // the package's own ("amd64", "all"), not the machine's
    bool operator==(const DebianPackage&) const = default;
};

struct FlatpakApp {
    QString id;             // "org.gnome.Calculator"
    QString version;        // may be empty
    qint64 sizeBytes = 0;   // the installed size flatpak reports
    bool systemWide = true; // installed for every user (else for this user only)
    QString architecture;   // "x86_64", "aarch64"; empty when not listed
    bool operator==(const FlatpakApp&) const = default;
};

struct SnapPackage {
    QString name;
    QString version;
    QString revision;
    bool operator==(const SnapPackage&) const = default;
};

// `dpkg -S path...`: each queried path with the package that owns it. Lines naming several
// packages ("a, b: /path") keep the first; diversion notes and error lines are ignored.
QHash<QString, QString> parseDpkgSearch(const QByteArray& output);

// `dpkg-query -W -f='${Package}\t${Version}\t${Installed-Size}\t${Architecture}\n' names...`, by
// package name (the architecture column may be missing).
QHash<QString, DebianPackage> parseDpkgQuery(const QByteArray& output);

// `flatpak list --app --columns=application,version,size,installation,arch` (tab separated).
QList<FlatpakApp> parseFlatpakList(const QByteArray& output);

// A size as flatpak writes it ("1.2 GB", "712.5 MB", "15.0 kB", "912 bytes"), in bytes.
std::optional<qint64> parseFlatpakSize(const QString& text);

// `apt-get -s remove name`: every package the simulation would remove ("Remv name [version]"),
// architecture suffixes dropped, in output order.
QStringList parseAptSimulationRemovals(const QByteArray& output);

// What dpkg records of every package it knows: removed but not purged (state "rc": configuration
// files still on disk), and present (installed, or half-way through an installation).
struct PackageStates {
    QStringList configFilesOnly;
    QSet<QString> installed;
};

// `dpkg-query -W -f='${db:Status-Abbrev}\t${Package}\n'`, architecture suffixes dropped.
PackageStates parseDpkgStates(const QByteArray& output);

// `/var/log/dpkg.log`: every package named by a "remove" or "purge" line, oldest first, each once,
// architecture suffixes dropped. A later "install" of the same package does not undo it here:
// the caller drops the packages that are installed now.
QStringList parseDpkgLogRemovals(const QByteArray& log);

// `snap list`: name, version and revision of each installed snap (header skipped).
QList<SnapPackage> parseSnapList(const QByteArray& output);

// A sandboxed process's `/.flatpak-info`: the application id of its [Application] group; nothing
// for a runtime or a text without that group.
std::optional<QString> parseFlatpakInfoApplication(const QByteArray& text);

// A process's `/proc/<pid>/cgroup`: the desktop id systemd's application scope or service names,
// "app[-<launcher>]-<id>-<random>.scope" or "app[-<launcher>]-<id>[@<random>].service" (the
// launcher "flatpak" for Flatpaks, "gnome" or "kde" for launchers), with "\x2d" back to '-';
// for a snap's "snap.<snap>.<app>-<uuid>.scope" the entry snapd writes, "<snap>_<app>".
// Nothing for a process outside such a unit.
std::optional<QString> parseCgroupApplicationId(const QByteArray& text);

// The processor architecture an ELF executable was built for ("x86_64", "aarch64"), from the
// first bytes of the file; nothing when the bytes are no ELF header.
std::optional<QString> elfArchitecture(const QByteArray& header);

// A Debian architecture in the words the ELF header and Flatpak use, so one screen names
// processors one way ("amd64" is "x86_64", "arm64" is "aarch64"); "all" (any processor) is
// "Architecture-independent"; a name it does not know stays as it is.
QString debianArchitectureName(const QString& debian);

}  // namespace platform::apps
