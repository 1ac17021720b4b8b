// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The kind search of the disk lens: the files of one kind in a folder and everything below it,
// first from the folder's own entries, then from the search index where one answers, else from
// the tree of every entry the lens holds (a folder never measured is walked).

#include <QList>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "core/DiskFileType.h"
#include "core/DiskNode.h"

namespace DiskLensMediaSearch {

// cut shown by: gridNote (the grid header says the first 2,000 are shown)
constexpr int kResultCap = 2000;  // files found on disk returned at most

// What one search found, and whether more matching files were left out at the cap.
struct MatchingFiles {
    QList<DiskNode::Ptr> files;
    bool cut = false;  // at least one more file of the kind exists below the folder
};

// Folders the walk never enters.
const QStringList& skippedFolderNames();

// Asks the search index for the paths of one kind under a folder (the program's standard output,
// or none when it cannot start). The application runs /usr/bin/mdfind -onlyin <folder> <query>.
using IndexQuery = std::function<std::optional<QByteArray>(const QString& folder, const QString& query)>;
IndexQuery systemIndexQuery();

// The matching entries, at most kResultCap: the given entries of the kind first (shared nodes),
// then new nodes (no parent, depth 1, allocated sizes) for entries found by the index when it
// answers, else by the ordered walk of the whole folder (hidden folders included: applications
// live there too, AppImages, .desktop launchers, Flatpak app folders). The walk has no entry
// budget: it follows no link and enters no mount, so it ends with the folder. Unsorted; `cut`
// says when a further match was left out.
MatchingFiles collectMatchingFiles(const QString& folder, const std::vector<DiskNode::Ptr>& inMemory,
                                          DiskFileType kind, const IndexQuery& index);

// The search index's paths of one kind under a folder; none when no index answers. Worker thread.
std::optional<QStringList> indexedPaths(const QString& folder, DiskFileType kind, const IndexQuery& index);

// The same search as collectMatchingFiles over the tree of every entry that `folder` is a node
// of: the folder's own nodes of the kind first, then the tree's entries (or the index's paths it
// holds, when the index answered) as nodes of that tree with no parent. Reads nothing from the
// disk; on the thread that owns the tree.
MatchingFiles matchingInTree(const DiskNode::Ptr& folder, DiskFileType kind, const std::optional<QStringList>& indexed);

}  // namespace DiskLensMediaSearch
