// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/PackageAnswers.h"

#include "platform/CheckedArithmetic.h"
#include "platform/WholeTextGrammar.h"

#include <QRegularExpression>

namespace platform::apps {

namespace {

// Drops a trailing CR from CRLF output and every blank or whitespace-only line; other lines keep
// their inner and leading spacing.
QList<QString> lines(const QByteArray& output) {
    QList<QString> result;
    for (const QByteArray& raw : output.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith('\r')) line.chop(1);
        if (!line.trimmed().isEmpty()) result.append(line);
    }
    return result;
}

// "libc6:amd64" becomes "libc6"; a name without ':' comes back unchanged.
QString withoutArchitecture(const QString& package) {
    const qsizetype colon = package.indexOf(':');
    return colon < 0 ? package : package.left(colon);
}

}  // namespace

QHash<QString, QString> parseDpkgSearch(const QByteArray& output) {
    QHash<QString, QString> owners;
    for (const QString& line : lines(output)) {
        // Diversion notes and any line starting with "dpkg", such as its own messages, name no
        // owner.
        if (line.startsWith(QLatin1String("diversion ")) || line.startsWith(QLatin1String("dpkg"))) continue;
        // The path starts after the first ": " followed by a slash; package names hold no blanks.
        const qsizetype sep = line.indexOf(QLatin1String(": /"));
        // sep <= 0 also drops a line that starts with ": /", which would have no package part.
        if (sep <= 0) continue;
        const QString packages = line.left(sep);
        // A package part with blanks is accepted only as a comma list, such as "vim, vim-tiny:
        // /usr/bin/vi"; other text with blanks before ": /" is not a package list.
        if (packages.contains(' ') && !packages.contains(QLatin1String(", "))) continue;
        // sep + 2 keeps the leading slash: "vim: /usr/bin/vim" gives "/usr/bin/vim".
        const QString path = line.mid(sep + 2);
        const QString first = withoutArchitecture(packages.split(QLatin1String(", ")).first().trimmed());
        // The first line that names a path wins; later lines for the same path are ignored.
        if (!first.isEmpty() && !owners.contains(path)) owners.insert(path, first);
    }
    return owners;
}

QHash<QString, DebianPackage> parseDpkgQuery(const QByteArray& output) {
    QHash<QString, DebianPackage> packages;
    for (const QString& line : lines(output)) {
        const QStringList fields = line.split('\t');
        // Lines with fewer than three tab fields or an empty name are skipped; a missing fourth
        // field leaves the architecture empty.
        if (fields.size() < 3 || fields[0].trimmed().isEmpty()) continue;
        DebianPackage package;
        package.name = withoutArchitecture(fields[0].trimmed());
        package.version = fields[1].trimmed();
        bool ok = false;
        // Installed-Size is in KiB: "2048" gives 2097152 bytes; an empty, non-numeric, zero or
        // negative size gives 0.
        const qint64 kib = fields[2].trimmed().toLongLong(&ok);
        // A size too large for a byte count is no size: the package shows none rather than a wrapped one.
        package.installedBytes = ok && kib > 0 ? checkedMultiply<qint64>(kib, 1024).value_or(0) : 0;
        package.architecture = fields.value(3).trimmed();
        // Keyed by the name without its architecture, so a later line for the same package
        // replaces an earlier one.
        packages.insert(package.name, package);
    }
    return packages;
}

std::optional<qint64> parseFlatpakSize(const QString& text) {
    // Matches the whole text: optional blanks, a number with at most one '.' or ',' fraction,
    // optional blanks, then letters as the unit.
    static const WholeTextGrammar pattern(QStringLiteral("\\s*([0-9]+(?:[.,][0-9]+)?)\\s*([A-Za-z]+)\\s*"));
    QString normalised = text;
    normalised.replace(QChar(0x00A0), ' ');  // flatpak may separate number and unit with a no-break space
    const auto match = pattern.match(normalised);
    if (!match.hasMatch()) return std::nullopt;
    QString number = match.captured(1);
    // "1,5 GB" is read as 1.5 GB.
    number.replace(',', '.');
    const double value = number.toDouble();
    const QString unit = match.captured(2).toLower();
    double factor = 0;
    // Units are decimal (kB is 1000 bytes) and compared without case; any other unit, such as
    // "KiB", gives nothing.
    if (unit == QLatin1String("bytes") || unit == QLatin1String("byte") || unit == QLatin1String("b")) factor = 1;
    else if (unit == QLatin1String("kb")) factor = 1e3;
    else if (unit == QLatin1String("mb")) factor = 1e6;
    else if (unit == QLatin1String("gb")) factor = 1e9;
    else if (unit == QLatin1String("tb")) factor = 1e12;
    else return std::nullopt;
    // Adding 0.5 rounds to the nearest byte: "15.0 kB" gives 15000, and "712.5 MB" gives
    // 712500000.
    return fittingInteger<qint64>(value * factor + 0.5);
}

