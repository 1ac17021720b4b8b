// The disk-lens tree: one walk of the whole folder gives every folder its true size (allocated
// bytes, hidden entries included, each file once, other volumes left out); the levels near the
// root become nodes, and a deeper folder becomes nodes when it is opened, from the same walk.

#include <QFile>
#include <QHash>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <string_view>

#include "core/SizeScanner.h"
#include "platform/files/TreeWalk.h"

namespace files = platform::files;

namespace {

using TreePtr = std::shared_ptr<const files::WalkedTree>;

// A name's bytes as text, as QFile::decodeName gives them; most names are plain ASCII, which reads
// as Latin-1 the same and far faster than through the general decoder.
QString decodedName(std::string_view name) {
    const bool ascii = std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    return ascii ? QString::fromLatin1(name.data(), qsizetype(name.size()))
                 : QString::fromLocal8Bit(name.data(), qsizetype(name.size()));
}

// One entry of a folder on its way to becoming a node: a walked sub-folder, or anything else.
struct Entry {
    std::string_view name;  // in the walk's record or the listing, which outlive the entry
    const files::WalkedFolder* folder = nullptr;  // a walked sub-folder
    bool isFolderUnwalked = false;                // a folder the walk did not meet (made since)
    qint64 bytes = 0;
    std::optional<qint64> modifiedMs;
};

void attach(const DiskNode::Ptr& node, const files::WalkedFolder& walked, const TreePtr& tree, int levels);

// `modifiedMs`: the folder's date where a fresh listing gave one, else the walk's; a folder the
// walk left undated is dated when it is shown.
DiskNode::Ptr folderNode(const QString& folderUrl, const QString& name, const files::WalkedFolder& walked,
                         const TreePtr& tree, int depth, int levels, std::optional<qint64> modifiedMs = std::nullopt) {
    // A bundle (a folder with a bundle's own layout) is delivered as one item: its whole size,
    // never entered. Any other folder opens, whatever its name ends with.
    const bool package = files::hasBundleName(walked.name.data(), walked.name.size()) &&
                         files::isApplicationBundle(QByteArray::fromStdString(walked.path()));
    if (!modifiedMs && walked.dated) modifiedMs = walked.modifiedMs;
    // A bundle keeps no walk record to be dated from later.
    if (!modifiedMs && package) modifiedMs = files::modifiedMsecsOf(walked);
    auto node = DiskNode::createListed(folderUrl, name, !package, walked.totalBytes, depth, modifiedMs);
    node->isMountPoint = walked.mountPoint;
    node->isPartial = walked.partial;
    if (package) return node;
    node->walk = tree;
    node->walkedFolder = &walked;
    if (!modifiedMs) node->setDateReadWhenAsked();
    if (levels > 1 && !walked.mountPoint && !walked.virtualSystem) attach(node, walked, tree, levels - 1);
    return node;
}

// Turns the entries into the node's children (colour index = name order), sub-folders `levels`
// deep (1: the folder's own entries only).
void adopt(const DiskNode::Ptr& node, std::vector<Entry>& entries, const TreePtr& tree, int levels) {
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.name < b.name; });
    std::vector<DiskNode::Ptr> children(entries.size());
    auto make = [&](size_t i, const TreePtr& walk) {
        const Entry& e = entries[i];
        const QString name = decodedName(e.name);
        DiskNode::Ptr child;
        if (e.folder) {
            child = folderNode(node->url, name, *e.folder, walk, node->depth + 1, levels, e.modifiedMs);
        } else if (e.isFolderUnwalked) {
            // Made since the walk: measured by a walk of its own.
            files::TreeWalkOptions options;
            options.keepFilesAboveDepth = levels;
            child = DiskNode::createListed(node->url, name, true, 0, node->depth + 1, e.modifiedMs);
            if (const TreePtr own = files::walkTree(QFile::encodeName(child->url), options)) {
                child = folderNode(node->url, name, *own->root(), own, node->depth + 1, levels);
            } else {
                child->isPartial = true;
            }
        } else {
            child = DiskNode::createListed(node->url, name, false, e.bytes, node->depth + 1, e.modifiedMs);
        }
        child->parent = node;
        child->colorIndex = int(i);
        if (node->depth == 0) {
            // A top-level subtree is totalled and sorted where it is made (on every core when
            // there are several); the root then orders only its own entries.
            child->recalculateTotalSize();
            child->sortChildrenBySize();
        }
        children[i] = std::move(child);
    };
    if (node->depth == 0 && levels > 1 && entries.size() > 1) {
        // The top level's subtrees are made into nodes on every core, like the walk itself.
        std::vector<size_t> indexes(entries.size());
        for (size_t i = 0; i < indexes.size(); ++i) indexes[i] = i;
        QtConcurrent::blockingMap(indexes, [&](size_t i) {
            // Every folder node holds the walk; counting those holders on one shared count from
            // every core at once made the cores wait on each other. Each subtree counts its own
            // and holds the walk once.
            const TreePtr subtreeHold(std::make_shared<TreePtr>(tree), tree.get());
            make(i, subtreeHold);
        });
    } else {
        for (size_t i = 0; i < entries.size(); ++i) make(i, tree);
    }
    node->children = std::move(children);
}

