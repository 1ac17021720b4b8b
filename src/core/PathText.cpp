#include "core/PathText.h"

#include <QStringList>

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

QString standardized(const QString& path) {
    if (path.isEmpty()) return path;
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

}  // namespace PathText
