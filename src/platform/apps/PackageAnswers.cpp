#include "platform/apps/PackageAnswers.h"

#include <QRegularExpression>

namespace platform::apps {

namespace {

QList<QString> lines(const QByteArray& output) {
    QList<QString> result;
    for (const QByteArray& raw : output.split('\n')) {
        QString line = QString::fromUtf8(raw);
        if (line.endsWith('\r')) line.chop(1);
        if (!line.trimmed().isEmpty()) result.append(line);
    }
    return result;
}

QString withoutArchitecture(const QString& package) {
    const qsizetype colon = package.indexOf(':');
    return colon < 0 ? package : package.left(colon);
}

}  // namespace

QHash<QString, QString> parseDpkgSearch(const QByteArray& output) {
    QHash<QString, QString> owners;
    for (const QString& line : lines(output)) {
        if (line.startsWith(QLatin1String("diversion ")) || line.startsWith(QLatin1String("dpkg"))) continue;
        // The path starts after the first ": " followed by a slash; package names hold no blanks.
        const qsizetype sep = line.indexOf(QLatin1String(": /"));
        if (sep <= 0) continue;
        const QString packages = line.left(sep);
        if (packages.contains(' ') && !packages.contains(QLatin1String(", "))) continue;
        const QString path = line.mid(sep + 2);
        const QString first = withoutArchitecture(packages.split(QLatin1String(", ")).first().trimmed());
        if (!first.isEmpty() && !owners.contains(path)) owners.insert(path, first);
    }
    return owners;
}

QHash<QString, DebianPackage> parseDpkgQuery(const QByteArray& output) {
    QHash<QString, DebianPackage> packages;
    for (const QString& line : lines(output)) {
        const QStringList fields = line.split('\t');
        if (fields.size() < 3 || fields[0].trimmed().isEmpty()) continue;
        DebianPackage package;
        package.name = withoutArchitecture(fields[0].trimmed());
        package.version = fields[1].trimmed();
        bool ok = false;
        const qint64 kib = fields[2].trimmed().toLongLong(&ok);
        package.installedBytes = ok && kib > 0 ? kib * 1024 : 0;
        packages.insert(package.name, package);
    }
    return packages;
}

std::optional<qint64> parseFlatpakSize(const QString& text) {
    static const QRegularExpression pattern(QStringLiteral("^\\s*([0-9]+(?:[.,][0-9]+)?)\\s*([A-Za-z]+)\\s*$"));
    QString normalised = text;
    normalised.replace(QChar(0x00A0), ' ');  // flatpak may separate number and unit with a no-break space
    const auto match = pattern.match(normalised);
    if (!match.hasMatch()) return std::nullopt;
    QString number = match.captured(1);
    number.replace(',', '.');
    const double value = number.toDouble();
    const QString unit = match.captured(2).toLower();
    double factor = 0;
    if (unit == QLatin1String("bytes") || unit == QLatin1String("byte") || unit == QLatin1String("b")) factor = 1;
    else if (unit == QLatin1String("kb")) factor = 1e3;
    else if (unit == QLatin1String("mb")) factor = 1e6;
    else if (unit == QLatin1String("gb")) factor = 1e9;
    else if (unit == QLatin1String("tb")) factor = 1e12;
    else return std::nullopt;
    return qint64(value * factor + 0.5);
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
        app.sizeBytes = parseFlatpakSize(fields.value(2)).value_or(0);
        app.systemWide = fields.value(3).trimmed() != QLatin1String("user");
        apps.append(app);
    }
    return apps;
}

QStringList parseAptSimulationRemovals(const QByteArray& output) {
    QStringList removed;
    for (const QString& line : lines(output)) {
        if (!line.startsWith(QLatin1String("Remv "))) continue;
        const QString name = withoutArchitecture(line.mid(5).section(' ', 0, 0).trimmed());
        if (!name.isEmpty()) removed.append(name);
    }
    return removed;
}

}  // namespace platform::apps
