// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Changes and questions about the loaded disk tree that the deletions need: which places are never
// offered for deletion, which staged items hold others, where a path's node sits in a tree, and
// taking deleted nodes out of the tree with their ancestors re-totalled.

#include <QList>
#include <QString>
#include <QStringList>

#include "core/DiskNode.h"

namespace DiskTreeEdits {

// True when `path` is `ancestor` or lies below it ("/a/b" in "/a"; "/ab" is not).
bool isSameOrInside(const QString& path, const QString& ancestor);

// "/", the home folder, every analysed root, and every folder that holds one of them: the places
// the disk lens never stages or deletes, whatever the guard says.
bool isStructuralPath(const QString& path, const QString& home, const QStringList& scanRoots);

// The nodes that lie inside no other node of the list (by path), in list order, each path once.
QList<DiskNode::Ptr> outermost(const QList<DiskNode::Ptr>& nodes);

// What removing the nodes frees: the sum of the sizes of the outermost nodes (a folder and
// something inside it count once), less the files among them that keep a name the nodes do not
// hold (read now: a hard link elsewhere keeps the data, whichever of its names the tree counted
// it at).
qint64 freedSize(const QList<DiskNode::Ptr>& nodes);
qint64 freedSize(const DiskNode& node);

// The top-most node above `node` (itself when it has no parent).
DiskNode::Ptr topOf(const DiskNode::Ptr& node);

// The node of `path` in the tree under `root` (by descending through the folders that hold it,
// their nodes made from the tree of every entry where they were not yet); none when the tree
// does not hold it.
DiskNode::Ptr find(const DiskNode::Ptr& root, const QString& path);

// Gives each ancestor, from `folder` up, its total: from the tree of every entry where the nodes
// have one, else the sum of its children's sizes and its unlisted bytes.
void retotalUpwards(const DiskNode::Ptr& folder);

// Takes the node out of its tree and its parent's children and re-totals every ancestor. Returns
// the former parent (none for a root or a node that is not in a tree).
DiskNode::Ptr detach(const DiskNode::Ptr& node);

// Takes the entry at `path` (exact bytes) out of the tree of every entry under `root`, every
// folder above it lowered at once, whether or not nodes were made for it. False when the tree does
// not hold it (or it is the root). The nodes take the change at `syncWithTree`.
bool removeFromTree(const DiskNode::Ptr& root, const QByteArray& path);
// Puts `fresh`, a new walk of the folder at `path` inside `root`'s tree, in place of what the tree
// held there (made when it held nothing). False when `path` is not inside it.
bool graftInto(const DiskNode::Ptr& root, const QByteArray& path, const DiskTree& fresh);

// Gives the nodes of `tree` the sizes of the same paths in `fresh`, a new walk of the same folder,
// keeping every node (what is on view, selected or staged stays itself); a folder's bytes that no
// listed child holds become its unlisted bytes. Nodes `fresh` does not reach keep their sizes.
void takeSizes(const DiskNode::Ptr& tree, const DiskNode::Ptr& fresh);

// Puts a freshly built tree of the same folder in place of `folder`'s entries: its children move
// under `folder` (depths shifted to `folder`'s), `folder` takes its size and walk, and every
// ancestor is re-totalled.
void graft(const DiskNode::Ptr& folder, const DiskNode::Ptr& fresh);

// Whether a folder node's entries are still to be made: the node has none yet, the walk found
// something inside, and it may be entered (not another volume, not /proc, /sys or /dev).
bool isUnlisted(const DiskNode& node);

// The sub-folders of `folder` whose entries are still to be read. A folder on view shows each
// entry's own count and largest items, so these are read before it is shown.
QList<DiskNode::Ptr> unlistedSubfolders(const DiskNode::Ptr& folder);

}  // namespace DiskTreeEdits
