// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every rule that decides a text, a symbol or which face of the disk lens shows, as plain
// functions the screens call and the tests reach without widgets.

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/DiskFileType.h"
#include "core/DiskNode.h"
#include "toolkit/IrreversibleGate.h"
#include "toolkit/IrreversibleQuestions.h"
#include "tools/disklens/DiskLensModes.h"
#include "tools/disklens/InspectorRules.h"

namespace DiskLensScreenRules {

// --- Screen and content faces ---------------------------------------------------------------
enum class ScreenFace { empty, loading, explorer };
ScreenFace screenFace(bool isAnalyzing, bool hasRoot, bool hasCurrent);

enum class ContentFace { mediaDiscovery, grid, list, noMatch };
ContentFace contentFace(bool isFilteringMedia, bool hasShownEntries, DiskViewMode mode);

// --- Header and control row -----------------------------------------------------------------
QString selectAllTitle(bool allStaged);
// The loading face's line: the file system being walked by its kernel name ("ext4"), or a plain
// line when it is not known.
QString analyzingText(const QString& fileSystemType);  // "Deselect All" / "Select All"
QString selectAllIcon(bool allStaged);
QString filterMenuTitle(DiskFileType filter);  // "Filter: All" / "Filter: PDFs"
QString gridTitle(DiskFileType filter);        // "All Items" / "PDFs"
// What a folder with more entries than are made into rows says of the rest: how many and their
// bytes; empty when every entry is shown.
QString unlistedEntriesNote(const DiskNode& folder);
// The note beside the grid's count: a search stopped at its cap says how many matches it shows
// ("Showing the first 2,000 matches"); the whole folder (no search, no kind) says what its rows
// leave out (unlistedEntriesNote); a whole answer to a search or a kind says nothing.
QString gridNote(const DiskNode* folder, DiskFileType filter, const QString& query, qsizetype shown, bool cut);

// --- Media-discovery and no-match states ----------------------------------------------------
QString mediaDiscoveryTitle(DiskFileType filter);                        // "Scanning for Images..."
QString mediaDiscoveryMessage(const QString& folderName);                // "Discovering matching files in 'x'"
QString noMatchTitle(DiskFileType filter);                               // "No Items Found"
QString noMatchMessage(DiskFileType filter, const QString& query, const QString& folderName);
bool showsShowAllButton(DiskFileType filter, const QString& query);

// --- Staging drawer -------------------------------------------------------------------------
QString drawerCountText(int count);                         // "3 items staged for cleanup"
QString drawerSummary(qint64 totalBytes, bool permanent);   // "Total: 1.2 GB • Move to Trash"
QString drawerButtonTitle(qint64 totalBytes, bool permanent);
QString drawerIcon(bool permanent);
// The question before the drawer deletes what is staged for good, naming the largest of `named`
// (each with what it holds).
IrreversibleGate::Question stagePermanentQuestion(int count, qint64 totalBytes,
                                                  const QList<IrreversibleQuestions::QuestionEntry>& named = {});

// --- Folder card ----------------------------------------------------------------------------
// A size as shown: "at least 1.2 GB" when some folders below could not be read or the walk
// stopped, so the figure is a lower bound; the plain size otherwise.
QString sizeText(const DiskNode& node);
// Under a file's size (the blocks it takes), its length where the two read differently: "File
// size 2.15 GB (its holes take no space)" for a file with holes, "File size 1 MB" for one with
// blocks reserved ahead; empty where they read the same or the length is unknown.
QString logicalSizeText(qint64 allocated, std::optional<qint64> logical);
// The tooltip that says why a size is a lower bound; empty for a complete figure.
QString partialSizeTooltip(const DiskNode& node);
QString cardChip(const DiskNode& node);          // "FOLDER" or the extension label
QString extensionLabel(const DiskNode& node);    // "IMAGE • PNG"
QString formatNumber(qint64 value);              // grouped by the locale
QString cardDate(const QDateTime& date, const QDateTime& now = QDateTime::currentDateTime());
QString cardMeta(const DiskNode& node, const QDateTime& now = QDateTime::currentDateTime());
// Everything a card shows of its item beyond its name: the chip, the icon, the line under the
// name and the size. A link is shown as the inspector shows it (its kind chip, "LINK"), with where
// it leads in place of a date and no size of its own: the few bytes a link takes are not what it
// shows, and what it leads to is not counted here. Its colours are a plain item's, never those its
// name's extension would give a file.
struct CardFace {
    DiskFileType kind;  // whose colours the card takes
    QString chip;
    QString icon;
    QString meta;
    QString size;
};
CardFace cardFace(const DiskNode& node, const InspectorRules::Seen& seen,
                  const QDateTime& now = QDateTime::currentDateTime());
QString stageToggleTooltip(bool isStaged);
QString stageMenuTitle(bool isStaged);
QString openMenuTitle(bool isDirectory);

// The grid's adaptive columns: as many as fit at 195..300 points with 14 between them.
struct GridColumns {
    int count = 1;
    int cellWidth = 195;
};
GridColumns gridColumns(int availableWidth);

// --- Top sizes list -------------------------------------------------------------------------
double share(qint64 childSize, qint64 folderSize);  // 0 when the folder is empty
QString shareText(double share);                    // "12.3%"
QString itemsText(const DiskNode& node);            // children loaded, "1" for a file
// One row of the list, in its card's words (cardFace): where the card shows no size (a folder
// something is mounted on, a link), the row shows none either, nor a share of the folder, and says
// beside the name what the card says in its place ("Mounted folder, not counted"); a size the card
// gives as a lower bound the row gives so too.
struct RowFace {
    QString items;
    QString share;
    QString size;
    QString note;        // beside the name; empty where the row shows a size
    double fraction = 0;  // the share bar's length, of the row's width
};
RowFace rowFace(const DiskNode& node, const InspectorRules::Seen& seen, qint64 folderSize,
                const QDateTime& now = QDateTime::currentDateTime());

}  // namespace DiskLensScreenRules
