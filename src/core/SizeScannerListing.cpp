// SPDX-License-Identifier: GPL-3.0-or-later
// Folder listings for cleaning: sized entries that pass the safety guard, as scan records.

#include <QSet>
#include <QStringDecoder>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <set>

#include "core/SizeScanner.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "core/WorkerPool.h"
#include "platform/CommandRunner.h"
#include "platform/Locations.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/TreeWalk.h"

namespace files = platform::files;

namespace {

void sortLargestFirst(QList<ScannedItem>& items) {
    std::stable_sort(items.begin(), items.end(), [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
}

// Larger first; among equal sizes, the name's bytes decide, so which of them a cap keeps does not
// depend on the order the folder hands its entries out.
bool comesBefore(const ScannedItem& a, const ScannedItem& b) {
    if (a.size != b.size) return a.size > b.size;
    return a.exactPath() < b.exactPath();
}

}  // namespace

QFuture<QList<ScannedItem>> SizeScanner::scanDirectory(const QString& url, ScanCategoryID category,
                                                       qint64 minSizeBytes, qint64 maxItems) const {
    return QtConcurrent::run(&workerPool(), [this, url, category, minSizeBytes, maxItems] {
        return scanDirectoryNow(url, category, minSizeBytes, maxItems);
    });
}

QList<ScannedItem> SizeScanner::scanDirectoryNow(const QString& url, ScanCategoryID category, qint64 minSizeBytes,
                                                 qint64 maxItems, std::optional<HeldCredential>* unlisted,
                                                 const std::function<bool(const QString& path)>& leftOut) const {
    if (unlisted) unlisted->reset();
    QList<ScannedItem> items;
    if (maxItems <= 0) return items;
    const SafetyGuard& guard = SafetyGuard::shared();
    const SafetyContext context = guard.snapshot();
    const bool largeFiles = category == ScanCategoryID::largeFiles;
    // Every entry is measured and the largest are kept: a cap never hides a big entry behind
    // smaller ones that come first by name. Only what is kept stays as the listing goes (a heap of
    // the largest when there is a cap), so a folder of half a million small files costs what is
    // shown, not what was looked at.
    std::vector<ScannedItem> kept;
    const auto lastOnTop = [](const ScannedItem& a, const ScannedItem& b) { return comesBefore(a, b); };
    const bool listed = files::visitFolder(url, [&](const files::DirectoryEntry& entry) {
        if (leftOut && leftOut(entry.path)) return;
        const bool admitted =
            largeFiles ? guard.isUserScannableFile(entry.path, context) : guard.isSafeToDelete(entry.path, context);
        if (!admitted) return;
        // What the user keeps is found by their own search; what a cleaner removes whole is judged
        // by everything it holds, in the walk that sizes it.
        const RemovalMeasure measure = largeFiles
                                           ? RemovalMeasure{files::allocatedSizeOf(entry.nativePath,
                                                                                   kEntriesMeasuredPerListedEntry),
                                                            false, std::nullopt}
                                           : measureForRemoval(entry.nativePath, kEntriesMeasuredPerListedEntry);
        const qint64 size = measure.bytes;
        if (size < minSizeBytes) return;
        const bool isDirectory = entry.info && entry.info->isDirectory();
        const std::optional<QDateTime> date = entry.info ? entry.info->modified : std::nullopt;
        ScannedItem item(entry.path, size, isDirectory, date, category, SafetyLevel::caution, false);
        item.nativePath = entry.nativePath;
        if (measure.holds) item.heldCredential = measure.holds->reason();
        if (qint64(kept.size()) == maxItems) {
            if (!comesBefore(item, kept.front())) return;
            std::pop_heap(kept.begin(), kept.end(), lastOnTop);
            kept.back() = std::move(item);
        } else {
            kept.push_back(std::move(item));
        }
        std::push_heap(kept.begin(), kept.end(), lastOnTop);
    });
    if (!listed) {
        // Not there (gone, no folder, a link) lists nothing to say; any other failure is said.
        if (unlisted && !files::walksEnd()) {
            const std::optional<files::HeadFailure> why = files::folderOpenFailure(PathText::exactBytes(url));
            *unlisted = HeldCredential::unreadFolder(why.value_or(files::HeadFailure::readError));
        }
        return items;
    }
    std::sort(kept.begin(), kept.end(), comesBefore);
    items.reserve(qsizetype(kept.size()));
    for (ScannedItem& item : kept) items.append(std::move(item));
    if (!largeFiles) {
        // Asked again once measuring is done, with a fresh context: the ignore list may have
        // changed while the entries were measured.
        const SafetyContext afterMeasuring = guard.snapshot();
        const bool cache = category == ScanCategoryID::systemJunk || category == ScanCategoryID::trashBins;
        for (ScannedItem& item : items) {
            if (item.heldCredential) {
                // Never removed whole: shown with what it holds, never ticked.
                item.safetyLevel = SafetyLevel::danger;
                item.isSelected = false;
            } else if (guard.isSafeToDelete(item.path, afterMeasuring)) {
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
