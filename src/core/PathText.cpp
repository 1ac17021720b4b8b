// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/PathText.h"

#include <QStringList>

#include "platform/NameText.h"

namespace PathText {

QString lastComponent(const QString& path) {
    QString p = path;
    while (p.size() > 1 && p.endsWith('/')) p.chop(1);
    if (p == "/") return p;
    const qsizetype slash = p.lastIndexOf('/');
    return slash < 0 ? p : p.mid(slash + 1);
}

QString lastExtension(const QString& path) {
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf('.');
    if (dot <= 0 || dot == name.size() - 1) return {};
    return name.mid(dot + 1);
}

namespace {
// An absolute path with no empty, "." or ".." component and no trailing slash: already standard.
// Paths built from a walk are, and checking is far cheaper than splitting them.
bool isStandardAbsolute(const QString& path) {
    if (path == QLatin1String("/")) return true;
    const qsizetype n = path.size();
    if (n < 2 || path[0] != u'/' || path[n - 1] == u'/') return false;
    for (qsizetype i = 0; i < n; ++i) {
        if (path[i] != u'/') continue;
        // A component starts at i + 1: it must not be empty, "." or "..".
        const qsizetype end = path.indexOf(u'/', i + 1);
        const qsizetype length = (end < 0 ? n : end) - (i + 1);
        if (length == 0) return false;
        if (path[i + 1] == u'.' && (length == 1 || (length == 2 && path[i + 2] == u'.'))) return false;
        if (end < 0) break;
        i = end - 1;
    }
    return true;
}
}  // namespace

QString standardized(const QString& path) {
    if (path.isEmpty() || isStandardAbsolute(path)) return path;
    const bool absolute = path.startsWith('/');
    QStringList parts;
    for (const QString& part : path.split('/', Qt::SkipEmptyParts)) {
        if (part == ".") continue;
        if (part == "..") {
            if (!parts.isEmpty() && parts.last() != "..") parts.removeLast();
            else if (!absolute) parts << part;
            continue;
        }
        parts << part;
    }
    const QString joined = parts.join('/');
    if (absolute) return "/" + joined;
    return joined.isEmpty() ? QStringLiteral(".") : joined;
}

QString visibleName(const QByteArray& nameBytes) { return platform::names::visible(nameBytes); }
QString visibleName(const QString& name) { return platform::names::visible(name); }
QString inSentence(const QString& name) { return platform::names::inSentence(name); }
QString inSentence(const QByteArray& nameBytes) { return platform::names::inSentence(nameBytes); }

QString belowHome(const QString& path, const QString& home) {
    if (home.isEmpty() || home == QStringLiteral("/") || !path.startsWith(home + u'/')) return path;
    return QStringLiteral("~") + path.mid(home.size());
}
QString exactText(const QByteArray& bytes) { return platform::names::exactText(bytes); }
QByteArray exactBytes(const QString& text) { return platform::names::exactBytes(text); }

}  // namespace PathText
