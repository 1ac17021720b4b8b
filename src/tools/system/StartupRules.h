// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The text rules of the startup scan and switches, kept apart so they can be checked on their
// own: launchd labels and display names, the switched-off suffixes, the autostart entry's
// switch keys, and the systemd unit listing and unit files.

#include <QByteArray>
#include <QHash>
#include <QVariantMap>
#include <QString>
#include <functional>
#include <optional>

#include "platform/autostart/AutostartEntry.h"

namespace StartupRules {

// --- launchd property lists ---------------------------------------------------------------
// Whether a file name is read as switched off (".disabled" or ".bak" at its end).
bool isSwitchedOffName(const QString& fileName);
// Whether a launchd folder entry is taken at all (".plist", or switched off).
bool isLaunchdEntry(const QString& fileName);
// The label: the file name without its extension, and one more for a switched-off name.
QString launchdLabel(const QString& fileName);
// The working name after the vendor prefixes are dropped, or the program's name when the
// property list's program lies inside an application bundle.
QString launchdWorkingName(const QString& label, const std::optional<QString>& programPath);
// The working name split at dots, each piece capitalised, joined with blanks; the label if empty.
QString displayName(const QString& workingName, const QString& label);
// The program path of a launchd property list: "Program" when a text, else the first element of
// "ProgramArguments".
std::optional<QString> launchdProgram(const QVariantMap& plist);
// A file name with the switched-off suffixes removed (every occurrence, in the name only).
QString switchedOnName(const QString& fileName);

// --- autostart entries --------------------------------------------------------------------
// The entry's text with `key` set to `value` in its [Desktop Entry] group (replaced where it is,
// else added as the group's last line); the text unchanged when it has no such group.
QByteArray withDesktopEntryKey(const QByteArray& text, const QString& key, const QString& value);
// Why the session does not start this entry here, whatever its switch says: it is for other
// desktops (OnlyShowIn/NotShowIn against the session's desktops), systemd starts it instead
// (X-GNOME-HiddenUnderSystemd under GNOME), or its TryExec program is missing. Nothing when it
// starts. `programFound` answers whether a TryExec value names an installed program.
std::optional<QString> notStartedHereReason(const platform::autostart::AutostartEntry& entry,
                                            const QStringList& desktops,
                                            const std::function<bool(const QString&)>& programFound);
// What an autostart entry that is a link says: it cannot be switched here, and its file lives at
// `target` (the link's target, absolute), where it can be changed.
QString linkedEntryReason(const QString& target);
// The row's words for such an entry in place of a switch, and its path line ("path → target").
QString linkedEntryTrailingText();
QString linkedEntryPathLine(const QString& path, const QString& target);
// Whether the user's copy `userText` is the system entry `systemText` with only the keys a switch
// writes changed (Hidden, X-GNOME-Autostart-enabled): the copy the program wrote, which switching
// back on removes so later package changes of the entry reach this user again.
bool isSwitchCopyOf(const QByteArray& userText, const QByteArray& systemText);
// A system entry's text marked as the copy the switch writes into the user's folder, and whether
// a user's file carries that mark: switching back on removes such a copy whatever the system
// entry has become since (a package update changes its Exec, say), so no stale copy overrides it.
QByteArray markedAsSwitchCopy(const QByteArray& systemText);
bool isMarkedSwitchCopy(const QByteArray& userText);
// Whether an autostart entry (by file id, or by the program it starts) is a part of the session
// itself: the accessibility bus, the keyring, settings daemons, xdg-user-dirs, polkit agents.
bool isSessionComponent(const QString& id, const QString& program);

// --- systemd user units ---------------------------------------------------------------------
// Unit name → state from `systemctl list-unit-files --no-legend` output.
QHash<QString, QString> parseUnitFileStates(const QByteArray& output);
// The [Unit] Description of a unit file; empty when it has none.
QString unitDescription(const QByteArray& text);
// A unit name safe to hand to systemctl: letters, digits and ":-_.@\\", a startable suffix, and
// no leading dash.
bool isValidUnitName(const QString& unit);
// Whether a unit state counts as switched on, and whether it can be switched at all.
bool isEnabledState(const QString& state);
bool isSwitchableState(const QString& state);
// Whether a user unit is a part of the session itself (the session bus, sound server, keyring,
// accessibility bus, portals, systemd's own units): shown, never switched.
bool isSessionUnit(const QString& unit);

}  // namespace StartupRules
