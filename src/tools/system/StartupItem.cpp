// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/StartupItem.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileIcons.h"
#include "platform/Symbols.h"
#include "platform/apps/AppIconLookup.h"

StartupItem::StartupItem(QString name, QString path, StartupType type, bool isEnabled,
                         std::optional<QString> bundleID, bool isSafeToDisable, std::optional<QString> appPath,
                         Origin origin, std::optional<QString> iconName)
    : id(StartupTypes::rawValue(type) + ":" + path),
      name(std::move(name)),
      path(std::move(path)),
      type(type),
      isEnabled(isEnabled),
      bundleID(std::move(bundleID)),
      isSafeToDisable(isSafeToDisable),
      appPath(std::move(appPath)),
      origin(origin),
      iconName(std::move(iconName)) {}

QString StartupItem::entryKey() const { return QString::number(int(origin)) + ":" + bundleID.value_or(path); }

QIcon StartupItem::icon() const {
    // The application's own picture where the entry names one, found as the launcher finds it.
    if (iconName && !iconName->isEmpty()) {
        const QIcon app = platform::apps::applicationIconForKey(*iconName);
        if (!app.isNull()) return app;
    }
    // A bundle on the other system carries its picture.
    if (appPath && appPath->endsWith(QLatin1String(".app")) && QFileInfo(*appPath).isDir())
        return platform::iconForPath(*appPath);
    // Else a symbol for what the entry is: a service a gear, a program started at login an app tile.
    // The entry's own file would only show as a blank page.
    const QColor grey(142, 142, 147);
    return platform::symbolIcon(type == StartupType::loginItem ? "app.fill"_sym : "gearshape.fill"_sym, 32, grey);
}

namespace StartupTypes {

const QList<StartupItem::StartupType>& allCases() {
    using T = StartupItem::StartupType;
    static const QList<T> cases = {T::loginItem, T::userAgent, T::systemAgent, T::daemon};
    return cases;
}

QString rawValue(StartupItem::StartupType type) {
    switch (type) {
    case StartupItem::StartupType::loginItem: return "Autostart Entry";
    case StartupItem::StartupType::userAgent: return "User Service";
    case StartupItem::StartupType::systemAgent: return "User Service (All Users)";
    case StartupItem::StartupType::daemon: return "System Service";
    }
    return {};
}

std::optional<StartupItem::StartupType> fromRawValue(const QString& text) {
    for (auto type : allCases())
        if (rawValue(type) == text) return type;
    return std::nullopt;
}

}  // namespace StartupTypes
