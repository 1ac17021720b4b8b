#pragma once
// Reads what Debian's and Flatpak's own tools answer about installed software: which package owns
// a file, a package's version and installed size, the installed Flatpak applications, and which
// packages a simulated removal would take away. Pure parsing of recorded tool output.

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::apps {

struct DebianPackage {
    QString name;
    QString version;
    qint64 installedBytes = 0;  // Installed-Size (KiB) times 1024
    bool operator==(const DebianPackage&) const = default;
};

struct FlatpakApp {
    QString id;             // "org.gnome.Calculator"
    QString version;        // may be empty
    qint64 sizeBytes = 0;   // the installed size flatpak reports
    bool systemWide = true; // installed for every user (else for this user only)
    bool operator==(const FlatpakApp&) const = default;
};

// `dpkg -S path...`: each queried path with the package that owns it. Lines naming several
// packages ("a, b: /path") keep the first; diversion notes and error lines are ignored.
QHash<QString, QString> parseDpkgSearch(const QByteArray& output);

// `dpkg-query -W -f='${Package}\t${Version}\t${Installed-Size}\n' names...`, by package name.
QHash<QString, DebianPackage> parseDpkgQuery(const QByteArray& output);

// `flatpak list --app --columns=application,version,size,installation` (tab separated).
QList<FlatpakApp> parseFlatpakList(const QByteArray& output);

// A size as flatpak writes it ("1.2 GB", "712.5 MB", "15.0 kB", "912 bytes"), in bytes.
std::optional<qint64> parseFlatpakSize(const QString& text);

// `apt-get -s remove name`: every package the simulation would remove ("Remv name [version]"),
// architecture suffixes dropped, in output order.
QStringList parseAptSimulationRemovals(const QByteArray& output);

}  // namespace platform::apps