QList<FlatpakApp> parseFlatpakList(const QByteArray& output) {
    QList<FlatpakApp> apps;
    for (const QString& line : lines(output)) {
        const QStringList fields = line.split('\t');
        const QString id = fields.value(0).trimmed();
        // An application id has at least two dots-separated parts and no blanks (skips headers).
        if (id.isEmpty() || !id.contains('.') || id.contains(' ')) continue;
        FlatpakApp app;
        app.id = id;
        app.version = fields.value(1).trimmed();
        // A size that cannot be read becomes 0 instead of dropping the application.
        app.sizeBytes = parseFlatpakSize(fields.value(2)).value_or(0);
        // Any installation column other than "user", including an empty one, counts as
        // system-wide.
        app.systemWide = fields.value(3).trimmed() != QLatin1String("user");
        app.architecture = fields.value(4).trimmed();
        apps.append(app);
    }
    return apps;
}

QStringList parseAptSimulationRemovals(const QByteArray& output) {
    QStringList removed;
    for (const QString& line : lines(output)) {
        // Every other line of the simulation, such as an "Inst" or "Conf" line, is ignored.
        if (!line.startsWith(QLatin1String("Remv "))) continue;
        // The first word after "Remv " is the name: "Remv libfoo:amd64 [1.0-1]" gives "libfoo".
        const QString name = withoutArchitecture(line.mid(5).section(' ', 0, 0).trimmed());
        if (!name.isEmpty()) removed.append(name);
    }
    return removed;
}

PackageStates parseDpkgStates(const QByteArray& output) {
    PackageStates states;
    for (const QString& line : lines(output)) {
        // "ii \tvim", "rc \tslack-desktop:amd64": wanted state, then the package's own state.
        const QStringList fields = line.split('\t');
        // The status field needs two letters, because its second letter, the package's current
        // state, decides.
        if (fields.size() < 2 || fields[0].size() < 2) continue;
        const QString name = withoutArchitecture(fields[1].trimmed());
        if (name.isEmpty()) continue;
        // 'c' means only configuration files are left and 'n' means not installed; every other
        // state, such as 'i' or a half-installed one, counts as installed.
        const QChar state = fields[0][1];
        if (state == 'c') {
            // Each name is listed once, in the order first seen.
            if (!states.configFilesOnly.contains(name)) states.configFilesOnly << name;
        } else if (state != 'n') {
            states.installed.insert(name);
        }
    }
    // A package installed for one architecture and left as "rc" for another is still installed.
    states.configFilesOnly.removeIf([&](const QString& name) { return states.installed.contains(name); });
    return states;
}

QStringList parseDpkgLogRemovals(const QByteArray& log) {
    QStringList names;
    for (const QString& line : lines(log)) {
        // "2026-12-12 21:00:42 remove libfoo:amd64 1.0-1 <none>"
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // A line needs date, time, action and package, and the action is the third word.
        if (words.size() < 4) continue;
        if (words[2] != QLatin1String("remove") && words[2] != QLatin1String("purge")) continue;
        const QString name = withoutArchitecture(words[3]);
        // Each name is kept once, in the order of its first removal.
        if (!name.isEmpty() && !names.contains(name)) names << name;
    }
    return names;
}

QList<SnapPackage> parseSnapList(const QByteArray& output) {
    QList<SnapPackage> snaps;
    for (const QString& line : lines(output)) {
        const QStringList words = line.split(' ', Qt::SkipEmptyParts);
        // Skips the header row, which starts with "Name". The first three blank-separated words
        // are name, version and revision; later columns are ignored.
        if (words.size() < 3 || words[0] == QLatin1String("Name")) continue;
        snaps << SnapPackage{words[0], words[1], words[2]};
    }
    return snaps;
}

std::optional<QString> parseFlatpakInfoApplication(const QByteArray& text) {
    bool inApplication = false;
    for (const QString& raw : lines(text)) {
        const QString line = raw.trimmed();
        if (line.startsWith('[')) {
            // Every group header resets the state, so a name= in [Runtime] or any other group is
            // ignored.
            inApplication = line == QLatin1String("[Application]");
            continue;
        }
        if (inApplication && line.startsWith(QLatin1String("name="))) {
            const QString id = line.mid(5).trimmed();
            // An empty name= keeps the search going; the first non-empty one in [Application]
            // wins.
            if (!id.isEmpty()) return id;
        }
    }
    return std::nullopt;
}

