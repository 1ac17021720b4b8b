// SPDX-License-Identifier: GPL-3.0-or-later
// The disk-lens tree: one walk of the whole folder gives every entry its true size (allocated
// bytes, hidden entries included, each file once, other volumes left out) in the compact tree of
// every entry; the levels shown become nodes, and a folder opened later becomes nodes from the
// same tree, never from the disk.

#include <QFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include "core/SizeScanner.h"
#include "core/PathText.h"
#include "core/WorkerPool.h"
#include "platform/files/TreeWalk.h"

namespace files = platform::files;
using TreePtr = std::shared_ptr<const files::WalkedTree>;

QFuture<DiskNode::Ptr> SizeScanner::buildDiskTree(const QString& rootURL, int maxDepth) const {
    return QtConcurrent::run(&workerPool(), [this, rootURL, maxDepth] { return buildDiskTreeNow(rootURL, maxDepth); });
}

DiskNode::Ptr SizeScanner::buildDiskTreeNow(const QString& rootURL, int maxDepth) const {
    DiskNode::Ptr root;
    if (maxDepth >= 1) {
        const QString standard = PathText::standardized(rootURL);
        if (auto tree = DiskTree::walk(PathText::exactBytes(standard))) {
            root = DiskNode::fromTree(tree, DiskTree::kRoot, 0);
            root->listFromTree(maxDepth);
        }
    }
    if (!root) root = DiskNode::create(rootURL, true, 0, 0);
    calculateAngles(root, 0, 360);
    return root;
}

void SizeScanner::calculateAngles(const DiskNode::Ptr& node, double start, double end) {
    node->startAngle = start;
    node->endAngle = end;
    if (node->size <= 0 || node->children.empty()) return;
    double cursor = start;
    for (const auto& child : node->children) {
        const double childEnd = cursor + (end - start) * double(child->size) / double(node->size);
        calculateAngles(child, cursor, childEnd);
        cursor = childEnd;
    }
}

void SizeScanner::populateChildren(const DiskNode::Ptr& node, int depth) const {
    if (!node || !node->isDirectory || node->isMountPoint || depth < 1) return;
    if (!node->tree) {
        // Never measured: a walk of its own.
        auto tree = DiskTree::walk(PathText::exactBytes(node->url));
        if (!tree) return;  // keeps the children it had
        node->tree = std::move(tree);
        node->index = DiskTree::kRoot;
        node->isPartial = node->tree->isPartial(DiskTree::kRoot);
        node->listed = false;
    } else if (node->listed) {
        node->syncWithTree();
    }
    node->listFromTree(depth);
}

SizeScanner::SizeMeasure SizeScanner::measureWhole(const QString& url) const {
    SizeMeasure measure;
    const QByteArray path = PathText::exactBytes(url);
    const auto info = files::entryInfo(url);
    if (!info) {
        measure.partial = true;
        return measure;
    }
    if (!info->isDirectory()) {
        measure.bytes = info->allocatedSize;
        measure.entries = 1;
        return measure;
    }
    const TreePtr tree = files::walkTree(path);
    if (!tree) {
        measure.partial = true;
        return measure;
    }
    measure.bytes = tree->totalBytes();
    measure.entries = tree->entries();
    measure.partial = tree->partial();
    return measure;
}
