// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The entries a disk-lens grid or list shows, as a Qt item model. A new list that keeps the same
// entries only refreshes them, and one that drops entries removes just those rows, so the view
// keeps its scroll position and selection through re-totals and deletions.

#include <QAbstractListModel>
#include <QHash>
#include <QList>
#include <functional>

#include "core/DiskNode.h"
#include "tools/disklens/InspectorRules.h"

class DiskNodeListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NodeRole = Qt::UserRole + 1, IdRole };

    explicit DiskNodeListModel(QObject* parent = nullptr);

    void setNodes(const QList<DiskNode::Ptr>& nodes);
    const QList<DiskNode::Ptr>& nodes() const { return m_nodes; }
    DiskNode::Ptr nodeAt(const QModelIndex& index) const;
    // The row of the entry with this id; -1 when it is not listed.
    int rowOf(const QString& id) const;
    // Asks the views to repaint every row (marks or sizes changed).
    void refreshAll();
    // The home the rows' paths are shown under ("~/..."), asked when a row is seen.
    void setHome(std::function<QString()> home) { m_home = std::move(home); }
    // What a row shows of its entry beyond the tree (where a link leads), as the inspector reads
    // it: read once per listing, not at every paint, and again when the rows are refreshed.
    InspectorRules::Seen seenAt(const QModelIndex& index) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QList<DiskNode::Ptr> m_nodes;
    std::function<QString()> m_home;
    mutable QHash<QString, InspectorRules::Seen> m_seen;  // by entry id
};
