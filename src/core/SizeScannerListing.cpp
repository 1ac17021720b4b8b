// Folder listings for cleaning and the search for the user's large files: sized entries that pass
// the safety guard, as scan records.

#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <set>

#include "core/SizeScanner.h"
#include "core/SafetyGuard.h"
#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

namespace {

void sortLargestFirst(QList<ScannedItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
}

// The large-file search's memory across its sources: paths already listed, and files with several
// names already listed under one of them (a hard-linked file is listed once).
struct LargeFileSearch {
    qint64 minSizeBytes = 0;
    qint64 maxItems = 0;
    QList<ScannedItem> results;
    QSet<QString> listedPaths;
    std::set<std::pair<dev_t, ino_t>> listedFiles;

    bool full() const { return results.size() >= maxItems; }

    bool alreadyListed(const files::EntryInfo& info) const {
        return info.linkCount > 1 && !info.isDirectory() && listedFiles.count({info.device, info.inode}) > 0;
    }

    // Adds the entry when it is big enough; true when it was added.
    bool offer(const QString& path, const files::EntryInfo& info, const QByteArray& nativePath = {}) {
        // Packages are sized by their own values, never by their contents.
        const qint64 size = info.allocatedSize;
        if (size < minSizeBytes) return false;
        results.append(ScannedItem(path, size, info.isDirectory(), info.modified, ScanCategoryID::largeFiles,
                                   SafetyLevel::caution, false));
        results.last().nativePath = nativePath;
        listedPaths.insert(path);
        if (info.linkCount > 1 && !info.isDirectory()) listedFiles.insert({info.device, info.inode});
        return true;
    }
};

bool isRecordable(const QString& path, const files::EntryInfo& info) {
    return !info.isDirectory() || files::isPackageName(path.section(QLatin1Char('/'), -1));
}

// The search index's answer; adds nothing when the tool cannot run or prints something else than UTF-8.
void searchIndex(LargeFileSearch& search, const QString& home) {
    const auto result = platform::runCommand(QString::fromLatin1(SizeScanner::kSpotlightTool),
                                             {"-onlyin", home, QString("kMDItemFSSize >= %1").arg(search.minSizeBytes)},
                                             platform::OutputMode::Separate, std::chrono::seconds(30));
    if (!result.started) return;
    const auto paths = SizeScanner::parseSpotlightOutput(result.output);
    if (!paths) return;
    const SafetyGuard& guard = SafetyGuard::shared();
    const SafetyContext context = guard.snapshot();
    for (const QString& path : *paths) {
        if (search.listedPaths.contains(path)) continue;
        if (!guard.isUserScannableFile(path, context)) continue;
        const auto info = files::entryInfo(path);
        if (!info || !isRecordable(path, *info) || search.alreadyListed(*info)) continue;
        if (search.offer(path, *info) && search.full()) return;
    }
}

// Walks one root in name order, examining at most its first 40000 entries.
void walkRoot(LargeFileSearch& search, const QString& root) {
    if (!files::entryInfo(root)) return;
    const SafetyGuard& guard = SafetyGuard::shared();
    const SafetyContext context = guard.snapshot();
    qint64 examined = 0;
    files::walk(root, [&](const files::DirectoryEntry& entry) {
        if (++examined > SizeScanner::kEntriesPerLargeFileRoot) return files::WalkStep::Stop;
        const bool package = entry.info && entry.info->isDirectory() && files::isPackageName(entry.name);
        const auto next = package ? files::WalkStep::SkipChildren : files::WalkStep::Continue;
        if (search.listedPaths.contains(entry.path) || !guard.isUserScannableFile(entry.path, context)) return next;
        if (!entry.info || !isRecordable(entry.path, *entry.info) || search.alreadyListed(*entry.info)) return next;
        if (search.offer(entry.path, *entry.info, entry.nativePath) && search.full()) return files::WalkStep::Stop;
        return next;
    });
}

QStringList largeFileRoots() {
    using platform::UserFolder;
    QStringList roots{platform::homeDirectory()};
    for (UserFolder folder : {UserFolder::Downloads, UserFolder::Documents, UserFolder::Desktop, UserFolder::Movies,
                              UserFolder::Music, UserFolder::Pictures}) {
        roots << platform::userFolder(folder);
    }
    return roots;
}

}  // namespace

