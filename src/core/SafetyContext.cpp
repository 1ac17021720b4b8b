// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyContext.h"

#include "platform/files/PathResolution.h"

QString ResolvedFolders::resolved(const QString& folder) {
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_cache.constFind(folder);
        if (it != m_cache.constEnd()) return *it;
    }
    const QString answer = platform::resolvedPath(folder);
    QMutexLocker lock(&m_mutex);
    m_cache.insert(folder, answer);
    return answer;
}

QString SafetyContext::pathWithResolvedParent(const QString& path) const {
    if (!path.startsWith('/')) return {};
    QString trimmed = path;
    while (trimmed.size() > 1 && trimmed.endsWith('/')) trimmed.chop(1);
    const qsizetype slash = trimmed.lastIndexOf('/');
    const QString last = trimmed.mid(slash + 1);
    // "." and ".." and "/" itself keep the platform's own handling.
    if (trimmed == "/" || last == "." || last == ".." || !folders) return platform::pathWithResolvedParent(path);
    const QString parent = slash <= 0 ? QStringLiteral("/") : trimmed.left(slash);
    if (parent.contains(QStringLiteral("/./")) || parent.contains(QStringLiteral("/../")) ||
        parent.endsWith(QStringLiteral("/.")) || parent.endsWith(QStringLiteral("/..")))
        return platform::pathWithResolvedParent(path);
    const QString resolvedParent = folders->resolved(parent);
    if (resolvedParent.isEmpty()) return {};
    return resolvedParent == "/" ? "/" + last : resolvedParent + "/" + last;
}

QStringList SafetyContext::homeLayoutForms(const QString& path) const {
    QStringList forms;
    for (const MovedFolder& moved : movedFolders) {
        if (path == moved.folder) forms << moved.standsFor;
        else if (path.size() > moved.folder.size() && path.startsWith(moved.folder) && path[moved.folder.size()] == u'/')
            forms << moved.standsFor + path.mid(moved.folder.size());
    }
    return forms;
}
