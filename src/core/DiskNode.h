// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A node of the disk-lens tree as shown: a shared, mutable object that owns its children and
// points weakly at its parent, made for the entries on view from the compact tree of every entry
// (`DiskTree`) that holds the sizes. Nodes are compared by identity.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/DiskFileType.h"
#include "core/DiskTree.h"
#include "platform/files/WalkedPlace.h"

class DiskNode : public std::enable_shared_from_this<DiskNode> {
public:
    using Ptr = std::shared_ptr<DiskNode>;

    static Ptr create(const QString& url, bool isDirectory, qint64 size, int depth,
                      std::optional<QDateTime> dateModified = std::nullopt);
    // The node of an entry `name` as a folder listing gives it (one component: not empty, no '/',
    // never "." or "..") inside the folder at the standard location `folderUrl`. Joined, they are a
    // standard location already, so a tree of many thousand entries is made without checking or
    // splitting every path again. The date is in milliseconds since the epoch, as a listing gives it.
    static Ptr createListed(const QString& folderUrl, const QString& name, bool isDirectory, qint64 size, int depth,
                            std::optional<qint64> modifiedMsecs = std::nullopt);

    struct ListedTag {};
    DiskNode(const QString& url, bool isDirectory, qint64 size, int depth, std::optional<QDateTime> dateModified);
    DiskNode(ListedTag, QString url, QString name, bool isDirectory, qint64 size, int depth,
             std::optional<qint64> modifiedMsecs);
    DiskNode(const DiskNode&) = delete;
    DiskNode& operator=(const DiskNode&) = delete;

    const QString id;    // path of the standardised location
    const QString name;  // last component, or the whole path when that is empty
    const QString url;   // the standardised location
    const bool isDirectory;
    qint64 size = 0;
    std::vector<Ptr> children;
    std::weak_ptr<DiskNode> parent;
    double startAngle = 0;
    double endAngle = 0;
    int depth = 0;
    int colorIndex = 0;
    // The root of another volume met inside the walked folder: shown as its own volume, never
    // entered by the walk and never counted in its parent's size.
    bool isMountPoint = false;
    // Something below could not be read (or the walk had to stop): the size is a lower bound.
    bool isPartial = false;
    // Bytes a folder holds beyond its listed entries: its own blocks, what a deletion inside it did
    // not free (other names of a hard-linked file), or freed beyond what was listed, and the bytes
    // of the entries left without a node (see kMostEntriesMade). Part of its size.
    qint64 unlistedBytes = 0;
    // Entries of a folder made from the tree that were left without a node: a folder makes nodes
    // for its largest entries only, and counts the rest here (their bytes in `unlistedBytes`).
    qint64 unlistedEntries = 0;
    qint64 unlistedEntryBytes = 0;  // the bytes of those entries (part of unlistedBytes)
    qint64 unlistedFolders = 0;     // how many of those entries are folders
    // The most entries of one folder made into nodes: the largest, ties by name. A folder of half
    // a million entries costs the rows it shows; the tree keeps every entry and every figure.
    static constexpr size_t kMostEntriesMade = 1000;
    // The tree of every entry this node shows one of, and its entry there; none for a node made
    // from a path alone.
    std::shared_ptr<DiskTree> tree;
    DiskTree::Index index = DiskTree::kNone;
    // The children were made from the tree (an empty folder's none included).
    bool listed = false;

    // The node of the tree's entry `index`, `depth` levels below the shown root, with its facts.
    static Ptr fromTree(const std::shared_ptr<DiskTree>& tree, DiskTree::Index index, int depth);
    // Makes the node's children from its tree, `levels` deep (1: its own entries; the largest
    // kMostEntriesMade of them, the rest counted), reusing nodes already made; sizes are the
    // tree's. Reads nothing from the disk.
    void listFromTree(int levels);
    // The node of the entry `name` directly in this listed folder: one of its children, or, for an
    // entry left without a node, one made now and kept among the children (the rest's count and
    // bytes fall by it). None when the tree holds no such entry.
    Ptr childNamed(const QByteArray& name);
    // Nodes for the entries left without one whose name contains `text` (any letter case), at
    // most `most`, largest first; they are not kept among the children. None when all have nodes.
    std::vector<Ptr> unlistedEntriesNamed(const QString& text, size_t most) const;
    // Takes the tree's figures again after it changed: sizes, entries gone or added, in every
    // node made so far below this one. Children are sorted by size.
    void syncWithTree();
    // The path's exact bytes (a name that is not UTF-8 keeps its bytes here).
    QByteArray nativePath() const;
    // The device and inode the walk recorded for this entry (0 for a node made from a path
    // alone): what a later read of or act on the entry checks it still meets.
    quint64 walkedDevice() const { return tree && index < tree->entrySlots() ? tree->device(index) : 0; }
    quint64 walkedInode() const { return tree && index < tree->entrySlots() ? tree->inode(index) : 0; }
    // Where the walk found the entry, for reaching it again; none for the walked root itself and
    // for a node made from a path alone.
    std::optional<platform::WalkedPlace> walkedPlace() const;
    // A file's length in bytes as it is now (its size shown is the blocks it takes, which a file
    // with holes or blocks reserved ahead does not match), reached as the walk saw it; none for a
    // folder or an entry that cannot be reached as that entry any more. Read when asked.
    std::optional<qint64> logicalSizeNow() const;
    // Where a symbolic link leads, as an absolute, lexically normalised exact text (PathText::exactText),
    // reached as the walk saw it; none for anything that is not a link. Read when asked.
    std::optional<QString> linkTargetNow() const;
    // The name as it may be drawn: bytes that are not UTF-8 and control characters made visible.
    QString displayName() const;
    // The name's last extension in capitals ("PDF"), drawn as the name is (a line break or an
    // override in it shown, not obeyed); empty when the name has none.
    QString displayExtension() const;
    // The number of entries directly in a folder, whether or not they were made into nodes.
    qint64 entryCount() const;
    // How many of those entries are folders (a bundle is one item, not a folder).
    qint64 folderEntryCount() const;

    // The modification date in the local zone, made when asked: a tree holds many thousand
    // entries and shows a few dozen at a time. None when it could not be read.
    std::optional<QDateTime> dateModified() const;
    // The same instant in milliseconds since the epoch (what ordering by age compares).
    std::optional<qint64> modifiedMsecs() const;
    void setModifiedMsecs(std::optional<qint64> msecs);

    QString formattedSize() const;
    // Share of the parent's size (1.0 without a parent or when the parent's size is not positive).
    double percentageOfParent() const;
    DiskFileType fileType() const;
    // Stable sort of the whole subtree by size, largest first.
    void sortChildrenBySize();
    // The same for this node's own entries only.
    void sortOwnChildrenBySize();
    // Folder sizes in the subtree become the sum of their listed children and their unlisted
    // bytes (never below 0); returns this node's size.
    qint64 recalculateTotalSize();
    // The same for this node alone, from its entries' sizes as they stand (their subtrees already
    // totalled).
    qint64 recalculateOwnTotal();
    // From the top-most reachable ancestor down to this node.
    std::vector<Ptr> breadcrumbs();

private:
    // Makes the children the tree's entries of this folder, reusing the nodes made before.
    void relist();
    enum class DateState : quint8 { none, known, unread };
    mutable qint64 m_modifiedMsecs = 0;
    mutable DateState m_dateState = DateState::none;
};
