// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The texts and visibility rules of the duplicate finder and large files screens, kept apart from
// the widgets so they can be checked without them.

#include <QDateTime>
#include <QString>
#include <optional>

#include "core/DeletionMode.h"
#include "core/ScannedItem.h"
#include "tools/files/DuplicateFinderService.h"

namespace FilesScreenRules {

// A found file's name and path as drawn on both screens: bytes that are not UTF-8 and characters
// that would act on the layout (a line break, a right-to-left override) shown escaped, so the
// file the user ticks is the file they see.
QString shownName(const ScannedItem& item);
QString shownPath(const ScannedItem& item);

// Duplicate finder.
enum class DuplicateContent { loading, results, empty };
DuplicateContent duplicateContent(bool isLoading, bool hasFilteredGroups);
QString duplicateSubtitle(const std::optional<QDateTime>& lastScanned);
QString duplicateLoadingText(const QString& targetName);
// "Hashed 120 of 800 files · 1.2 GB of 4 GB", or what the walk has seen so far.
QString duplicateProgressText(const DuplicateScanProgress& progress);
// The empty screen's title; a system folder is not searched, and the title says so. A search that
// kept something out is "listed", not "found".
QString duplicateEmptyTitle(const QString& targetName, bool systemFolder = false, bool keptOut = false);
// What the ignore list kept out of a search: "3 duplicate files on your ignore list are not
// listed: the ignore list keeps them."; empty when it kept nothing.
QString duplicateIgnoredNote(int ignoredCopies);
// "2 sets of identical files are not listed: 1 holds a password, key or other secret, which is
// never offered for removal; 1 is kept by the safety rules (a program's settings or data)."; empty
// for none.
QString duplicateLeftOutSetsNote(int secretSets, int keptSets);
// Everything a search kept out, in sentences: the ignore list's copies, the sets left out whole
// (secretSets, keptSets), then the guard's sentence on links it could not all read (`linksUnread`,
// possibly empty); empty when nothing was.
QString duplicateKeptOutNote(int ignoredCopies, const QString& linksUnread, int secretSets = 0, int keptSets = 0);
// The empty screen's line under it: tidy only when the search left nothing out; else the note of
// what it kept out.
QString duplicateEmptyMessage(const QString& keptOutNote);
QString duplicateSelectionSummary(qint64 reclaimableBytes, int selectedFiles);
QString duplicateDeletionNote(DeletionMode mode);
QString duplicateCleanTitle(DeletionMode mode);
QString duplicateBusyLabel(DeletionMode mode);
// The group's line, in the measure the selection line and the clean report use, space on disk:
// "3 copies • 236 KB each on disk", or "… 480 KB on disk in all" where the copies take different
// space (a sparse copy, another file system).
QString duplicateGroupSummary(const DuplicateGroup& group);
QString duplicateGroupTitle(const QString& firstFileName, bool hasFiles);
bool isOriginalNote(const QString& note);
QString modifiedLine(const std::optional<QDateTime>& modified);
// Why a row's clean keeps it, from its listing on ("Left in place: it is a file marked immutable")
// or once a clean refused it; empty for a row it would take.
QString keptNote(const ScannedItem& item);
// A copy's line below its path: why its clean keeps it (where its badge does not say it already),
// when it was modified, and why its removal frees less than its size when it does; empty when
// none is known.
QString duplicateDetailLine(const ScannedItem& file);
// The note beside a large file's name: why its clean keeps it, else what the file is when it is
// the user's own store ("A database") and why its removal frees less than its size; empty when
// none of these.
QString largeFileNote(const ScannedItem& item);
// A removal bar shows while a file is ticked, also one whose removal frees nothing.
bool showsBottomBar(int selectedFiles);

// The question before a permanent deletion of the user's own files.
QString permanentDeletionTitle();
QString permanentDeletionButton();
// What a permanent clean of `files` (`bytes`) does, naming the largest of `named` with what each is.
QString permanentDeletionMessage(int files, qint64 bytes, const QList<ScannedItem>& named = {});

// Large files.
enum class LargeFilesContent { loading, empty, noMatch, list };
LargeFilesContent largeFilesContent(bool isLoading, bool hasItems, bool hasFilteredItems);
// The empty page's title: an invitation before the first search, the plain answer after one.
// The empty page's title; after a search that left files out (`someNotListed`: in protected places,
// software's own folders or the Trash), it says none is listed rather than none is left.
QString largeFilesEmptyTitle(bool hasSearched, bool someNotListed = false);
QString largeFilesSubtitle(const std::optional<QDateTime>& lastScanned);
QString largeFilesCount(int ticked, int shown, qint64 selectedBytes);
QString selectAllTitle(bool allTicked);
QString selectAllIcon(bool allTicked, qint64 selectedBytes);
QString largeFilesDeletionNote(DeletionMode mode);
QString largeFilesCleanTitle(DeletionMode mode);
QString largeFilesDate(const std::optional<QDateTime>& modified);

}  // namespace FilesScreenRules
