#include "tools/system/StartupItem.h"

#include <QDir>
#include <QFileInfo>

#include "platform/FileIcons.h"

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

QIcon StartupItem::icon() const {
    if (iconName && !iconName->isEmpty()) {
        if (QDir::isAbsolutePath(*iconName) && QFileInfo::exists(*iconName)) return QIcon(*iconName);
        const QIcon themed = QIcon::fromTheme(*iconName);
        if (!themed.isNull()) return themed;
    }
    if (appPath && QFileInfo::exists(*appPath)) return platform::iconForPath(*appPath);
    for (const QString& candidate : {"/Applications/" + name + ".app", QDir::homePath() + "/Applications/" + name + ".app"})
        if (QFileInfo::exists(candidate)) return platform::iconForPath(candidate);
    return platform::iconForPath(path);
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