// Children of a folder whose other entries the walk kept.
void attach(const DiskNode::Ptr& node, const files::WalkedFolder& walked, const TreePtr& tree, int levels) {
    std::vector<Entry> entries;
    entries.reserve(walked.folders.size() + walked.files.size());
    for (const files::WalkedFolder* f : walked.folders) entries.push_back(Entry{f->name, f, false, 0, {}});
    for (const files::WalkedFile& f : walked.files)
        entries.push_back(Entry{f.name, nullptr, false, f.countedBytes, f.readable ? std::optional(f.modifiedMs) : std::nullopt});
    adopt(node, entries, tree, levels);
}

// Children of a folder the walk measured but whose other entries it did not keep: those are read
// again (one folder), the sub-folders keep the sizes the walk gave them.
bool attachListed(const DiskNode::Ptr& node, const files::WalkedFolder& walked, const TreePtr& tree, int levels) {
    const auto listing = files::readFolder(QFile::encodeName(node->url));
    if (!listing) return false;
    QHash<QByteArray, const files::WalkedFolder*> known;
    for (const files::WalkedFolder* f : walked.folders) known.insert(QByteArray::fromStdString(f->name), f);
    std::vector<Entry> entries;
    entries.reserve(listing->size());
    for (const files::FolderEntry& e : *listing) {
        if (e.kind == files::EntryKind::Directory) {
            if (const auto* f = known.value(QByteArray::fromStdString(e.name))) {
                // The walk reads dates only of the folders near its root; the listing has them all.
                entries.push_back(Entry{e.name, f, false, 0, e.readable ? std::optional(e.modifiedMs) : std::nullopt});
            } else {
                entries.push_back(Entry{e.name, nullptr, !e.mountPoint, 0, e.modifiedMs});
            }
            continue;
        }
        const bool counts = e.readable && tree->countsName(&walked, e.name, e.device, e.inode, e.links);
        entries.push_back(Entry{e.name, nullptr, false, counts ? e.allocatedBytes : 0,
                                e.readable ? std::optional(e.modifiedMs) : std::nullopt});
    }
    adopt(node, entries, tree, 1);
    // Folders below the first level are listed the same way.
    for (const auto& child : node->children) {
        if (levels > 1 && child->isDirectory && child->walkedFolder && !child->isMountPoint && child->children.empty())
            attachListed(child, *child->walkedFolder, child->walk, levels - 1);
    }
    return true;
}

}  // namespace

QFuture<DiskNode::Ptr> SizeScanner::buildDiskTree(const QString& rootURL, int maxDepth) const {
    return QtConcurrent::run(QThreadPool::globalInstance(),
                             [this, rootURL, maxDepth] { return buildDiskTreeNow(rootURL, maxDepth); });
}

DiskNode::Ptr SizeScanner::buildDiskTreeNow(const QString& rootURL, int maxDepth) const {
    auto root = DiskNode::create(rootURL, true, 0, 0);
    if (maxDepth >= 1) {
        files::TreeWalkOptions options;
        options.keepFilesAboveDepth = maxDepth;
        if (const TreePtr tree = files::walkTree(QFile::encodeName(root->url), options)) {
            root->walk = tree;
            root->walkedFolder = tree->root();
            root->isPartial = tree->partial();
            root->size = tree->totalBytes();
            attach(root, *tree->root(), tree, maxDepth);
        }
    }
    // Its subtrees were totalled and sorted as they were made.
    root->recalculateOwnTotal();
    root->sortOwnChildrenBySize();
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
    const auto before = node->children;
    if (node->walkedFolder && node->walk) {
        if (!attachListed(node, *node->walkedFolder, node->walk, depth)) node->children = before;
    } else {
        // Never measured: a walk of its own.
        files::TreeWalkOptions options;
        options.keepFilesAboveDepth = depth;
        const TreePtr tree = files::walkTree(QFile::encodeName(node->url), options);
        if (!tree) return;  // keeps the children it had
        node->walk = tree;
        node->walkedFolder = tree->root();
        node->isPartial = tree->partial();
        attach(node, *tree->root(), tree, depth);
        for (const auto& child : node->children) child->recalculateTotalSize();
    }
    node->sortChildrenBySize();
}

SizeScanner::SizeMeasure SizeScanner::measureWhole(const QString& url) const {
    SizeMeasure measure;
    const QByteArray path = QFile::encodeName(url);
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
