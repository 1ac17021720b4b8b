#include "toolkit/CatalogueSupport.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSet>

#include <fts.h>
#include <sys/stat.h>

#include <utility>

namespace catalogue {

QString join(const platform::BaseFolders& folders, const QString& relative) { return folders.place(relative); }

platform::BaseFolders baseFoldersFrom(const BaseFoldersSource& source, const QString& home) {
    return source ? source() : platform::BaseFolders::under(home);
}

QStringList Places::all() const {
    QStringList out{macOS};
    for (const QString& place : linux)
        if (!out.contains(place)) out << place;
    return out;
}

QStringList expandPlace(const platform::BaseFolders& folders, const QString& place) {
    // The base folders are literal paths: only the components after them are patterns.
    QStringList found{QString()};
    for (const QString& component : folders.place(place).split('/', Qt::SkipEmptyParts)) {
        QStringList next;
        for (const QString& base : found) {
            const bool everyFolder = component == "*";
            if (!everyFolder && !component.contains('*') && !component.contains('?')) {
                next << base + "/" + component;
                continue;
            }
            const QRegularExpression pattern(QRegularExpression::wildcardToRegularExpression(component));
            bool listed = false;
            for (const QString& name : listNames(base, /*includeHidden=*/true, &listed)) {
                const QString candidate = base + "/" + name;
                struct stat st {};
                if (::lstat(QFile::encodeName(candidate).constData(), &st) != 0 || S_ISLNK(st.st_mode)) continue;
                if (everyFolder ? S_ISDIR(st.st_mode) : pattern.match(name).hasMatch()) next << candidate;
            }
        }
        found = std::move(next);
    }
    QStringList existing;
    for (const QString& path : found)
        if (existsAt(path)) existing << path;
    return existing;
}

QStringList existingLocations(const platform::BaseFolders& folders, const Places& places) {
    QStringList out;
    for (const QString& place : places.all())
        for (const QString& path : expandPlace(folders, place))
            if (!out.contains(path)) out << path;
    return out;
}

bool existsAt(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0;
}

bool isSymbolicLink(const QString& path) {
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

QStringList listNames(const QString& folder, bool includeHidden, bool* ok) {
    struct stat st {};
    const QByteArray encoded = QFile::encodeName(folder);
    // A link standing where a folder is expected is not listed through.
    if (::lstat(encoded.constData(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        if (ok) *ok = false;
        return {};
    }
    QDir dir(folder);
    if (!dir.isReadable()) {
        if (ok) *ok = false;
        return {};
    }
    QDir::Filters filters = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System;
    if (includeHidden) filters |= QDir::Hidden;
    if (ok) *ok = true;
    return dir.entryList(filters, QDir::Name);
}

qint64 allocatedSize(const QString& path, qint64 maxItems, bool includeHidden) {
    const QByteArray encoded = QFile::encodeName(path);
    struct stat st {};
    if (::lstat(encoded.constData(), &st) != 0) return 0;
    if (!S_ISDIR(st.st_mode)) return qint64(st.st_blocks) * 512;

    char* roots[] = {const_cast<char*>(encoded.constData()), nullptr};
    FTS* fts = ::fts_open(roots, FTS_PHYSICAL | FTS_NOCHDIR, nullptr);
    if (!fts) return 0;

    qint64 total = 0;
    qint64 taken = 0;
    QSet<std::pair<dev_t, ino_t>> linkedFilesSeen;
    while (FTSENT* entry = ::fts_read(fts)) {
        if (entry->fts_level == 0) {
            if (entry->fts_info == FTS_DNR || entry->fts_info == FTS_ERR) break;
            continue;
        }
        if (entry->fts_info == FTS_DP) continue;  // a folder seen again on the way back up
        if (!includeHidden && entry->fts_name[0] == '.') {
            if (entry->fts_info == FTS_D) ::fts_set(fts, entry, FTS_SKIP);
            continue;
        }
        if (taken >= maxItems) break;
        ++taken;
        if (entry->fts_info != FTS_F || !entry->fts_statp) continue;
        const struct stat* s = entry->fts_statp;
        if (s->st_nlink > 1) {
            const std::pair<dev_t, ino_t> key{s->st_dev, s->st_ino};
            if (linkedFilesSeen.contains(key)) continue;
            linkedFilesSeen.insert(key);
        }
        total += qint64(s->st_blocks) * 512;
    }
    ::fts_close(fts);
    return total;
}

}  // namespace catalogue
