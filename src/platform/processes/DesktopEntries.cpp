// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/processes/DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>

#include "platform/files/OutsideFile.h"
#include "platform/Locations.h"
#include "platform/WholeTextGrammar.h"

namespace platform::processes {

namespace {

// Splits the Exec value into words, honouring double quotes and backslash escapes inside them, and
// single quotes as the desktops' own parsers (and the shells a command string is given to) read them:
// everything up to the next single quote as it stands ("bash -c 'exec htop'").
QStringList execWords(const QString& exec) {
    QStringList words;
    QString current;
    bool quoted = false, singleQuoted = false, inWord = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (singleQuoted) {
            if (c == '\'') singleQuoted = false;
            else current += c;
        } else if (c == '\'' && !quoted) {
            singleQuoted = true;
            inWord = true;
        } else if (quoted) {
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

// How a program that only starts another reads its command line: the options that take a value in
// the next word, and whether the program it runs follows a "-c" as one command string (a shell).
// `script`: an interpreter, which runs the script named by its first word that is no option.
struct Wrapper {
    QStringList optionsWithValue;
    bool commandString = false;
    bool script = false;
    bool commandWord = false;  // the command comes as one word ("gksu 'synaptic --foo'")
    // An interpreter's single-letter switches that take nothing and leave the script to follow
    // (Python's "-u", "-Es" as a script's first line often gives them); any other option names
    // code or a module, not a script.
    QString flagLetters{};
};

// The programs a launcher runs another program through: privilege and environment wrappers,
// shells and interpreters. `flatpak`, `snap`, `xdg-open` and the like are judged by what they
// are: a sandbox's id or a document, not a program here.
const Wrapper* wrapperNamed(const QString& name) {
    static const Wrapper kPython{{"-W", "-X"}, false, true, false, QStringLiteral("bBdEiIOqsSuvx")};
    static const QHash<QString, Wrapper> wrappers{
        {"env", {{"-u", "--unset", "-C", "--chdir", "-S", "--split-string"}}},
        {"pkexec", {{"--user", "-u"}}},
        {"sudo", {{"-u", "-g", "-C", "-D", "-h", "-p", "-r", "-t", "-U", "-T", "-R"}}},
        {"gksu", {{"-u", "--user", "-m", "--message"}, false, false, true}},
        {"gksudo", {{"-u", "--user", "-m", "--message"}, false, false, true}},
        {"kdesu", {{"-u", "-p", "-i", "-d"}, true}},
        {"kdesudo", {{"-u", "-p", "-i", "-d"}, true}},
        {"nice", {{"-n", "--adjustment"}}},
        {"ionice", {{"-c", "--class", "-n", "--classdata"}}},
        {"nohup", {}},
        {"setsid", {}},
        {"stdbuf", {{"-i", "-o", "-e"}}},
        {"torsocks", {{"-u", "-p", "-a", "-P"}}},
        {"optirun", {{"-b", "-c"}}},
        {"primusrun", {}},
        {"firejail", {}},
        {"systemd-run", {{"-u", "--unit", "-p", "--property", "-E", "--setenv", "--description", "--slice"}}},
        {"sh", {{"-o"}, true}},
        {"bash", {{"-o"}, true}},
        {"dash", {{"-o"}, true}},
        {"zsh", {{"-o"}, true}},
        {"ksh", {{"-o"}, true}},
        {"fish", {{}, true}},
        // A shell's own `exec` replaces the shell with the program it names: "sh -c 'exec htop'".
        {"exec", {{"-a"}}},
        {"python", kPython},
        {"python2", kPython},
        {"python3", kPython},
        {"perl", {{}, false, true}},
        {"ruby", {{}, false, true}},
        {"node", {{}, false, true}},
        {"nodejs", {{}, false, true}},
        {"gjs", {{}, false, true}},
    };
    // Versioned interpreters: python3.11, perl5.36.0, ruby3.1.
    static const platform::WholeTextGrammar versionedPython(QStringLiteral("python[0-9.]+"));
    static const platform::WholeTextGrammar versioned(QStringLiteral("(perl|ruby|node)[0-9.]+"));
    static const Wrapper interpreter{{}, false, true};
    if (const auto found = wrappers.constFind(name); found != wrappers.constEnd()) return &*found;
    if (versionedPython.matches(name)) return &kPython;
    return versioned.matches(name) ? &interpreter : nullptr;
}

// The program a command runs, looking through the wrappers it starts it with: "pkexec bleachbit"
// runs bleachbit, "env LANG=C sh -c 'tool --gui'" runs tool, "python3 /usr/share/x/main.py" the
// script. A wrapper with nothing after it is the program itself (a launcher of the Python prompt);
// one whose program cannot be told ("python3 -m tool", "sh -c '$(...)'") runs no program known
// here: empty.
QString programOf(const QStringList& words, int depth = 0) {
    if (words.isEmpty() || depth > 8) return {};
    const QString first = words.first();
    const Wrapper* wrapper = wrapperNamed(QFileInfo(first).fileName());
    if (!wrapper) return first;
    if (words.size() == 1) return first;
    for (qsizetype i = 1; i < words.size(); ++i) {
        const QString& word = words[i];
        if (wrapper->commandString && word == QLatin1String("-c"))
            return i + 1 < words.size() ? programOf(execWords(words[i + 1]), depth + 1) : QString();
        if (word == QLatin1String("--")) return programOf(words.mid(i + 1), depth + 1);
        if (word.startsWith('-')) {
            if (wrapper->optionsWithValue.contains(word)) {
                ++i;
                continue;
            }
            const bool flags = word.size() > 1 && std::all_of(word.begin() + 1, word.end(), [&](QChar letter) {
                return wrapper->flagLetters.contains(letter);
            });
            if (wrapper->script && !flags) return {};  // "-m module", "-c code", "-e code": no program file
            continue;
        }
        if (QFileInfo(first).fileName() == QLatin1String("env") && word.contains('=')) continue;
        if (wrapper->script) return word;
        if (wrapper->commandWord) return programOf(execWords(word), depth + 1);
        return programOf(words.mid(i), depth + 1);
    }
    return {};
}

QString firstProgram(const QString& exec) { return programOf(execWords(exec)); }

}  // namespace

QString programOfCommand(const QStringList& words) { return programOf(words); }

bool startsAnotherProgram(const QString& executable) {
    return wrapperNamed(QFileInfo(executable).fileName()) != nullptr;
}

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