std::optional<QString> parseCgroupApplicationId(const QByteArray& text) {
    for (const QString& line : lines(text)) {
        // "0::/user.slice/user-1000.slice/user@1000.service/app.slice/app-flatpak-org.gnome.Maps-4711.scope"
        const QString unit = line.section('/', -1);
        // A snap's application runs in "snap.<snap>.<app>-<uuid>.scope"; its entry is "<snap>_<app>".
        static const WholeTextGrammar snapScope(QStringLiteral(
            "snap\\.([a-z0-9-]+)\\.([A-Za-z0-9-]+?)[-.]([0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}|[0-9]+)\\.scope"));
        // "snap.firefox.firefox-<uuid>.scope" gives "firefox_firefox"; the lazy app part leaves
        // the uuid or number to the suffix.
        if (const auto snap = snapScope.match(unit); snap.hasMatch()) return snap.captured(1) + '_' + snap.captured(2);
        if (!unit.startsWith(QLatin1String("app-"))) continue;
        QString rest = unit.mid(4);
        if (rest.endsWith(QLatin1String(".scope"))) {
            rest.chop(6);
            const qsizetype dash = rest.lastIndexOf('-');
            // A scope with no '-' for the random part, or with nothing before it, yields no id.
            if (dash <= 0) continue;
            rest = rest.left(dash);  // the random part
        } else if (rest.endsWith(QLatin1String(".service"))) {
            rest.chop(8);
            const qsizetype at = rest.indexOf('@');
            // A templated service loses its '@' instance; without '@', the whole rest holds the
            // id.
            if (at >= 0) rest = rest.left(at);
        } else {
            continue;
        }
        // A '-' inside the id is escaped, so a remaining '-' separates the launcher from the id.
        const QStringList parts = rest.split('-');
        // One part is a bare id and two parts are launcher and id: "flatpak-org.gnome.Maps" gives
        // "org.gnome.Maps". More parts, or a trailing '-', leave this line and the next one is
        // tried.
        if (parts.size() > 2 || parts.last().isEmpty()) continue;
        QString id = parts.last();
        // "org.foo\x2dbar" gives "org.foo-bar".
        id.replace(QLatin1String("\\x2d"), QLatin1String("-"));
        return id;
    }
    return std::nullopt;
}

std::optional<QString> elfArchitecture(const QByteArray& header) {
    // Needs at least 20 bytes, so that offsets 18 and 19 exist, and the ELF magic; anything else
    // gives nothing.
    if (header.size() < 20 || !header.startsWith("\x7f" "ELF")) return std::nullopt;
    // Byte 5 is the ELF data-encoding byte: 1 means little-endian, and any other value is read as
    // big-endian.
    const bool littleEndian = header[5] == 1;
    const auto b18 = quint8(header[18]), b19 = quint8(header[19]);
    // The machine field is the 16-bit value at offsets 18 and 19: little-endian bytes 3E 00 give
    // 62, which maps to x86_64.
    const quint16 machine = littleEndian ? quint16(b18 | (b19 << 8)) : quint16((b18 << 8) | b19);
    switch (machine) {
        case 3: return QStringLiteral("i386");
        case 40: return QStringLiteral("arm");
        case 62: return QStringLiteral("x86_64");
        case 183: return QStringLiteral("aarch64");
        case 243: return QStringLiteral("riscv64");
        case 21: return QStringLiteral("ppc64");
        case 22: return QStringLiteral("s390x");
        // Any other machine value gives nothing rather than a guessed name.
        default: return std::nullopt;
    }
}

QString debianArchitectureName(const QString& debian) {
    static const QHash<QString, QString> names = {
        {QStringLiteral("amd64"), QStringLiteral("x86_64")},     {QStringLiteral("arm64"), QStringLiteral("aarch64")},
        {QStringLiteral("armhf"), QStringLiteral("arm")},        {QStringLiteral("armel"), QStringLiteral("arm")},
        {QStringLiteral("ppc64el"), QStringLiteral("ppc64")},    {QStringLiteral("i386"), QStringLiteral("i386")},
        {QStringLiteral("riscv64"), QStringLiteral("riscv64")},  {QStringLiteral("s390x"), QStringLiteral("s390x")},
        {QStringLiteral("all"), QStringLiteral("Architecture-independent")},
    };
    // A name missing from the table comes back unchanged: "mips64el" stays "mips64el".
    return names.value(debian, debian);
}

}  // namespace platform::apps