QFuture<QList<ScannedItem>> SizeScanner::scanDirectory(const QString& url, ScanCategoryID category,
                                                       qint64 minSizeBytes, qint64 maxItems) const {
    return QtConcurrent::run(QThreadPool::globalInstance(), [this, url, category, minSizeBytes, maxItems] {
        return scanDirectoryNow(url, category, minSizeBytes, maxItems);
    });
}

QList<ScannedItem> SizeScanner::scanDirectoryNow(const QString& url, ScanCategoryID category, qint64 minSizeBytes,
                                                 qint64 maxItems) const {
    QList<ScannedItem> items;
    const auto listing = files::listDirectory(url);
    if (!listing || maxItems <= 0) return items;
    const SafetyGuard& guard = SafetyGuard::shared();
    const SafetyContext context = guard.snapshot();
    const bool largeFiles = category == ScanCategoryID::largeFiles;
    // Every entry is measured and the largest are kept: a cap never hides a big entry behind
    // smaller ones that come first by name.
    for (const files::DirectoryEntry& entry : *listing) {
        const bool admitted =
            largeFiles ? guard.isUserScannableFile(entry.path, context) : guard.isSafeToDelete(entry.path, context);
        if (!admitted) continue;
        const bool isDirectory = entry.info && entry.info->isDirectory();
        const std::optional<QDateTime> date = entry.info ? entry.info->modified : std::nullopt;
        const qint64 size = files::allocatedSizeOf(entry.nativePath, kEntriesMeasuredPerListedEntry);
        if (size < minSizeBytes) continue;
        items.append(ScannedItem(entry.path, size, isDirectory, date, category, SafetyLevel::caution, false));
        items.last().nativePath = entry.nativePath;
    }
    sortLargestFirst(items);
    if (items.size() > maxItems) items.erase(items.begin() + qsizetype(maxItems), items.end());
    if (!largeFiles) {
        // Asked again once measuring is done, with a fresh context: the ignore list may have
        // changed while the entries were measured.
        const SafetyContext afterMeasuring = guard.snapshot();
        const bool cache = category == ScanCategoryID::systemJunk || category == ScanCategoryID::trashBins;
        for (ScannedItem& item : items) {
            if (guard.isSafeToDelete(item.path, afterMeasuring)) {
                item.safetyLevel = cache ? SafetyLevel::safe : SafetyLevel::caution;
                item.isSelected = cache;
            } else {
                item.safetyLevel = SafetyLevel::danger;
            }
        }
    }
    sortLargestFirst(items);
    return items;
}

QFuture<QList<ScannedItem>> SizeScanner::scanAllLargeFilesAcrossMac(qint64 minSizeBytes, qint64 maxItems) const {
    return QtConcurrent::run(QThreadPool::globalInstance(), [this, minSizeBytes, maxItems] {
        return scanLargeFilesNow(largeFileRoots(), minSizeBytes, maxItems);
    });
}

QFuture<QList<ScannedItem>> SizeScanner::scanLargeFilesRecursively(const QStringList&, qint64 minSizeBytes,
                                                                   qint64 maxItems) const {
    return scanAllLargeFilesAcrossMac(minSizeBytes, maxItems);
}

QList<ScannedItem> SizeScanner::scanLargeFilesNow(const QStringList& roots, qint64 minSizeBytes, qint64 maxItems) const {
    LargeFileSearch search;
    search.minSizeBytes = minSizeBytes;
    search.maxItems = maxItems;
    if (!roots.isEmpty()) searchIndex(search, roots.first());
    for (const QString& root : roots) walkRoot(search, root);
    sortLargestFirst(search.results);
    return search.results;
}

std::optional<QStringList> SizeScanner::parseSpotlightOutput(const QByteArray& output) {
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(output);
    if (decoder.hasError()) return std::nullopt;
    QStringList paths;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        const QString trimmed = line.trimmed();
        if (!trimmed.isEmpty()) paths << trimmed;
    }
    return paths;
}
