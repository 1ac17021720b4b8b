#include "platform/apps/LauncherPackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "platform/apps/SoftwareInventory.h"
#include "platform/machine/KernelFiles.h"

namespace platform::apps {

namespace pp = platform::processes;

bool isShownApplication(const pp::DesktopEntry& entry) {
    return entry.isApplication && !entry.hidden && !entry.noDisplay && !entry.name.isEmpty();
}

QString launcherPackage(const QHash<QString, QString>& owners, const QString& program, const QString& entryFile) {
    if (!program.isEmpty())
        if (const QString owner = owners.value(program); !owner.isEmpty()) return owner;
    return owners.value(entryFile);
}

QStringList pathsListed(const QByteArray& list, const QSet<QString>& wanted) {
    QStringList found;
    for (const QByteArray& raw : list.split('\n')) {
        const QByteArray line = raw.endsWith('\r') ? raw.chopped(1) : raw;
        if (line.isEmpty()) continue;
        const QString path = QString::fromUtf8(line);
        if (wanted.contains(path)) found << path;
    }
    return found;
}

QHash<QString, QString> packagesOwningFromLists(const QString& dpkgFolder, const QSet<QString>& paths) {
    QHash<QString, QString> owners;
    if (paths.isEmpty()) return owners;
    const QFileInfoList lists =
        QDir(dpkgFolder + "/info").entryInfoList({QStringLiteral("*.list")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : lists) {
        QFile file(info.filePath());
        if (!file.open(QIODevice::ReadOnly)) continue;
        const QString package = info.completeBaseName().section(':', 0, 0);
        for (const QString& path : pathsListed(file.read(64 << 20), paths))
            if (!owners.contains(path)) owners.insert(path, package);
    }
    return owners;
}

namespace {

// The path as the machine names it: `path` read below `root` without the root.
QString machinePath(const QString& root, const QString& path) {
    if (root.isEmpty() || root == QLatin1String("/")) return path;
    QString base = QDir::cleanPath(root);
    if (path.startsWith(base + '/')) return path.mid(base.size());
    return path;
}

// The file a program path finally names, its links followed below `root`: an alternative such as
// /usr/bin/vim -> /etc/alternatives/vim -> /usr/bin/vim.basic ends at the file its package lists.
QString resolvedBelow(const QString& root, QString path) {
    for (int hop = 0; hop < 40; ++hop) {
        const QFileInfo info(path);
        if (!info.isSymLink()) break;
        const QString target = info.symLinkTarget();
        if (target.isEmpty()) break;
        const bool belowRoot = root.isEmpty() || root == QLatin1String("/") || target.startsWith(QDir::cleanPath(root) + '/');
        path = belowRoot ? target : platform::machine::joinRoot(root, target);
    }
    const QString canonical = QFileInfo(path).canonicalFilePath();
    return canonical.isEmpty() ? path : canonical;
}

// The file an entry's program names below `root`, as the application list resolves it: an
// absolute program as written, else the first executable of that name in the search folders.
QString programBelow(const QString& root, const QString& written, const QStringList& searchFolders) {
    if (written.isEmpty()) return {};
    if (written.contains('/'))
        return QDir::isAbsolutePath(written) ? resolvedBelow(root, platform::machine::joinRoot(root, QDir::cleanPath(written)))
                                             : QString();
    for (const QString& folder : searchFolders) {
        const QString resolved = resolvedBelow(root, folder + '/' + written);
        const QFileInfo candidate(resolved);
        if (candidate.isFile() && candidate.isExecutable()) return resolved;
    }
    return {};
}

}  // namespace

QSet<QString> shownLauncherPackages(const QString& machineRoot, const QString& dpkgFolder,
                                    const QStringList& launcherFolders, const QStringList& programFolders) {
    struct Shown {
        QString program;    // as the machine names it, links resolved
        QString entryFile;  // the system entry it stands for, as the machine names it
    };
    QList<Shown> shown;
    QSet<QString> queries;
    const QString userFolder = launcherFolders.value(0);
    for (const pp::DesktopEntry& entry : pp::readDesktopEntries(launcherFolders)) {
        if (!isShownApplication(entry)) continue;
        // This user's own entry stands for a system application only when it overrides one.
        QString entryFile = entry.filePath;
        if (launcherFolders.size() > 1 && entryFile.startsWith(QDir::cleanPath(userFolder) + '/')) {
            const QString relative = QDir(userFolder).relativeFilePath(entryFile);
            entryFile.clear();
            for (const QString& folder : launcherFolders.mid(1))
                if (QFileInfo::exists(folder + '/' + relative)) {
                    entryFile = folder + '/' + relative;
                    break;
                }
            if (entryFile.isEmpty()) continue;
        }
        const QString written = entry.program;
        if (written.startsWith(QLatin1String("/snap/bin/")) || QFileInfo(written).fileName() == QLatin1String("flatpak"))
            continue;
        const QString program = programBelow(machineRoot, written, programFolders);
        if (program.endsWith(QLatin1String(".AppImage"), Qt::CaseInsensitive) && QFileInfo(program).isFile()) continue;
        const Shown item{program.isEmpty() ? QString() : machinePath(machineRoot, program),
                         machinePath(machineRoot, entryFile)};
        if (!item.program.isEmpty()) queries.insert(item.program);
        queries.insert(item.entryFile);
        shown << item;
    }
    const QHash<QString, QString> owners = packagesOwningFromLists(dpkgFolder, queries);
    QSet<QString> packages;
    for (const Shown& item : shown)
        if (const QString package = launcherPackage(owners, item.program, item.entryFile); !package.isEmpty())
            packages.insert(package);
    return packages;
}

}  // namespace platform::apps
