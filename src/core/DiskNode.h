#pragma once
// A node of the disk-lens tree: a shared, mutable object that owns its children and points weakly
// at its parent. Nodes are compared by identity.

#include <QDateTime>
#include <QList>
#include <QString>
#include <memory>
#include <optional>
#include <vector>

#include "core/DiskFileType.h"

namespace platform::files {
class WalkedTree;
struct WalkedFolder;
}  // namespace platform::files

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
    // Bytes a folder holds beyond its listed entries: what a deletion inside it did not free (the
    // other names of a hard-linked file), or freed beyond what was listed. Part of its size.
    qint64 unlistedBytes = 0;
    // The walk that measured this folder and its record there: opening the folder later lists it
    // with the sizes that walk gave, so its size stays what it was.
    std::shared_ptr<const platform::files::WalkedTree> walk;
    const platform::files::WalkedFolder* walkedFolder = nullptr;

    // The modification date in the local zone, made when asked: a tree holds many thousand
    // entries and shows a few dozen at a time. None when it could not be read.
    std::optional<QDateTime> dateModified() const;
    // The same instant in milliseconds since the epoch (what ordering by age compares).
    std::optional<qint64> modifiedMsecs() const;
    void setModifiedMsecs(std::optional<qint64> msecs);
    // The walk left this folder's date unread (nothing near the root shows it at first): it is
    // read from the folder its walk record names when first asked, on the thread that owns the
    // tree. Needs `walkedFolder`.
    void setDateReadWhenAsked();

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
    enum class DateState : quint8 { none, known, unread };
    mutable qint64 m_modifiedMsecs = 0;
    mutable DateState m_dateState = DateState::none;
};
