#include "platform/files/PathFacts.h"

#include <QFile>
#include <QSet>
#include <fts.h>
#include <sys/stat.h>
#include <utility>

namespace platform {

namespace {

PathFacts factsOf(const struct stat& st) {
    PathFacts facts;
    if (S_ISREG(st.st_mode)) facts.kind = PathKind::file;
    else if (S_ISDIR(st.st_mode)) facts.kind = PathKind::folder;
    else if (S_ISLNK(st.st_mode)) facts.kind = PathKind::link;
    facts.size = qint64(st.st_size);
    facts.allocatedBytes = qint64(st.st_blocks) * 512;
    facts.modified = QDateTime::fromSecsSinceEpoch(st.st_mtim.tv_sec).addMSecs(st.st_mtim.tv_nsec / 1'000'000);
    return facts;
}

}  // namespace

std::optional<PathFacts> entryFacts(const QString& path) {
    struct stat st {};
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return factsOf(st);
}

std::optional<PathFacts> targetFacts(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return factsOf(st);
}

qint64 allocatedTreeBytes(const QString& path, qint64 maxItems, bool includeHidden) {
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

}  // namespace platform
