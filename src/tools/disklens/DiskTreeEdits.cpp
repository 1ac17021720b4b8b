// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskTreeEdits.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <limits>
#include <map>
#include <vector>

#include "core/PathText.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/HardLinkLedger.h"


namespace DiskTreeEdits {

// The character after the prefix must be '/'. So "/a/b/c" is inside "/a/b", but "/a/bc" is not.
// The root "/" holds every path that starts with '/'.
bool isSameOrInside(const QString& path, const QString& ancestor) {
    if (path == ancestor) return true;
    if (ancestor == QLatin1String("/")) return path.startsWith(u'/');
    return path.size() > ancestor.size() && path.startsWith(ancestor) && path[ancestor.size()] == u'/';
}

// A path is structural when it is empty, is the root, or is the same as or an ancestor of the home
// folder or any scan root. For example, with home at "/Users/x", "/Users" is structural but
// "/Users/x/Documents" is not. An empty home or scan root counts for nothing.
bool isStructuralPath(const QString& path, const QString& home, const QStringList& scanRoots) {
    if (path.isEmpty() || path == QLatin1String("/")) return true;
    if (!home.isEmpty() && isSameOrInside(home, path)) return true;
    return std::any_of(scanRoots.begin(), scanRoots.end(),
                       [&](const QString& root) { return !root.isEmpty() && isSameOrInside(root, path); });
}

// Nodes nested inside another node in the list are dropped, and repeated URLs are kept once, in
// their first-seen order. For example, [/a, /a/b, /c, /a] gives [/a, /c]. Each node is checked
// against every other node.
QList<DiskNode::Ptr> outermost(const QList<DiskNode::Ptr>& nodes) {
    QList<DiskNode::Ptr> kept;
    QSet<QString> seen;
    for (const auto& node : nodes) {
        if (seen.contains(node->url)) continue;
        const bool nested = std::any_of(nodes.begin(), nodes.end(), [&](const DiskNode::Ptr& other) {
            return other->url != node->url && isSameOrInside(node->url, other->url);
        });
        if (nested) continue;
        seen.insert(node->url);
        kept << node;
    }
    return kept;
}

namespace {

// The nodes' sizes are summed first. Then the bytes of files with several names are corrected once
// per file, keyed by device and inode, so a file reached through two names is adjusted only once.
qint64 freedBy(const QList<const DiskNode*>& nodes) {
    qint64 total = 0;
    // The files of several names among the nodes: how many of their names the nodes hold, and
    // the bytes the tree counted at one of them.
    struct Names {
        QByteArray path;  // one of them, to read how many names the file has now
        nlink_t taken = 0;
        qint64 bytes = 0;
    };
    std::map<std::pair<quint64, quint64>, Names> linked;
    for (const DiskNode* node : nodes) {
        total += node->size;
        const auto& tree = node->tree;
        // A node is walked only when its tree says it holds a file of several names. This spares a
        // full walk under nodes that have none.
        if (!tree || node->index >= tree->entrySlots() || !tree->holdsFileOfSeveralNames(node->index)) continue;
        // The walk uses an explicit stack instead of recursion. Gone entries are skipped, and
        // directories push their children.
        std::vector<DiskTree::Index> stack{node->index};
        while (!stack.empty()) {
            const DiskTree::Index at = stack.back();
            stack.pop_back();
            if (tree->isGone(at)) continue;
            if (tree->isDirectory(at)) {
                for (const DiskTree::Index child : tree->children(at)) stack.push_back(child);
                continue;
            }
            if (!tree->isRegularFile(at) || !tree->holdsFileOfSeveralNames(at)) continue;
            Names& names = linked[{tree->device(at), tree->inode(at)}];
            if (names.path.isEmpty()) names.path = tree->path(at);
            ++names.taken;
            // The largest size seen among the file's names is the bytes used for it.
            names.bytes = std::max(names.bytes, tree->size(at));
        }
    }
    for (const auto& [file, names] : linked) {
        const auto now = platform::files::entryInfo(names.path);
        // A file that cannot be read now is not promised.
        const nlink_t links = now ? now->linkCount : std::numeric_limits<nlink_t>::max();
        // The file's counted bytes come off the total, and what bytesFreedByTaking reports for the
        // current link count and the names taken is added back.
        total -= names.bytes - platform::bytesFreedByTaking(links, names.taken, names.bytes);
    }
    return total;
}

}  // namespace

qint64 freedSize(const QList<DiskNode::Ptr>& nodes) {
    QList<const DiskNode*> outer;
    // Reducing the list to its outermost nodes first keeps a folder and an entry inside it from
    // both being counted.
    for (const auto& node : outermost(nodes)) outer << node.get();
    return freedBy(outer);
}

qint64 freedSize(const DiskNode& node) { return freedBy({&node}); }

// The walk follows the weak parent links up to the last node that still exists. A null node gives
// null.
DiskNode::Ptr topOf(const DiskNode::Ptr& node) {
    DiskNode::Ptr top = node;
    for (DiskNode::Ptr p = top ? top->parent.lock() : nullptr; p; p = p->parent.lock()) top = p;
    return top;
}

// The descent goes one level per step into the child whose URL holds the path. It returns null as
// soon as the path lies outside the current node.
DiskNode::Ptr find(const DiskNode::Ptr& root, const QString& path) {
    DiskNode::Ptr at = root;
    while (at) {
        if (at->url == path) return at;
        if (!isSameOrInside(path, at->url)) return nullptr;
        // The tree holds every entry: the nodes on the way are made from it.
        if (!at->listed && at->tree) at->listFromTree(1);
        DiskNode::Ptr next;
        for (const auto& child : at->children) {
            if (isSameOrInside(path, child->url)) {
                next = child;
                break;
            }
        }
        // An entry counted among a large folder's rest gets its node now.
        if (!next && at->tree && at->unlistedEntries > 0) {
            // This is the path below the current node. At "/", the path "/a/b" gives "a/b". At
            // "/x", the path "/x/y/z" gives "y/z". The first section, "a" or "y", is the name
            // looked up.
            const QString below = at->url == QLatin1String("/") ? path.mid(1) : path.mid(at->url.size() + 1);
            next = at->childNamed(PathText::exactBytes(below.section(u'/', 0, 0)));
        }
        at = next;
    }
    return nullptr;
}

// A tree-backed folder is resynced from the top node. Otherwise each ancestor, up to the top,
// becomes its unlisted bytes plus its children's sizes, clamped at zero.
void retotalUpwards(const DiskNode::Ptr& folder) {
    if (folder && folder->tree) {
        // The tree's totals are the truth; the nodes take them.
        topOf(folder)->syncWithTree();
        return;
    }
    for (DiskNode::Ptr at = folder; at; at = at->parent.lock()) {
        qint64 total = at->unlistedBytes;
        for (const auto& child : at->children) total += child->size;
        at->size = std::max<qint64>(total, 0);
    }
}

// A node with no parent cannot be detached and gives null. Otherwise the parent is returned. A
// node that shares its parent's tree is removed from the tree itself. Any other node is erased
// from its parent's children, matched by pointer or id.
DiskNode::Ptr detach(const DiskNode::Ptr& node) {
    DiskNode::Ptr parent = node->parent.lock();
    if (!parent) return nullptr;
    if (node->tree && node->tree == parent->tree) {
        node->tree->remove(node->index);
        node->parent.reset();
        topOf(parent)->syncWithTree();
        return parent;
    }
    auto& siblings = parent->children;
    siblings.erase(std::remove_if(siblings.begin(), siblings.end(),
                                  [&](const DiskNode::Ptr& c) { return c.get() == node.get() || c->id == node->id; }),
                   siblings.end());
    node->parent.reset();
    retotalUpwards(parent);
    return parent;
}

bool removeFromTree(const DiskNode::Ptr& root, const QByteArray& path) {
    if (!root || !root->tree) return false;
    const DiskTree::Index at = root->tree->find(path);
    // The call fails on an unknown path and also on the tree's root, which cannot be removed this
    // way.
    if (at == DiskTree::kNone || at == DiskTree::kRoot) return false;
    root->tree->remove(at);
    return true;
}

bool graftInto(const DiskNode::Ptr& root, const QByteArray& path, const DiskTree& fresh) {
    if (!root || !root->tree) return false;
    return root->tree->graft(path, fresh) != DiskTree::kNone;
}

// Sizes are copied into the existing nodes without replacing them. Nodes of different kinds are
// left alone. Children with no match by URL in the fresh tree keep their old size.
void takeSizes(const DiskNode::Ptr& tree, const DiskNode::Ptr& fresh) {
    if (!tree || !fresh || tree->isDirectory != fresh->isDirectory) return;
    if (tree->tree && fresh->tree) {
        tree->tree->graft(tree->nativePath(), *fresh->tree);
        topOf(tree)->syncWithTree();
        return;
    }
    tree->size = fresh->size;
    tree->isPartial = fresh->isPartial;
    if (tree->children.empty()) return;
    QHash<QString, DiskNode::Ptr> byPath;
    for (const auto& child : fresh->children) byPath.insert(child->url, child);
    qint64 listed = 0;
    for (const auto& child : tree->children) {
        if (const auto again = byPath.value(child->url)) takeSizes(child, again);
        listed += child->size;
    }
    // The unlisted bytes are the remainder after the listed children, floored at zero. For
    // example, a size of 100 with children totalling 70 leaves 30.
    tree->unlistedBytes = std::max<qint64>(tree->size - listed, 0);
}

namespace {
void shiftDepths(const DiskNode::Ptr& node, int by) {
    node->depth += by;
    for (const auto& child : node->children) shiftDepths(child, by);
}
}  // namespace

// A null folder, a null fresh node, or grafting a node onto itself does nothing.
void graft(const DiskNode::Ptr& folder, const DiskNode::Ptr& fresh) {
    if (!folder || !fresh || folder == fresh) return;
    if (folder->tree && fresh->tree) {
        // The new walk takes the folder's place in the tree; the nodes made there are made again.
        folder->tree->graft(folder->nativePath(), *fresh->tree);
        folder->listed = true;
        topOf(folder)->syncWithTree();
        folder->listFromTree(2);
        return;
    }
    // The fresh node's children move onto the folder and take it as their parent. Their depths
    // shift by the gap between the two nodes: a folder at depth 3 and a fresh node at depth 0 add
    // 3.
    folder->children = std::move(fresh->children);
    fresh->children.clear();
    for (const auto& child : folder->children) {
        child->parent = folder;
        shiftDepths(child, folder->depth - fresh->depth);
    }
    folder->tree = fresh->tree;
    folder->index = fresh->index;
    folder->listed = fresh->listed;
    folder->isPartial = fresh->isPartial;
    // The folder now lists every child it was given, so nothing is counted as unlisted. Its
    // parents are then totalled again.
    folder->unlistedBytes = 0;
    folder->size = fresh->size;
    if (const auto parent = folder->parent.lock()) retotalUpwards(parent);
}

// Only a directory that is not a mount point, is not listed and has no child nodes can be
// unlisted. With a tree, it must also not be a virtual system entry and must hold at least one
// entry.
bool isUnlisted(const DiskNode& node) {
    if (!node.isDirectory || node.isMountPoint || node.listed || !node.children.empty()) return false;
    if (!node.tree) return true;  // never measured: reading it is the only way to know
    return !node.tree->isVirtualSystem(node.index) && node.tree->childCount(node.index) > 0;
}

// Only the folder's direct children are checked. A null folder gives an empty list.
QList<DiskNode::Ptr> unlistedSubfolders(const DiskNode::Ptr& folder) {
    QList<DiskNode::Ptr> unlisted;
    if (!folder) return unlisted;
    for (const auto& child : folder->children)
        if (isUnlisted(*child)) unlisted << child;
    return unlisted;
}

}  // namespace DiskTreeEdits
