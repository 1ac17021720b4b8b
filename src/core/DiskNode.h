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

class DiskNode : public std::enable_shared_from_this<DiskNode> {
public:
    using Ptr = std::shared_ptr<DiskNode>;

    static Ptr create(const QString& url, bool isDirectory, qint64 size, int depth,
                      std::optional<QDateTime> dateModified = std::nullopt);

    DiskNode(const QString& url, bool isDirectory, qint64 size, int depth, std::optional<QDateTime> dateModified);
    DiskNode(const DiskNode&) = delete;
    DiskNode& operator=(const DiskNode&) = delete;

    const QString id;    // path of the standardised location
    const QString name;  // last component, or the whole path when that is empty
    const QString url;   // the standardised location
    const bool isDirectory;
    qint64 size = 0;
    std::vector<Ptr> children;
    std::weak_ptr<DiskNode> parent;
    std::optional<QDateTime> dateModified;
    double startAngle = 0;
    double endAngle = 0;
    int depth = 0;
    int colorIndex = 0;

    QString formattedSize() const;
    // Share of the parent's size (1.0 without a parent or when the parent's size is not positive).
    double percentageOfParent() const;
    DiskFileType fileType() const;
    // Stable sort of the whole subtree by size, largest first.
    void sortChildrenBySize();
    // Folder sizes in the subtree become the sum of their listed children; returns this node's size.
    qint64 recalculateTotalSize();
    // From the top-most reachable ancestor down to this node.
    std::vector<Ptr> breadcrumbs();
};
