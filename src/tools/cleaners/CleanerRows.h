// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What each cleaner screen's list shows, row by row: plain functions from the view models' items
// to painted rows, so the texts and marks are checked without widgets.

#include <QList>
#include <QSet>
#include <functional>

#include "tools/cleaners/AIItem.h"
#include "tools/cleaners/BrowserItem.h"
#include "tools/cleaners/CleanerRowModel.h"
#include "toolkit/DeveloperCacheGroup.h"

namespace CleanerRows {

// The one mark of a row its act keeps, on every cleaner's rows: "Kept" (its note says why); empty
// for a row that is offered.
QString keptMark(bool kept);

// The title of each path's row: its last component, or as many trailing components as it takes to
// tell it from every other path ending the same way ("Code/Cache", "Cursor/Cache").
QStringList distinctTitles(const QStringList& paths);

// One card per browser cache folder: check box, browser symbol, browser name with the category
// capsule, the folder's path, its size.
QList<CleanerRow> browserRows(const QList<BrowserItem>& items);

// One card per AI folder: check box, the owner application's icon, name with the owner capsule
// and the kind, the note, the size and the reveal arrow. `appIcon` gives the owner application's
// icon (null while unknown or when there is none: the row shows a folder's or a file's icon);
// without it the rows show their kind's symbol.
QList<CleanerRow> aiRows(const QList<AIItem>& items, const std::function<QIcon(const AIItem&)>& appIcon = {});

// One card per group (chevron, symbol, title, subtitle, why it is safe, size, "Clean"), followed,
// when the group is expanded, by one line per item (name, label, size, reveal arrow). A card's size
// is what its clean takes; a card whose every row is kept shows what those rows hold, its button
// "Kept".
QList<CleanerRow> developerRows(const QList<DeveloperCacheGroup>& groups, const QSet<QString>& expanded);

}  // namespace CleanerRows
