// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/cleaners/CleanerScreenRules.h"

#include "toolkit/CatalogueSupport.h"

#include "platform/Symbols.h"
#include "tools/cleaners/AIAppsEngine.h"
#include "tools/cleaners/BrowserFamily.h"

#include <algorithm>
#include "style/Formatters.h"

namespace CleanerScreenRules {

Content developerContent(bool isLoading, bool isPerformingAction, bool hasDisplayedGroups) {
    // A clean-all running shows the loading state even while groups are listed, so its rows can't
    // be ticked during it.
    if (isLoading || isPerformingAction) return Content::loading;
    return hasDisplayedGroups ? Content::list : Content::empty;
}

QString developerLoadingText(bool isPerformingAction, const QString& actionMessage) {
    // While a clean-all runs, its own progress message replaces the scanning text.
    return isPerformingAction ? actionMessage
                              : "Scanning toolchains, package managers, and IDE caches...";
}

QString developerSubtitle(const std::optional<QDateTime>& lastScanned) {
    return "Clean up build caches, package manager downloads, and temporary IDE buffers • " +
           Formatters::formatLastUpdated(lastScanned);
}

QString developerCleanAllTitle(const QString& formattedTotal) { return "Clean All (" + formattedTotal + ")"; }

// The checks run in a fixed order, and the first that holds decides. A browser search `"x"` with a
// family chosen and 5 MB offered gets the search message, not "Nothing Offered for This Family".
EmptyTexts emptyTexts(Cleaner cleaner, const EmptyList& list) {
    if (cleaner == Cleaner::developer && list.macOnlyTab)
        return {"Xcode Exists Only on macOS",  // names Apple's own product
                "Xcode's build caches, simulators and device symbols are made on macOS only; on this computer "  // names Apple's own product
                "there is nothing of them to clean."};
    if (cleaner == Cleaner::browser && !list.searchQuery.isEmpty())
        return {"No Web Buffers Detected", "No browser items match '" + list.searchQuery + "'."};
    const QString keptAbove = QStringLiteral("the folders named above are kept, with why.");
    const QString elsewhere =
        cleaner == Cleaner::browser ? QStringLiteral("the other browser families") : QStringLiteral("the other tabs");
    // The header still offers bytes: they lie under another tab or family, and the empty list says so.
    if (list.offeredBytes >= 1 && list.filtered) {
        QString message = "The " + Formatters::formatBytes(list.offeredBytes) + " offered above lies under " + elsewhere + ".";
        if (list.leftOut) message += " Besides, " + keptAbove;
        return {cleaner == Cleaner::browser ? "Nothing Offered for This Family" : "Nothing Offered in This Tab", message};
    }
    // Folders kept and named above the list, or rows kept under another tab: what is left is kept,
    // never "clean".
    if (list.leftOut) return {"Nothing Else to Clean", "What is left is not offered: " + keptAbove};
    if (list.keptRows)
        return {"Nothing Else to Clean", "What is left is not offered: the rows kept under " + elsewhere + " say why."};
    switch (cleaner) {
    case Cleaner::developer:
        return {"Developer Environment is Clean", "No accumulated build caches or package manager cache bloat found."};
    case Cleaner::aiHub:
        return {"No AI Models or Large Cache Found",
                "ChatGPT, Claude, Grok, Meta AI, Ollama, LM Studio, Cursor, and model weight directories are clean."};
    // Browser falls out of the switch to share the closing return with any other value.
    case Cleaner::browser: break;
    }
    return {"No Web Buffers Detected", "All your installed browsers are clean and optimized."};
}

bool leavesOut(const QStringList& keptWhole, const QStringList& refused) {
    // Either list alone, kept whole or refused, is enough for the note above the list.
    return !keptWhole.isEmpty() || !refused.isEmpty();
}

std::optional<QString> sizeBadge(qint64 offeredBytes) {
    // Zero or a negative figure gives no badge at all, never a formatted zero.
    if (offeredBytes < 1) return std::nullopt;
    return Formatters::formatBytes(offeredBytes);
}

QString developerTabToolTip(bool isMacOnlyTab) {
    return isMacOnlyTab ? "Xcode and Apple's SDKs are not made for Linux: nothing of them is found here" : QString();  // names Apple's own product
}

Content aiContent(bool isLoading, bool hasItems) {
    // Unlike the developer cleaner, nothing here is held in loading while a clean runs.
    if (isLoading) return Content::loading;
    return hasItems ? Content::list : Content::empty;
}

QString aiSubtitle(const std::optional<QDateTime>& lastScanned) {
    return AIAppsEngine::headlineTools(QStringLiteral(" & local models • ")) + Formatters::formatLastUpdated(lastScanned);
}

QString aiSelectionSummary(int selectedCount) {
    return Formatters::counted(selectedCount, QStringLiteral("item"), QStringLiteral("items")) + " selected";
}

Content browserContent(bool isLoading, bool hasFilteredItems) {
    // Empty here also covers a search or family that filters every item away.
    if (isLoading) return Content::loading;
    return hasFilteredItems ? Content::list : Content::empty;
}

QStringList browsersNamed(int count) {
    // The browsers that have a place on this system, a browser's variant (Chrome Canary beside Chrome)
    // once with it.
    QStringList named;
    for (const QString& browser : BrowserFamilies::browsersWithPlaces()) {
        // A variant is skipped only when its base browser was named before it, by the order
        // `browsersWithPlaces` gives. "Chrome Canary" after "Chrome" is left out, but before it,
        // it would be named.
        const bool variant = std::any_of(named.begin(), named.end(),
                                         [&](const QString& n) { return browser.startsWith(n + QLatin1Char(' ')); });
        // The loop keeps going once `count` names are taken but adds none after that. A `count` of
        // zero or less gives an empty list.
        if (!variant && named.size() < count) named << browser;
    }
    return named;
}

QString browserSubtitle(const std::optional<QDateTime>& lastScanned) {
    // Eight names, then "& more", whatever the number of browsers found.
    return browsersNamed(8).join(QStringLiteral(", ")) + " & more • " + Formatters::formatLastUpdated(lastScanned);
}

QString browserPromise(int names) {
    // What the cleaner clears: the browsers' caches, never their history, cookies or passwords.
    return "Caches of " + browsersNamed(names).join(QStringLiteral(", ")) + " & more";
}

QString selectAllText(bool isAllSelected) {
    // Each names the key that does the same as its click: Ctrl+A selects all, Ctrl+Shift+A
    // deselects all, as the Actions menu says.
    return isAllSelected ? QStringLiteral("Deselect All (Ctrl+Shift+A)") : QStringLiteral("Select All (Ctrl+A)");
}

QString selectAllIcon(bool isAllSelected, int selectedCount) {
    // Three states: all ticked gives the filled check, none gives the empty square, and some gives
    // the minus. A `selectedCount` of zero or less reads as none.
    if (isAllSelected) return "checkmark.square.fill"_sym;
    return selectedCount < 1 ? "square"_sym : "minus.square.fill"_sym;
}

QString browserSelectionSummary(const QString& formattedSize, int selectedCount) {
    return formattedSize + " selected across " +
           Formatters::counted(selectedCount, QStringLiteral("buffer item"), QStringLiteral("buffer items"));
}

QString browserCleanButtonTitle(bool isCleaning, const QString& formattedSize) {
    // While cleaning, the size is left out of the title.
    return isCleaning ? "Cleaning..." : "Clear Web Buffers (" + formattedSize + ")";
}

}  // namespace CleanerScreenRules
