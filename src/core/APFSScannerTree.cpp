// The disk-lens tree: listing folders a few levels deep, sizing them within fixed caps and laying
// the sizes out as arcs.

#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>

#include "core/APFSScanner.h"
#include "platform/files/DirectoryWalker.h"

namespace files = platform::files;

namespace {

// One listed entry as a tree node. Packages are leaves; a folder is sized over at most
// `measuredEntries` entries; anything else by its logical length.
DiskNode::Ptr makeNode(const APFSScanner& scanner, const files::DirectoryEntry& entry, const DiskNode::Ptr& parent,
                       int depth, int index, qint64 measuredEntries) {
    // A package counts as a leaf, not a folder, so it falls to the logical length below; an entry
    // with no info is a non-folder of size 0.
    const bool isFolder = entry.info && entry.info->isDirectory() && !files::isPackageName(entry.name);
    std::optional<QDateTime> date = entry.info ? entry.info->modified : std::nullopt;
    qint64 size = 0;
    if (isFolder) {
        size = scanner.calculateSize(entry.path, measuredEntries);
    } else if (entry.info) {
        size = entry.info->logicalSize;  // the length here, unlike the allocated size of calculateSize
    }
    // Any negative size from the scanner is clamped to 0 so it cannot shrink a parent's total.
    auto node = DiskNode::create(entry.path, isFolder, std::max<qint64>(size, 0), depth, std::move(date));
    node->parent = parent;
    // The colour index is the entry's position in the listing, taken before the children are
    // sorted by size.
    node->colorIndex = index;
    return node;
}

}  // namespace

QFuture<DiskNode::Ptr> APFSScanner::buildDiskTree(const QString& rootURL, int maxDepth) const {
    // The lambda captures `this`, so the scanner must outlive the run on the global pool.
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [this, rootURL, maxDepth] { return buildDiskTreeNow(rootURL, maxDepth); });
}

DiskNode::Ptr APFSScanner::buildDiskTreeNow(const QString& rootURL, int maxDepth) const {
    // The root starts at size 0; its total is summed from the children once they are in place.
    auto root = DiskNode::create(rootURL, true, 0, 0);
    populateTree(root, 0, maxDepth);
    root->recalculateTotalSize();
    root->sortChildrenBySize();
    // Angles are laid out after sorting, so arcs follow the size order around the full circle.
    calculateAngles(root, 0, 360);
    return root;
}

void APFSScanner::populateTree(const DiskNode::Ptr& node, int currentDepth, int maxDepth) const {
    if (currentDepth >= maxDepth) return;
    const auto listing = files::listDirectory(node->url);
    // An unreadable folder stays an empty node.
    if (!listing) return;
    // Only the first kTreeEntriesListed entries are taken; the rest of a larger folder is not
    // counted in the tree.
    const int count = std::min<int>(int(listing->size()), kTreeEntriesListed);
    node->children.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto child = makeNode(*this, (*listing)[size_t(i)], node, currentDepth + 1, i, kTreeEntriesMeasured);
        // With maxDepth 2 the root lists its depth-1 children, each folder among them lists its
        // depth-2 children, and those are sized but not listed.
        if (child->isDirectory && currentDepth + 1 < maxDepth) populateTree(child, currentDepth + 1, maxDepth);
        node->children.push_back(std::move(child));
    }
}

void APFSScanner::calculateAngles(const DiskNode::Ptr& node, double start, double end) {
    node->startAngle = start;
    node->endAngle = end;
    // A zero-sized node or a leaf gives no arcs to its children.
    if (node->size <= 0 || node->children.empty()) return;
    double cursor = start;
    for (const auto& child : node->children) {
        // Each child's arc is its share of the parent's span: a 25-byte child of a 100-byte node
        // spanning 0–360 gets 90 degrees.
        const double childEnd = cursor + (end - start) * double(child->size) / double(node->size);
        calculateAngles(child, cursor, childEnd);
        cursor = childEnd;
    }
}

// `depth` counts the levels still to list: 1 lists only this node's children, 2 also lists theirs.
void APFSScanner::populateChildren(const DiskNode::Ptr& node, int depth) const {
    if (!node || !node->isDirectory) return;
    const auto listing = files::listDirectory(node->url);
    if (!listing) return;  // keeps the children it had
    const int count = std::min<int>(int(listing->size()), kPopulateEntriesListed);
    std::vector<DiskNode::Ptr> fresh;
    fresh.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto child = makeNode(*this, (*listing)[size_t(i)], node, node->depth + 1, i, kPopulateEntriesMeasured);
        if (child->isDirectory && depth > 1) populateChildren(child, depth - 1);
        fresh.push_back(std::move(child));
    }
    // The children are replaced only once the new list is complete; this node's own size and
    // angles are not recomputed here.
    node->children = std::move(fresh);
    node->sortChildrenBySize();
}
