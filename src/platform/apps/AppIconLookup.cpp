#include "platform/apps/AppIconLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>

namespace platform::apps {

namespace {

QStringList dataFolders() {
    QStringList folders;
    QString dataHome = qEnvironmentVariable("XDG_DATA_HOME");
    if (dataHome.isEmpty()) dataHome = QDir::homePath() + "/.local/share";
    folders << dataHome;
    QString dirs = qEnvironmentVariable("XDG_DATA_DIRS");
    if (dirs.isEmpty()) dirs = QStringLiteral("/usr/local/share:/usr/share");
    folders << dirs.split(':', Qt::SkipEmptyParts);
    folders << QStringLiteral("/var/lib/flatpak/exports/share") << dataHome + "/flatpak/exports/share";
    folders.removeDuplicates();
    return folders;
}

}  // namespace

QStringList iconFileCandidates(const QString& iconName, const QStringList& folders) {
    // Bitmaps first: they draw without the optional SVG image plugin.
    static const QStringList sizes{"512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32"};
    QStringList candidates;
    for (const QString& folder : folders) {
        for (const QString& size : sizes) candidates << folder + "/icons/hicolor/" + size + "/apps/" + iconName + ".png";
        candidates << folder + "/icons/hicolor/scalable/apps/" + iconName + ".svg";
    }
    for (const QString& folder : folders)
        for (const char* extension : {".png", ".svg", ".xpm"}) candidates << folder + "/pixmaps/" + iconName + extension;
    return candidates;
}

QIcon applicationIconForKey(const QString& iconKey) {
    static QHash<QString, QIcon> cache;
    if (iconKey.isEmpty()) return {};
    const auto cached = cache.constFind(iconKey);
    if (cached != cache.constEnd()) return *cached;

    QIcon icon;
    if (QDir::isAbsolutePath(iconKey)) {
        if (QFileInfo(iconKey).isFile()) icon = QIcon(iconKey);
    } else {
        icon = QIcon::fromTheme(iconKey);
        // A theme entry that cannot be drawn here (an SVG without the SVG plugin) counts as none.
        if (icon.isNull() || icon.pixmap(48, 48).isNull()) {
            icon = QIcon();
            for (const QString& file : iconFileCandidates(iconKey, dataFolders())) {
                if (QFileInfo(file).isFile() && QImageReader(file).canRead()) {
                    icon = QIcon(file);
                    break;
                }
            }
        }
    }
    cache.insert(iconKey, icon);
    return icon;
}

}  // namespace platform::apps
