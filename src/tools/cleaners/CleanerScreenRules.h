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

// Developer cleaner: loading while a scan or clean-all runs, else the groups of the tab, else empty.
Content developerContent(bool isLoading, bool isPerformingAction, bool hasDisplayedGroups);
QString developerLoadingText(bool isPerformingAction, const QString& actionMessage);
QString developerSubtitle(const std::optional<QDateTime>& lastScanned);
QString developerCleanAllTitle(const QString& formattedTotal);
// What an empty tab says: the Xcode tab says that Xcode exists only on macOS.
struct EmptyTexts {
    QString title;
    QString message;
};
// With folders left out and named above the list (`leftOut`: kept whole or refused), the tab is not
// called clean: it says that what is left is kept (keptEmptyTexts).
EmptyTexts developerEmptyTexts(bool isMacOnlyTab, bool leftOut = false);
// What every cleaner's empty list says while folders it left out are named above it: that what is
// left is kept, never that all is clean.
EmptyTexts keptEmptyTexts();
// The tooltip of a tab chip; the Xcode tab's says where its tools exist.
QString developerTabToolTip(bool isMacOnlyTab);

// The select-all control of the screens with ticked rows (AI hub, browser cleaner): its title names
// the key that does what its click does, its box shows none, some or all ticked.
QString selectAllText(bool isAllSelected);
QString selectAllIcon(bool isAllSelected, int selectedCount);

// AI hub: loading while a scan runs, else the list when anything was found, else the prompt.
Content aiContent(bool isLoading, bool hasItems);
QString aiSubtitle(const std::optional<QDateTime>& lastScanned);
// The prompt of an empty hub; with folders left out and named above it (`leftOut`), keptEmptyTexts.
EmptyTexts aiEmptyTexts(bool leftOut);
QString aiSelectionSummary(int selectedCount);

// Browser cleaner.
Content browserContent(bool isLoading, bool hasFilteredItems);
// The first `count` browsers with a place on this system, a variant once with its browser.
QStringList browsersNamed(int count);
// The hub card's promise: "Caches of Firefox, Chrome, ... & more" (`names` browsers).
QString browserPromise(int names);
QString browserSubtitle(const std::optional<QDateTime>& lastScanned);
QString browserEmptyMessage(const QString& searchQuery);
QString browserSelectionSummary(const QString& formattedSize, int selectedCount);
QString browserCleanButtonTitle(bool isCleaning, const QString& formattedSize);

}  // namespace CleanerScreenRules
