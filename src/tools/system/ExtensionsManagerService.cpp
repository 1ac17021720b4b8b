// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/ExtensionsManagerService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "platform/files/OutsideFile.h"
#include "tools/system/AddOnNames.h"

namespace {

// The plug-in folders in scan order: a relative place lies in the home folder, an absolute one is
// the machine's. Each kind lists the other system's folders first, then this desktop's.
const QList<ExtensionsManagerService::Folder>& folderTable() {
    using K = ExtensionKind;
    static const QList<ExtensionsManagerService::Folder> table = {
        {"Library/PreferencePanes", K::preferencePanes},
        {"/Library/PreferencePanes", K::preferencePanes},
        {"Library/QuickLook", K::quickLook},
        {"/Library/QuickLook", K::quickLook},
        {".local/share/thumbnailers", K::quickLook},
        {"/usr/share/thumbnailers", K::quickLook},
        {"Library/Spotlight", K::spotlight},
        {"/Library/Spotlight", K::spotlight},
        {"Library/Internet Plug-Ins", K::internetPlugIns},
        {"/Library/Internet Plug-Ins", K::internetPlugIns},
        {".mozilla/plugins", K::internetPlugIns},
        {"Library/LaunchAgents", K::launchAgents},
        // The session bus's services this user installed: programs started when asked for.
        {".local/share/dbus-1/services", K::launchAgents},
        {".local/share/gnome-shell/extensions", K::desktopShell},
        {"/usr/share/gnome-shell/extensions", K::desktopShell},
        {".local/share/plasma/plasmoids", K::desktopShell},
        {".local/share/kwin/scripts", K::desktopShell},
        {".local/share/cinnamon/applets", K::desktopShell},
        {".local/share/cinnamon/desklets", K::desktopShell},
        {".local/share/cinnamon/extensions", K::desktopShell},
        {".local/share/kio/servicemenus", K::fileManager},
        {".local/share/kservices5/ServiceMenus", K::fileManager},
        {".local/share/nemo/actions", K::fileManager},
        {".local/share/nautilus-python/extensions", K::fileManager},
        {".local/share/nautilus/scripts", K::userScripts},
        {".local/share/nemo/scripts", K::userScripts},
    };
    return table;
}

// The Name key of a desktop-entry-like file's main group, untranslated.
QString desktopFileName(const QString& path) {
    const auto text = platform::files::readOutsideFile(path, platform::files::OutsideKind::keyFile);
    return text ? AddOnNames::fromDesktopText(*text) : QString();
}

// An add-on's folder is named by its unique id; the name people know is in its metadata.
QString addOnFolderName(const QString& folder) {
    if (const auto json = platform::files::readOutsideFile(folder + "/metadata.json", platform::files::OutsideKind::addOnMetadata)) {
        const QString name = AddOnNames::fromMetadataJson(*json);
        if (!name.isEmpty()) return name;
    }
    return desktopFileName(folder + "/metadata.desktop");
}

QString displayName(const QFileInfo& entry, ExtensionKind kind) {
    if (kind == ExtensionKind::desktopShell && entry.isDir()) {
        const QString name = addOnFolderName(entry.filePath());
        if (!name.isEmpty()) return name;
    }
    if (kind == ExtensionKind::fileManager && entry.isFile() &&
        (entry.suffix() == "desktop" || entry.suffix() == "nemo_action")) {
        const QString name = desktopFileName(entry.filePath());
        if (!name.isEmpty()) return name;
    }
    // A script's whole file name is what the file manager's menu shows.
    if (kind == ExtensionKind::userScripts) return entry.fileName();
    return entry.completeBaseName().isEmpty() ? entry.fileName() : entry.completeBaseName();
}

}  // namespace

ExtensionsManagerService::ExtensionsManagerService(QString home, SizeFunction size, QList<Folder> folders,
                                                   std::optional<platform::BaseFolders> baseFolders)
    : m_home(QDir::cleanPath(std::move(home))),
      m_baseFolders(baseFolders ? *baseFolders : platform::BaseFolders::under(m_home)),
      m_size(std::move(size)),
      m_table(folders.isEmpty() ? folderTable() : std::move(folders)) {}

QList<ExtensionsManagerService::Folder> ExtensionsManagerService::folders() const {
    QList<Folder> folders;
    for (const Folder& row : m_table)
        folders << Folder{row.place.startsWith('/') ? row.place : m_baseFolders.place(row.place), row.kind};
    return folders;
}

QList<ExtensionItem> ExtensionsManagerService::scanExtensions() const {
    QList<ExtensionItem> items;
    const QList<Folder> places = folders();
    for (qsizetype row = 0; row < places.size(); ++row) {
        const Folder& folder = places[row];
        // The user's own folders (below home or in a base folder set elsewhere), not the machine's.
        const bool canRemove = !m_table[row].place.startsWith('/');
        const QFileInfoList entries =
            QDir(folder.place).entryInfoList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::NoSort);
        for (const QFileInfo& entry : entries) {
            const QString file = entry.fileName();
            if (file.startsWith("com.apple.") || file.startsWith("Apple")) continue;
            ExtensionItem item;
            item.path = item.id = entry.filePath();
            item.name = displayName(entry, folder.kind);
            item.kind = folder.kind;
            item.size = m_size ? m_size(item.path, kSizeItemLimit) : 0;
            item.canRemove = canRemove;
            items << item;
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const ExtensionItem& a, const ExtensionItem& b) {
        return a.name.normalized(QString::NormalizationForm_C) < b.name.normalized(QString::NormalizationForm_C);
    });
    return items;
}
