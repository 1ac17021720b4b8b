// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/system/ExtensionsManagerService.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "core/TrashEngine.h"
#include "toolkit/CleanSentences.h"
#include "platform/files/OutsideFile.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TreeWalk.h"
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

// One listed entry: its path as text and as bytes, and what it is (a link, what it leads to).
struct Listed {
    QString path;
    QByteArray native;
    QString fileName;  // shown escaped where its bytes are not text
    bool isFolder = false;
    bool isFile = false;
};

QString displayName(const Listed& entry, ExtensionKind kind) {
    const QFileInfo info(entry.path);
    if (kind == ExtensionKind::desktopShell && entry.isFolder) {
        const QString name = addOnFolderName(entry.path);
        if (!name.isEmpty()) return name;
    }
    if (kind == ExtensionKind::fileManager && entry.isFile &&
        (info.suffix() == "desktop" || info.suffix() == "nemo_action")) {
        const QString name = desktopFileName(entry.path);
        if (!name.isEmpty()) return name;
    }
    // A script's whole file name is what the file manager's menu shows.
    if (kind == ExtensionKind::userScripts) return entry.fileName;
    const QString base = QFileInfo(entry.fileName).completeBaseName();
    return base.isEmpty() ? entry.fileName : base;
}

// The entries of a plug-in folder by their exact bytes (hidden ones left out, as file managers
// leave them out). The folder's own links are followed, as the desktop follows them: a scripts
// folder kept in a dotfiles repository is the user's scripts folder. Its entries are named where
// they are, below the folder the links lead to: a removal reaches nothing through a link, so a
// name through the link would offer what the removal then refuses.
QList<Listed> listedEntries(const QString& folder) {
    QList<Listed> listed;
    const QString real = platform::resolvedPath(folder);
    if (real.isEmpty()) return listed;
    const QByteArray shown = PathText::exactBytes(real);
    const auto entries = platform::files::readFolder(PathText::exactBytes(real));
    if (!entries) return listed;
    for (const platform::files::FolderEntry& entry : *entries) {
        const QByteArray name = QByteArray::fromStdString(entry.name);
        if (name.startsWith('.')) continue;
        Listed item;
        item.native = shown + '/' + name;
        item.path = PathText::exactText(item.native);
        item.fileName = PathText::visibleName(name);
        // A linked add-on (a developer's checkout linked in) is named by what it leads to.
        const bool link = entry.kind == platform::files::EntryKind::SymbolicLink;
        item.isFolder = entry.kind == platform::files::EntryKind::Directory || (link && QFileInfo(item.path).isDir());
        item.isFile = entry.kind == platform::files::EntryKind::RegularFile || (link && QFileInfo(item.path).isFile());
        listed << item;
    }
    return listed;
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

ExtensionsManagerService::RefusalSource ExtensionsManagerService::removalBy(TrashEngine& engine) {
    return [&engine]() -> Refusal {
        return [&engine, context = engine.safetyGuard.snapshot()](const QString& path) {
            return engine.refusalOf(path, /*allowUserOverride=*/true, context);
        };
    };
}

void ExtensionsManagerService::measure(ExtensionItem& item, bool roundTrips, const Refusal& refusal) const {
    const SizeScanner::RemovalMeasure measure =
        m_size ? m_size(item.nativePath, kSizeItemLimit) : SizeScanner::RemovalMeasure();
    item.size = measure.bytes;
    // Offered only where the removal will act: a plug-in folder linked into a protected
    // place (~/.ssh) lists what the removal keeps, and says why; so does one holding a
    // private key or a token, which the removal's own walk refuses.
    if (item.canRemove && measure.holds) {
        item.canRemove = false;
        item.keptBecause = QStringLiteral("it ") + measure.holds->reason();
    } else if (item.canRemove && refusal) {
        const CleanItemReason kept = refusal(roundTrips ? item.path : PathText::exactText(item.nativePath));
        if (kept != CleanItemReason::none) {
            item.canRemove = false;
            item.keptBecause = keptBecause(kept);
        }
    }
}

QList<ExtensionItem> ExtensionsManagerService::measureAgain(QList<ExtensionItem> items) const {
    const Refusal refusal = m_refusal ? m_refusal() : Refusal();
    for (ExtensionItem& item : items) {
        if (!item.canRemove) continue;
        item.keptBecause.clear();
        const bool roundTrips = item.nativePath.isEmpty() || PathText::exactBytes(item.path) == item.nativePath;
        if (item.nativePath.isEmpty()) item.nativePath = PathText::exactBytes(item.path);
        measure(item, roundTrips, refusal);
    }
    return items;
}

QList<ExtensionItem> ExtensionsManagerService::scanExtensions() const {
    QList<ExtensionItem> items;
    const QList<Folder> places = folders();
    const Refusal refusal = m_refusal ? m_refusal() : Refusal();
    for (qsizetype row = 0; row < places.size(); ++row) {
        const Folder& folder = places[row];
        // The user's own folders (below home or in a base folder set elsewhere), not the machine's.
        const bool canRemove = !m_table[row].place.startsWith('/');
        for (const Listed& entry : listedEntries(folder.place)) {
            const QString& file = entry.fileName;
            if (file.startsWith("com.apple.") || file.startsWith("Apple")) continue;
            ExtensionItem item;
            item.path = entry.path;
            item.nativePath = entry.native;
            const bool roundTrips = PathText::exactBytes(entry.path) == entry.native;
            item.id = roundTrips ? entry.path : QString::fromLatin1(entry.native.toPercentEncoding("/"));
            item.name = displayName(entry, folder.kind);
            item.kind = folder.kind;
            item.canRemove = canRemove;
            measure(item, roundTrips, refusal);
            items << item;
        }
    }
    std::stable_sort(items.begin(), items.end(), [](const ExtensionItem& a, const ExtensionItem& b) {
        return a.name.normalized(QString::NormalizationForm_C) < b.name.normalized(QString::NormalizationForm_C);
    });
    return items;
}
