// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/AppIconLookup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImageReader>
#include <QMutex>
#include <algorithm>

#include "platform/files/OutsideFile.h"
#include "platform/Locations.h"

namespace platform::apps {

namespace {

const QStringList& bitmapSizes() {
    static const QStringList sizes{"512x512", "256x256", "128x128", "96x96", "64x64", "48x48", "32x32"};
    return sizes;
}

QStringList xdgDataFolders() {
    QStringList folders;
    const QString dataHome = platform::baseFolders().data;
    folders << dataHome << platform::systemDataFolders();
    folders << QStringLiteral("/var/lib/flatpak/exports/share") << dataHome + "/flatpak/exports/share";
    folders.removeDuplicates();
    return folders;
}

// A picture this process can draw: an SVG without the SVG image plugin is none.
bool drawable(const QString& file) { return QFileInfo(file).isFile() && QImageReader(file).canRead(); }

// What a theme's index.theme says: the themes it inherits and its folders, biggest first.
struct ThemeIndex {
    bool found = false;
    QStringList inherits;
    QStringList folders;
};

ThemeIndex readThemeIndex(const QString& themeFolder) {
    ThemeIndex index;
    const auto text = files::readOutsideFile(themeFolder + "/index.theme", files::OutsideKind::keyFile, files::FinalLink::resolved);
    if (!text) return index;
    index.found = true;
    QHash<QString, int> sizeOf;
    QStringList listed;
    QString section;
    for (const QByteArray& raw : text->split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype equals = line.indexOf('=');
        if (equals <= 0) continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (section == "Icon Theme" && key == "Inherits") index.inherits = value.split(',', Qt::SkipEmptyParts);
        else if (section == "Icon Theme" && key == "Directories") listed = value.split(',', Qt::SkipEmptyParts);
        else if (key == "Size") sizeOf.insert(section, value.toInt());
    }
    for (QString& name : index.inherits) name = name.trimmed();
    for (QString& name : listed) name = name.trimmed();
    // Sharp pictures first: the biggest size the row can scale down from.
    std::stable_sort(listed.begin(), listed.end(),
                     [&](const QString& a, const QString& b) { return sizeOf.value(a) > sizeOf.value(b); });
    index.folders = listed;
    return index;
}

// The theme's files for `name` in `themeFolder`, bitmaps before scalable pictures.
QStringList themeCandidates(const QString& themeFolder, const ThemeIndex& index, const QString& name) {
    QStringList folders = index.folders;
    if (!index.found) {
        // A bare theme folder (often a user's hicolor) follows the usual size/apps layout.
        for (const QString& size : bitmapSizes()) folders << size + "/apps";
        folders << QStringLiteral("scalable/apps");
    }
    QStringList candidates;
    for (const char* extension : {".png", ".xpm"})
        for (const QString& folder : folders) candidates << themeFolder + "/" + folder + "/" + name + extension;
    for (const QString& folder : folders) candidates << themeFolder + "/" + folder + "/" + name + ".svg";
    return candidates;
}

}  // namespace

IconSearch IconSearch::current() {
    IconSearch search;
    search.theme = QIcon::themeName();
    search.dataFolders = xdgDataFolders();
    search.themeFolders << platform::homeDirectory() + "/.icons";
    for (const QString& folder : search.dataFolders) search.themeFolders << folder + "/icons";
    for (const QString& folder : QIcon::themeSearchPaths())
        if (!folder.startsWith(':')) search.themeFolders << folder;
    search.themeFolders.removeDuplicates();
    return search;
}

QStringList iconFileCandidates(const QString& iconName, const QStringList& folders) {
    // Bitmaps first: they draw without the optional SVG image plugin.
    QStringList candidates;
    for (const QString& folder : folders) {
        for (const QString& size : bitmapSizes()) candidates << folder + "/icons/hicolor/" + size + "/apps/" + iconName + ".png";
        candidates << folder + "/icons/hicolor/scalable/apps/" + iconName + ".svg";
    }
    for (const QString& folder : folders)
        for (const char* extension : {".png", ".svg", ".xpm"}) candidates << folder + "/pixmaps/" + iconName + extension;
    return candidates;
}

QString iconFileForKey(const QString& iconKey, const IconSearch& search) {
    if (iconKey.isEmpty()) return {};
    if (QDir::isAbsolutePath(iconKey)) return drawable(iconKey) ? iconKey : QString();
    // A relative path is no icon name: it must not climb out of the theme folders.
    if (iconKey.contains('/') || iconKey == "." || iconKey == "..") return {};

    // The desktop's theme, the themes it inherits (breadth first), and hicolor last.
    QStringList themes;
    if (!search.theme.isEmpty() && !search.theme.contains('/')) themes << search.theme;
    themes.removeAll(QStringLiteral("hicolor"));
    for (qsizetype i = 0; i <= themes.size(); ++i) {
        const bool last = i == themes.size();
        const QString theme = last ? QStringLiteral("hicolor") : themes[i];
        for (const QString& base : search.themeFolders) {
            const QString folder = base + "/" + theme;
            if (!QFileInfo(folder).isDir()) continue;
            const ThemeIndex index = readThemeIndex(folder);
            for (const QString& file : themeCandidates(folder, index, iconKey))
                if (drawable(file)) return file;
            if (last) continue;
            for (const QString& parent : index.inherits)
                if (!parent.contains('/') && parent != "hicolor" && !themes.contains(parent)) themes << parent;
        }
    }
    for (const QString& folder : search.dataFolders)
        for (const char* extension : {".png", ".svg", ".xpm"})
            if (const QString file = folder + "/pixmaps/" + iconKey + extension; drawable(file)) return file;
    return {};
}

QString cachedIconFileForKey(const QString& iconKey, const IconSearch& search) {
    static QMutex mutex;
    static QHash<QString, QString> files;
    {
        QMutexLocker locker(&mutex);
        const auto known = files.constFind(iconKey);
        if (known != files.constEnd()) return *known;
    }
    // Looked up outside the lock: two workers asking for one key at once both find the same file.
    const QString file = iconFileForKey(iconKey, search);
    QMutexLocker locker(&mutex);
    files.insert(iconKey, file);
    return file;
}

QImage iconImage(const QString& file, int size) {
    QImageReader reader(file);
    // A format that can decode straight to a smaller size (SVG, JPEG) does; none is blown up.
    const QSize full = reader.size();
    if (reader.supportsOption(QImageIOHandler::ScaledSize) && full.isValid() &&
        (full.width() > size || full.height() > size))
        reader.setScaledSize(full.scaled(size, size, Qt::KeepAspectRatio));
    QImage image = reader.read();
    if (image.width() > size || image.height() > size)
        image = image.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

QIcon applicationIconForKey(const QString& iconKey) {
    static QHash<QString, QIcon> icons;
    if (iconKey.isEmpty()) return {};
    const auto cached = icons.constFind(iconKey);
    if (cached != icons.constEnd()) return *cached;
    const QString file = cachedIconFileForKey(iconKey, IconSearch::current());
    const QIcon icon = file.isEmpty() ? QIcon() : QIcon(file);
    icons.insert(iconKey, icon);
    return icon;
}

}  // namespace platform::apps
