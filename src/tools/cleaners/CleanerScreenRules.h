// SPDX-License-Identifier: GPL-3.0-or-later
// The texts and visibility rules of the three cleaner screens, kept apart from the widgets so they
// can be checked without them.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace CleanerScreenRules {

enum class Content { loading, list, empty };

// What a cleaner's empty list says.
struct EmptyTexts {
    QString title;
    QString message;
};
enum class Cleaner { developer, aiHub, browser };
// What a cleaner's list stands on when it shows no row: the same figures its header reads.
struct EmptyList {
    bool leftOut = false;       // folders left out are named above the list (see leavesOut)
    qint64 offeredBytes = 0;    // what the whole list offers, whatever the tab: the header's badge
    bool keptRows = false;      // rows listed as kept, under any tab
    bool filtered = false;      // a tab or a family other than "all" is chosen
    QString searchQuery{};
    bool macOnlyTab = false;    // the developer cleaner's Xcode tab
};
// Every cleaner's empty state, by one rule from the header's own figures: a list emptied by its tab
// or family while the header offers bytes says where they are; else, while anything is kept
// (folders named above, rows under another tab), the list is never called clean ("Nothing Else to
// Clean"). A browser list emptied by its search says so; the Xcode tab says its tools exist only
// on macOS.
EmptyTexts emptyTexts(Cleaner cleaner, const EmptyList& list);
// Whether the scan left folders out that the note above the list names.
bool leavesOut(const QStringList& keptWhole, const QStringList& refused);
// Every cleaner's header badge: the bytes its clean is offered, none while nothing is (rows kept
// for a reason count for nothing and never make a "Zero KB" badge).
std::optional<QString> sizeBadge(qint64 offeredBytes);

// Developer cleaner: loading while a scan or clean-all runs, else the groups of the tab, else empty.
Content developerContent(bool isLoading, bool isPerformingAction, bool hasDisplayedGroups);
QString developerLoadingText(bool isPerformingAction, const QString& actionMessage);
QString developerSubtitle(const std::optional<QDateTime>& lastScanned);
QString developerCleanAllTitle(const QString& formattedTotal);
// The tooltip of a tab chip; the Xcode tab's says where its tools exist.
QString developerTabToolTip(bool isMacOnlyTab);

// The select-all control of the screens with ticked rows (AI hub, browser cleaner): its title names
// the key that does what its click does, its box shows none, some or all ticked.
QString selectAllText(bool isAllSelected);
QString selectAllIcon(bool isAllSelected, int selectedCount);

// AI hub: loading while a scan runs, else the list when anything was found, else the prompt.
Content aiContent(bool isLoading, bool hasItems);
QString aiSubtitle(const std::optional<QDateTime>& lastScanned);
QString aiSelectionSummary(int selectedCount);

// Browser cleaner.
Content browserContent(bool isLoading, bool hasFilteredItems);
// The first `count` browsers with a place on this system, a variant once with its browser.
QStringList browsersNamed(int count);
// The hub card's promise: "Caches of Firefox, Chrome, ... & more" (`names` browsers).
QString browserPromise(int names);
QString browserSubtitle(const std::optional<QDateTime>& lastScanned);
QString browserSelectionSummary(const QString& formattedSize, int selectedCount);
QString browserCleanButtonTitle(bool isCleaning, const QString& formattedSize);

}  // namespace CleanerScreenRules
