// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the centre stage shows of a folder: its entries narrowed by a name search and put in the
// chosen order, and the cache key of a kind search.

#include <QList>
#include <QString>

#include "core/DiskFileType.h"
#include "core/DiskNode.h"
#include "tools/disklens/DiskLensModes.h"

namespace DiskLensFiltering {

// The entries whose name contains the query (trimmed of spaces and tabs, any letter case), in a
// stable order by the sort mode: largest first; folders first then by name; newest first with
// undated entries last.
QList<DiskNode::Ptr> applySearchAndSort(QList<DiskNode::Ptr> items, const QString& query, DiskSortMode mode);

// The entries of a folder of one kind (`all` keeps every entry, `folder` the directories).
QList<DiskNode::Ptr> entriesOfKind(const std::vector<DiskNode::Ptr>& children, DiskFileType kind);

// Whether the kind is a file kind (neither `all` nor `folder`): its list comes from a search.
bool isFileKind(DiskFileType kind);

// "<folder path>_<kind raw value>".
QString mediaCacheKey(const QString& folderPath, DiskFileType kind);

}  // namespace DiskLensFiltering
