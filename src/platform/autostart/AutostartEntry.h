// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// An XDG autostart entry as the session reads it: the keys of its [Desktop Entry] group that decide
// whether it starts (Hidden, X-GNOME-Autostart-enabled, OnlyShowIn/NotShowIn, TryExec,
// X-GNOME-HiddenUnderSystemd), and the desktops of the running session.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>

namespace platform::autostart {

struct AutostartEntry {
    QString name;      // the untranslated Name
    QString icon;      // a theme name or an absolute path
    QString program;   // the first word of Exec, as written
    QString tryExec;   // empty when the entry has none
    bool hidden = false;
    bool gnomeAutostartEnabled = true;
    bool hiddenUnderSystemd = false;
    QStringList onlyShowIn;
    QStringList notShowIn;
    bool operator==(const AutostartEntry&) const = default;
};

// The [Desktop Entry] group of an entry's text; nothing when it has no such group. Localised keys
// ("Name[de]") are skipped; booleans are "true" (anything else is false); lists split at ';'.
std::optional<AutostartEntry> parseAutostartEntry(const QByteArray& text);

// The desktop names of this session ($XDG_CURRENT_DESKTOP split at ':'), empty when unset.
QStringList currentDesktops();

}  // namespace platform::autostart
