// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/apps/VersionManagers.h"

#include <QFileInfo>

#include "platform/files/OutsideFile.h"

namespace platform::apps {

namespace {

// Whether `name` matches `step`, a name holding at most one "*" ("python*", "*.json", "*").
bool matches(const QString& name, const QString& step) {
    const qsizetype star = step.indexOf('*');
    if (star < 0) return name == step;
    const QString before = step.left(star);
    const QString after = step.mid(star + 1);
    return name.size() >= before.size() + after.size() && name.startsWith(before) && name.endsWith(after);
}

// Follows `steps` from `folder`, adding the names met at the last one. Each step below a folder
// lists it (hidden entries only where the step names them), so the depth is the pattern's.
void follow(const QString& folder, const QStringList& steps, qsizetype at, const QString& manager, bool versioned,
            ChannelReading& reading) {
    const QString& step = steps[at];
    const bool last = at + 1 == steps.size();
    if (!step.contains('*')) {
        const QString next = folder + '/' + step;
        if (last || files::isAbsent(next)) return;  // a pattern ends in names to read, never one name
        follow(next, steps, at + 1, manager, versioned, reading);
        return;
    }
    for (const QFileInfo& entry : reading.list(folder, step.startsWith('.'))) {
        if (!matches(entry.fileName(), step)) continue;
        if (last) {
            const QString name = versioned ? nameBeforeVersion(entry.fileName()) : entry.fileName();
            if (!name.isEmpty()) reading.names << InstalledName{name, entry.filePath(), manager};
        } else if (entry.isDir()) {
            follow(entry.filePath(), steps, at + 1, manager, versioned, reading);
        }
    }
}

}  // namespace

QString nameBeforeVersion(const QString& entry) {
    for (qsizetype i = 1; i + 1 < entry.size(); ++i)
        if (entry[i] == '-' && entry[i + 1].isDigit()) return entry.left(i);
    return entry;
}

ChannelReading readVersionManagers(const QList<VersionManager>& managers) {
    ChannelReading reading;
    for (const VersionManager& manager : managers)
        for (const QString& root : manager.roots) {
            if (root.isEmpty() || files::isAbsent(root)) continue;
            for (const ManagedPattern& pattern : manager.patterns) {
                const QStringList steps = pattern.pattern.split('/', Qt::SkipEmptyParts);
                if (!steps.isEmpty()) follow(root, steps, 0, manager.name, pattern.versioned, reading);
            }
        }
    return reading;
}

ChannelReading readPathPrograms(const QStringList& pathFolders, const QString& home, const QStringList& optFolders) {
    ChannelReading reading;
    for (const QString& folder : pathFolders) {
        const bool users = !home.isEmpty() && home != QLatin1String("/") && folder.startsWith(home + '/');
        for (const QFileInfo& entry : reading.list(folder)) {
            if (entry.isDir()) continue;
            if (users) reading.names << InstalledName{entry.fileName(), entry.filePath(), {}};
            if (!entry.isSymLink()) continue;
            // A tarball's program linked onto the PATH: the tarball's folder is the program's too.
            const QString target = entry.canonicalFilePath();
            for (const QString& opt : optFolders) {
                if (opt.isEmpty() || !target.startsWith(opt + '/')) continue;
                if (!users) reading.names << InstalledName{entry.fileName(), entry.filePath(), {}};
                const QString tool = target.mid(opt.size() + 1).section('/', 0, 0);
                for (const QString& name : {tool, nameBeforeVersion(tool)})
                    if (!name.isEmpty() && name != entry.fileName())
                        reading.names << InstalledName{name, entry.filePath(), entry.fileName()};
                break;
            }
        }
    }
    return reading;
}

}  // namespace platform::apps
