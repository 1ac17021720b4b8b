#include "tools/disklens/DiskTreeBuilder.h"

#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>
#include <numeric>

#include "core/APFSScanner.h"
#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

namespace DiskTreeBuilder {

namespace {

DiskNode::Ptr makeNode(const files::DirectoryEntry& entry, const DiskNode::Ptr& parent, int depth, int index,
                       int maxDepth);

// Lists a folder's entries into nodes, folders above the last level listed in turn. A folder's own
// size is measured (within the scanner's cap) only where its entries are not listed: elsewhere it
// becomes the sum of its entries, so measuring it first would be wasted work.
void fill(const DiskNode::Ptr& folder, int maxDepth) {
    const auto listing = files::listDirectory(folder->url);
    if (!listing) return;
    const int count = std::min<int>(int(listing->size()), APFSScanner::kTreeEntriesListed);
    folder->children.reserve(size_t(count));
    for (int i = 0; i < count; ++i)
        folder->children.push_back(makeNode((*listing)[size_t(i)], folder, folder->depth + 1, i, maxDepth));
}

DiskNode::Ptr makeNode(const files::DirectoryEntry& entry, const DiskNode::Ptr& parent, int depth, int index,
                       int maxDepth) {
    const bool isFolder = entry.info && entry.info->isDirectory() && !files::isPackageName(entry.name);
    std::optional<QDateTime> date = entry.info ? entry.info->modified : std::nullopt;
    const qint64 length = !isFolder && entry.info ? std::max<qint64>(entry.info->logicalSize, 0) : 0;
    auto node = DiskNode::create(entry.path, isFolder, length, depth, std::move(date));
    node->parent = parent;
    node->colorIndex = index;
    if (isFolder) {
        if (depth < maxDepth) fill(node, maxDepth);
        if (node->children.empty())
            node->size = std::max<qint64>(APFSScanner::shared().calculateSize(entry.path, APFSScanner::kTreeEntriesMeasured), 0);
    }
    return node;
}

}  // namespace

DiskNode::Ptr build(const QString& rootURL, int maxDepth) {
    auto root = DiskNode::create(rootURL, true, 0, 0);
    const auto listing = maxDepth >= 1 ? files::listDirectory(root->url) : std::nullopt;
    if (listing) {
        const int count = std::min<int>(int(listing->size()), APFSScanner::kTreeEntriesListed);
        root->children.resize(static_cast<size_t>(count));
        std::vector<int> indexes(static_cast<size_t>(count));
        std::iota(indexes.begin(), indexes.end(), 0);
        // Each top-level entry's subtree on a worker of its own; the calling thread takes part.
        QtConcurrent::blockingMap(indexes, [&](int i) {
            root->children[size_t(i)] = makeNode((*listing)[size_t(i)], root, 1, i, maxDepth);
        });
    }
    root->recalculateTotalSize();
    root->sortChildrenBySize();
    APFSScanner::calculateAngles(root, 0, 360);
    return root;
}

}  // namespace DiskTreeBuilder
