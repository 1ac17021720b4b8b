// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskNodeListModel.h"

DiskNodeListModel::DiskNodeListModel(QObject* parent) : QAbstractListModel(parent) {}

namespace {
// True only when both lists have the same length and the same entry id at every position. The
// objects behind the ids may differ, so a re-totalled list with the same entries counts as the
// same.
bool sameIds(const QList<DiskNode::Ptr>& a, const QList<DiskNode::Ptr>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (a[i]->id != b[i]->id) return false;
    return true;
}

// Whether `shorter` is `longer` with some entries left out, order kept.
bool isSubsequence(const QList<DiskNode::Ptr>& shorter, const QList<DiskNode::Ptr>& longer) {
    // Walks `longer` once and advances through `shorter` on each id match, so order must be kept.
    // For example, [b,d] against [a,b,c,d] reaches j = 2 and is true, while [d,b] stops at j = 1
    // and is false.
    qsizetype j = 0;
    for (qsizetype i = 0; i < longer.size() && j < shorter.size(); ++i)
        if (longer[i]->id == shorter[j]->id) ++j;
    return j == shorter.size();
}
}  // namespace

// Picks the least disruptive change. Matching ids only repaint. A strictly shorter list that keeps
// the order removes just the missing rows. Anything else resets the model, which loses the view's
// scroll and selection.
void DiskNodeListModel::setNodes(const QList<DiskNode::Ptr>& nodes) {
    // Cached link readings belong to the old listing, so every path starts with an empty cache.
    m_seen.clear();
    if (sameIds(m_nodes, nodes)) {
        m_nodes = nodes;
        refreshAll();
        return;
    }
    if (nodes.size() < m_nodes.size() && isSubsequence(nodes, m_nodes)) {
        // Walks both lists from the end, so removing row i never shifts a row not yet visited. For
        // old [a,b,c,d] and new [b,d], d matches, c goes, b matches and a goes, leaving rows
        // [b,d].
        qsizetype j = nodes.size() - 1;
        for (qsizetype i = m_nodes.size() - 1; i >= 0; --i) {
            if (j >= 0 && m_nodes[i]->id == nodes[j]->id) {
                --j;
                continue;
            }
            beginRemoveRows({}, int(i), int(i));
            m_nodes.removeAt(i);
            endRemoveRows();
        }
        // Takes the new pointers so kept rows hold the fresh nodes, and refreshAll repaints them.
        m_nodes = nodes;
        refreshAll();
        return;
    }
    beginResetModel();
    m_nodes = nodes;
    endResetModel();
}

// Gives nullptr for an invalid index or a row past the end, so callers test for null rather than
// checking the index.
DiskNode::Ptr DiskNodeListModel::nodeAt(const QModelIndex& index) const {
    if (!index.isValid() || index.row() < 0 || index.row() >= m_nodes.size()) return nullptr;
    return m_nodes[index.row()];
}

// A linear scan that returns the first row with a matching id.
int DiskNodeListModel::rowOf(const QString& id) const {
    for (qsizetype i = 0; i < m_nodes.size(); ++i)
        if (m_nodes[i]->id == id) return int(i);
    return -1;
}

void DiskNodeListModel::refreshAll() {
    m_seen.clear();
    // An empty list emits nothing, since index(-1) would be invalid.
    if (!m_nodes.isEmpty()) emit dataChanged(index(0), index(int(m_nodes.size()) - 1));
}

// Computed lazily on the first ask for an entry and cached by id until setNodes or refreshAll
// clears the cache. Without a home getter, an empty home is passed.
InspectorRules::Seen DiskNodeListModel::seenAt(const QModelIndex& index) const {
    const auto node = nodeAt(index);
    if (!node) return {};
    const auto it = m_seen.constFind(node->id);
    if (it != m_seen.constEnd()) return *it;
    return *m_seen.insert(node->id, InspectorRules::seen(*node, m_home ? m_home() : QString()));
}

// A flat list: any valid parent has no rows.
int DiskNodeListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_nodes.size()); }

// Answers the display name, the id and the url as tooltip; every other role gets an empty
// QVariant.
QVariant DiskNodeListModel::data(const QModelIndex& index, int role) const {
    const auto node = nodeAt(index);
    if (!node) return {};
    switch (role) {
        case Qt::DisplayRole: return node->displayName();
        case IdRole: return node->id;
        case Qt::ToolTipRole: return node->url;
        default: return {};
    }
}
