// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One entry that starts by itself at login or boot: an XDG autostart entry, a systemd user unit,
// or on the other system a launch agent, daemon or login item; with the state the session will
// use and whether it may be switched off.

#include <QIcon>
#include <QList>
#include <QString>
#include <optional>

struct StartupItem {
    enum class StartupType { loginItem, userAgent, systemAgent, daemon };
    // Where the entry comes from, which decides how it is switched.
    enum class Origin { launchd, appBundle, xdgAutostart, systemdUnit };

    StartupItem(QString name, QString path, StartupType type, bool isEnabled, std::optional<QString> bundleID,
                bool isSafeToDisable, std::optional<QString> appPath, Origin origin = Origin::launchd,
                std::optional<QString> iconName = std::nullopt);

    QString id;  // the kind and the path: unique within one scan
    QString name;
    QString path;
    StartupType type;
    bool isEnabled;
    std::optional<QString> bundleID;
    bool isSafeToDisable;
    std::optional<QString> appPath;
    Origin origin;
    std::optional<QString> iconName;  // a desktop icon-theme name or an absolute icon file
    // Why the session does not start it here whatever its switch says (another desktop's entry,
    // started by systemd, its program missing); such an entry is off and has no switch.
    std::optional<QString> notStartedHere;
    // The file a user's entry that is a link points to (a dotfiles repository linked in): the
    // program never writes through a link, so such an entry has no switch here and its row says
    // why and where its file lives.
    std::optional<QString> linkedTo;

    QIcon icon() const;
    // The entry, not its file: a switch may move an autostart entry into the user's folder or
    // rename it, and the entry stays the same one (its row, its place in a list).
    QString entryKey() const;
    bool operator==(const StartupItem&) const = default;
};

namespace StartupTypes {
const QList<StartupItem::StartupType>& allCases();
// The raw value, also the badge text.
QString rawValue(StartupItem::StartupType type);
std::optional<StartupItem::StartupType> fromRawValue(const QString& text);
}  // namespace StartupTypes
