// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSet>

#include "platform/files/OutsideFile.h"
#include "platform/Locations.h"

namespace platform::processes {

namespace {

// Splits the Exec value into words, honouring double quotes and backslash escapes inside them.
QStringList execWords(const QString& exec) {
    QStringList words;
    QString current;
    bool quoted = false, inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == '\\' && i + 1 < exec.size()) {
                current += exec[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                current += c;
            }
        } else if (c == '"') {
            quoted = true;
            inWord = true;
        } else if (c.isSpace()) {
            if (inWord) words.append(current);
            current.clear();
            inWord = false;
        } else {
            current += c;
            inWord = true;
        }
    }
    if (inWord) words.append(current);
    return words;
}

QString firstProgram(const QString& exec) {
    const QStringList words = execWords(exec);
    qsizetype i = 0;
    // "env VAR=value program ..." starts the program, not env.
    if (i < words.size() && QFileInfo(words[i]).fileName() == QLatin1String("env")) {
        ++i;
        while (i < words.size() && (words[i].contains('=') || words[i].startsWith('-'))) ++i;
    }
    return i < words.size() ? words[i] : QString();
}

}  // namespace

std::optional<DesktopEntryKeys> desktopEntryKeys(const QByteArray& text) {
    DesktopEntryKeys keys;
    bool inGroup = false, sawGroup = false;
    for (const QByteArray& rawLine : text.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith('#')) continue;
        if (line.startsWith('[')) {
            inGroup = line == QLatin1String("[Desktop Entry]");
            sawGroup = sawGroup || inGroup;
            continue;
        }
        if (!inGroup) continue;
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        keys.append({line.left(eq).trimmed(), line.mid(eq + 1).trimmed()});
    }
    if (!sawGroup) return std::nullopt;
    return keys;
}

std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id) {
    const std::optional<DesktopEntryKeys> keys = desktopEntryKeys(text);
    if (!keys) return std::nullopt;
    DesktopEntry entry;
    entry.id = id;
    QString type;
    for (const auto& [key, value] : *keys) {
        if (key == QLatin1String("Name")) entry.name = value;
        else if (key == QLatin1String("Icon")) entry.icon = value;
        else if (key == QLatin1String("Exec")) entry.program = firstProgram(value);
        else if (key == QLatin1String("Type")) type = value;
        else if (key == QLatin1String("Terminal")) entry.terminal = value == QLatin1String("true");
        else if (key == QLatin1String("Hidden")) entry.hidden = value == QLatin1String("true");
        else if (key == QLatin1String("NoDisplay")) entry.noDisplay = value == QLatin1String("true");
        else if (key == QLatin1String("X-GNOME-Autostart-enabled"))
            entry.autostartEnabled = value != QLatin1String("false");
    }
    entry.isApplication = type == QLatin1String("Application");
    return entry;
}

QStringList applicationFolders() {
    QStringList folders;
    folders.append(platform::baseFolders().data + "/applications");
    for (const QString& dir : platform::systemDataFolders()) folders.append(dir + "/applications");
    folders.removeDuplicates();
    return folders;
}

QList<DesktopEntry> readDesktopEntries(const QStringList& folders) {
    QList<DesktopEntry> entries;
    QSet<QString> seen;
    for (const QString& folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            // Entries in sub-folders take the folder into their id ("kde/foo.desktop" -> "kde-foo").
            QString id = QDir(folder).relativeFilePath(path);
            id.chop(8);
            id.replace('/', '-');
            if (seen.contains(id)) continue;
            seen.insert(id);
            // Flatpak's exported launchers are links into the application's deployment.
            const auto text = platform::files::readOutsideFile(path, platform::files::OutsideKind::keyFile,
                                                               platform::files::FinalLink::resolved);
            if (!text) continue;
            if (auto entry = parseDesktopEntry(*text, id)) {
                entry->filePath = path;
                entries.append(*entry);
            }
        }
    }
    return entries;
}

QString resolveProgram(const QString& program, const QStringList& searchFolders) {
    if (program.isEmpty()) return {};
    if (program.contains('/')) return QDir::isAbsolutePath(program) ? QDir::cleanPath(program) : QString();
    for (const QString& folder : searchFolders) {
        const QFileInfo candidate(folder + '/' + program);
        if (candidate.isFile() && candidate.isExecutable()) return candidate.absoluteFilePath();
    }
    return {};
}

QStringList programSearchFolders() {
    QString path = qEnvironmentVariable("PATH");
    if (path.isEmpty()) path = QStringLiteral("/usr/local/bin:/usr/bin:/bin");
    return path.split(':', Qt::SkipEmptyParts);
}

}  // namespace platform::processes
