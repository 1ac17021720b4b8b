// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The installed applications as the desktop's `.desktop` entries describe them: identifier, name,
// icon and the program each one starts, so running processes can be recognised as applications.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <utility>

namespace platform::processes {

struct DesktopEntry {
    QString id;        // the file name without ".desktop" ("org.gnome.TextEditor")
    QString name;      // the untranslated Name
    QString icon;      // the Icon key: a theme name or an absolute path
    // The program the Exec line runs, as written: past the wrappers it is started through (`env`,
    // `pkexec`, `sh -c`, an interpreter's script); empty when what runs cannot be told.
    QString program;
    bool terminal = false;
    bool hidden = false;
    bool noDisplay = false;    // NoDisplay=true: installed but not shown in the launcher
    bool autostartEnabled = true;  // X-GNOME-Autostart-enabled (autostart entries switched off)
    bool isApplication = false;
    QString filePath;          // the .desktop file it was read from (empty when parsed from text)

    bool operator==(const DesktopEntry& other) const { return id == other.id; }
};

// Reads the [Desktop Entry] group of one file's text; nothing when it has no such group.
std::optional<DesktopEntry> parseDesktopEntry(const QByteArray& text, const QString& id);

// The keys of a desktop file's "[Desktop Entry]" group in file order, values trimmed; nothing when
// the file has no such group. Comments, blank lines and other groups are passed over.
using DesktopEntryKeys = QList<std::pair<QString, QString>>;
std::optional<DesktopEntryKeys> desktopEntryKeys(const QByteArray& text);

// The `applications` folders of the XDG data folders, most important first.
QStringList applicationFolders();

// Every readable entry in the folders; an id found twice keeps its first (most important) entry.
QList<DesktopEntry> readDesktopEntries(const QStringList& folders);

// The program a command line runs, by the rule an Exec line is read with: past the wrappers, shells
// (a command string and its `exec`) and interpreters (their script) it is started through. A
// launcher's Exec line and a running process's command line are judged by this one rule, so a
// process is its launcher's by what it runs. Empty when what runs cannot be told.
QString programOfCommand(const QStringList& words);

// Whether a program only runs another it is given (a wrapper, a shell, an interpreter): what its
// process runs is read from its command line.
bool startsAnotherProgram(const QString& executable);

// The absolute program an entry starts: an absolute Exec program as is, else looked up in the
// given search folders (PATH). Empty when it cannot be found.
QString resolveProgram(const QString& program, const QStringList& searchFolders);

// The folders of the PATH environment variable.
QStringList programSearchFolders();

}  // namespace platform::processes
