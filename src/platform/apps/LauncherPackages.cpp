// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/LauncherPackages.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <string_view>
#include <unordered_set>

#include "platform/WholeTextGrammar.h"
#include "platform/apps/SoftwareInventory.h"
#include "platform/files/OutsideFile.h"
#include "platform/machine/KernelFiles.h"

namespace platform::apps {

namespace pp = platform::processes;

bool isShownApplication(const pp::DesktopEntry& entry) {
    return entry.isApplication && !entry.hidden && !entry.noDisplay && !entry.name.isEmpty();
}

bool isWrapperProgram(const QString& program) {
    static const QSet<QString> wrappers{
        "pkexec", "sudo",  "gksu",   "gksudo", "kdesu", "kdesudo", "env",    "nice",   "ionice", "nohup",
        "setsid", "sh",    "bash",   "dash",   "zsh",   "ksh",     "fish",   "python", "python2", "python3",
        "perl",   "ruby",  "node",   "nodejs", "java",  "mono",    "wine",   "flatpak", "snap",  "xdg-open",
        "gio",    "exo-open", "kstart", "kstart5", "systemd-run", "firejail", "torsocks", "optirun", "primusrun"};
    QString name = QFileInfo(program).fileName();
    // Versioned interpreters: python3.11, perl5.36.0, ruby3.1.
    static const WholeTextGrammar versioned(QStringLiteral("(python|perl|ruby|node|java)[0-9.]+"));
    if (versioned.matches(name)) return true;
    return wrappers.contains(name);
}

QString programPackage(const QHash<QString, QString>& owners, const QString& program) {
    if (program.isEmpty() || isWrapperProgram(program)) return {};
    return owners.value(program);
}

QString launcherPackage(const QHash<QString, QString>& owners, const QString& program, const QString& entryFile) {
    if (const QString owner = owners.value(entryFile); !owner.isEmpty()) return owner;
    return programPackage(owners, program);
}

QString overriddenSystemEntry(const QString& entryFile, const QString& userFolder, const QStringList& applicationFolders) {
    const QString user = QDir::cleanPath(userFolder);
    const QString file = QDir::cleanPath(entryFile);
    if (userFolder.isEmpty() || !file.startsWith(user + '/')) return {};
    const QString relative = file.mid(user.size() + 1);
    for (const QString& folder : applicationFolders) {
        if (QDir::cleanPath(folder) == user) continue;
        if (QFileInfo::exists(folder + '/' + relative)) return folder + '/' + relative;
    }
    return {};
}

QStringList pathsListed(const QByteArray& list, const QSet<QString>& wanted) {
    // A machine's lists hold hundreds of thousands of lines and only a few are wanted: lines are
    // compared as bytes in place, and only a wanted one becomes text.
    QList<QByteArray> wantedBytes;
    wantedBytes.reserve(wanted.size());
    for (const QString& path : wanted) wantedBytes << path.toUtf8();
    std::unordered_set<std::string_view> lookup;
    for (const QByteArray& bytes : wantedBytes) lookup.emplace(bytes.constData(), size_t(bytes.size()));
    QStringList found;
    const std::string_view text(list.constData(), size_t(list.size()));
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!line.empty() && lookup.count(line)) found << QString::fromUtf8(line.data(), qsizetype(line.size()));
        start = end + 1;
    }
    return found;
}

QHash<QString, QString> packagesOwningFromLists(const QString& dpkgFolder, const QSet<QString>& paths) {
    QHash<QString, QString> owners;
    if (paths.isEmpty()) return owners;
    const QFileInfoList lists =
        QDir(dpkgFolder + "/info").entryInfoList({QStringLiteral("*.list")}, QDir::Files, QDir::Name);
    for (const QFileInfo& info : lists) {
        const auto list = files::readOutsideFile(info.filePath(), files::OutsideKind::packageRecords);
        if (!list) continue;
        const QString package = info.completeBaseName().section(':', 0, 0);
        for (const QString& path : pathsListed(*list, paths))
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
            entryFile = overriddenSystemEntry(entryFile, userFolder, launcherFolders);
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
    for (const Shown& item : shown) {
        const QString package = launcherPackage(owners, item.program, item.entryFile);
        if (package.isEmpty()) continue;
        packages.insert(package);
        // The program the launcher starts may come in a package of its own (the launcher in
        // vim-common, the editor in vim): the application is both, as the application list counts it.
        if (const QString program = programPackage(owners, item.program); !program.isEmpty()) packages.insert(program);
    }
    return packages;
}

}  // namespace platform::apps
