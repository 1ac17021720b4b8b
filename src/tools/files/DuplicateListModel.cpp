// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateListModel.h"

namespace {
// True when both lists hold the same group ids in the same order, each with the same file ids in
// the same order, so the flat row table would come out identical; ticks and other file fields are
// not compared.
bool sameShape(const QList<DuplicateGroup>& a, const QList<DuplicateGroup>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].files.size() != b[i].files.size()) return false;
        for (qsizetype j = 0; j < a[i].files.size(); ++j)
            if (a[i].files[j].id != b[i].files[j].id) return false;
    }
    return true;
}
}  // namespace

void DuplicateListModel::setGroups(const QList<DuplicateGroup>& groups) {
    // Same shape: every row still maps to the same group and file indexes, so the data is swapped
    // in place and all rows are repainted, keeping the view's scroll position instead of resetting
    // it.
    if (sameShape(groups, m_groups)) {
        m_groups = groups;
        // Guarded because with no rows index(0) is invalid and there is no range to repaint.
        if (!m_rows.isEmpty()) emit dataChanged(index(0), index(int(m_rows.size()) - 1));
        return;
    }
    // Shape differs: the flat table is rebuilt inside a reset so views drop their old indexes; two
    // groups of 2 and 3 copies give 7 rows: head, 2 files, head, 3 files.
    beginResetModel();
    m_groups = groups;
    m_rows.clear();
    for (int g = 0; g < m_groups.size(); ++g) {
        m_rows << Row{g, -1};
        for (int f = 0; f < m_groups[g].files.size(); ++f) m_rows << Row{g, f};
    }
    endResetModel();
}

// A flat list: only the invisible root has children.
int DuplicateListModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant DuplicateListModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= m_rows.size() || role != Qt::DisplayRole) return {};
    const ScannedItem* file = fileAt(index.row());
    // File rows show their path, head rows the group's id; any role other than display gives an
    // empty variant.
    return file ? file->path : groupAt(index.row()).id;
}

const ScannedItem* DuplicateListModel::fileAt(int row) const {
    // Out-of-range rows and head rows (file -1) give nullptr, which the callers use to tell the
    // two kinds of row apart.
    if (row < 0 || row >= m_rows.size() || m_rows[row].file < 0) return nullptr;
    return &m_groups[m_rows[row].group].files[m_rows[row].file];
}

bool DuplicateListModel::isLastFileOfGroup(int row) const {
    const ScannedItem* file = fileAt(row);
    // Compares against the id of the group's last copy; a head row makes fileAt return nullptr
    // first, so last() is never reached for a group with no files.
    return file && file->id == m_groups[m_rows[row].group].files.last().id;
}
