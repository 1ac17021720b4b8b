// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/LargeFileWalk.h"

#include <QFile>
#include <algorithm>
#include <atomic>
#include <map>
#include <set>

#include "platform/files/TreeWalk.h"

namespace platform::files {

LargeFileWalkResult findLargeFiles(const QByteArray& root, qint64 minAllocatedBytes, qint64 entryBudget,
                                   std::vector<std::pair<quint64, quint64>>* seen, const FolderOffer& offers) {
    LargeFileWalkResult result;
    // Each walking thread keeps its own finds: the filter costs one comparison per file.
    std::vector<std::vector<LargeFileHit>> found(static_cast<size_t>(treeWalkThreads()));
    std::vector<std::vector<std::pair<quint64, quint64>>> ids(found.size());
    TreeWalkOptions options;
    options.maxEntries = entryBudget;
    // Atomic because onEntry runs on several walk threads at once.
    std::atomic<int> leftOut = 0;
    constexpr int kOffered = 1;
    constexpr int kNotOffered = 2;
    if (offers) {
        // Parents are asked before their children, so a parent's note is already set when a child
        // is asked; the root has no parent and counts as offered.
        options.onFolder = [&](WalkedFolder& folder, int fd) {
            const bool parentOffers = !folder.parent || folder.parent->note == kOffered;
            folder.note = offers(folder, fd, parentOffers) ? kOffered : kNotOffered;
        };
    }
    options.onEntry = [&](const WalkedEntry& e) {
        if (e.kind != EntryKind::RegularFile || e.allocatedBytes < minAllocatedBytes) return;
        // A large file in a refused folder is counted in leftOut and never listed.
        if (offers && e.folder->note != kOffered) {
            ++leftOut;
            return;
        }
        LargeFileHit hit;
        std::string path = e.folder->path();
        // Adds a slash unless the folder path already ends in one, as the root "/" does, so "/"
        // plus "x" gives "/x" and not "//x".
        if (path.empty() || path.back() != '/') path += '/';
        path += e.name;
        hit.nativePath = QByteArray::fromStdString(path);
        hit.allocatedSize = e.allocatedBytes;
        hit.logicalSize = e.logicalBytes;
        hit.links = quint64(e.links);
        hit.modified = QDateTime::fromMSecsSinceEpoch(e.modifiedMs);
        hit.mark = e.mark;
        found[size_t(e.worker)].push_back(std::move(hit));
        ids[size_t(e.worker)].push_back({quint64(e.device), quint64(e.inode)});
    };
    const auto tree = walkTree(root, options);
    // An unreadable root gives an empty result with rootReadable false.
    if (!tree) return result;
    result.rootReadable = true;
    result.leftOut = leftOut.load();
    result.entriesSeen = tree->entries();
    result.stoppedAtBudget = tree->stopped();
    std::vector<const WalkedFolder*> folders{tree->root()};
    while (!folders.empty()) {
        const WalkedFolder* f = folders.back();
        folders.pop_back();
        if (f->mountPoint) {
            ++result.mountsSkipped;
            result.mountPoints.push_back(QByteArray::fromStdString(f->path()));
        } else if (!f->readable && !f->virtualSystem && f != tree->root() && !result.stoppedAtBudget) ++result.foldersUnreadable;
        for (const WalkedFolder* child : f->folders) folders.push_back(child);
    }
    std::sort(result.mountPoints.begin(), result.mountPoints.end());

    // A file with several names is listed once, under the name first in path order, and not again
    // when an earlier root of the same search listed it; its other names go with it.
    std::set<std::pair<quint64, quint64>> listed;
    // Files that earlier roots already listed are skipped here.
    if (seen) listed.insert(seen->begin(), seen->end());
    std::map<std::pair<quint64, quint64>, std::vector<LargeFileHit*>> byFile;
    for (size_t w = 0; w < found.size(); ++w) {
        for (size_t i = 0; i < found[w].size(); ++i) {
            const auto id = ids[w][i];
            if (listed.count(id)) continue;
            byFile[id].push_back(&found[w][i]);
        }
    }
    result.files.reserve(byFile.size());
    for (auto& [id, names] : byFile) {
        // The name first in byte order leads; for example, /a/x and /b/y naming one inode become
        // one hit at /a/x, with /b/y in otherNames.
        std::sort(names.begin(), names.end(),
                  [](const LargeFileHit* a, const LargeFileHit* b) { return a->nativePath < b->nativePath; });
        LargeFileHit hit = std::move(*names.front());
        for (size_t k = 1; k < names.size(); ++k) hit.otherNames.push_back(names[k]->nativePath);
        hit.path = QFile::decodeName(hit.nativePath);
        hit.device = id.first;
        hit.inode = id.second;
        result.files.push_back(std::move(hit));
        listed.insert(id);
    }
    // Hands back the sorted union of earlier roots' files and this one's.
    if (seen) seen->assign(listed.begin(), listed.end());
    return result;
}

}  // namespace platform::files
