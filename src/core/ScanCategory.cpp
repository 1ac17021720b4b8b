// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/ScanCategory.h"

#include "platform/Symbols.h"
#include "style/Color.h"

namespace SafetyLevels {

// Gives the fixed text for a level. fromRawValue matches against these exact strings, so renaming
// one means text written with the old string no longer maps to any level.
QString rawValue(SafetyLevel level) {
    switch (level) {
        case SafetyLevel::safe: return QStringLiteral("safe");
        case SafetyLevel::caution: return QStringLiteral("caution");
        case SafetyLevel::danger: return QStringLiteral("danger");
    }
    // Reached only when `level` holds a value outside the three enumerators, for example one cast
    // from an integer. The empty string returned here matches no level in fromRawValue.
    return {};
}

// Tries safe, caution and danger in turn, comparing case-sensitively: "caution" gives caution,
// while "Caution" or "" gives none.
std::optional<SafetyLevel> fromRawValue(const QString& raw) {
    for (SafetyLevel level : {SafetyLevel::safe, SafetyLevel::caution, SafetyLevel::danger})
        if (rawValue(level) == raw) return level;
    return std::nullopt;
}

// Badge text for the level; the wording is shown only and is never parsed back.
QString badgeTitle(SafetyLevel level) {
    switch (level) {
        case SafetyLevel::safe: return QStringLiteral("100% Risk-Free");
        case SafetyLevel::caution: return QStringLiteral("Review Recommended");
        case SafetyLevel::danger: return QStringLiteral("System Protected");
    }
    return {};
}

// Each level's colour comes from style/Color.h; a value outside the enum falls through to a
// default-constructed QColor.
QColor badgeColor(SafetyLevel level) {
    switch (level) {
        case SafetyLevel::safe: return Color::appGreen();
        case SafetyLevel::caution: return Color::appOrange();
        case SafetyLevel::danger: return Color::appRed();
    }
    return {};
}

}  // namespace SafetyLevels

namespace ScanCategories {

// A function-local static, so the list is built once on first call and every caller shares it.
// fromRawValue searches only these five, so a new enumerator must be added here too or its raw
// value will never be recognised.
const QList<ScanCategoryID>& allCases() {
    static const QList<ScanCategoryID> cases = {ScanCategoryID::systemJunk, ScanCategoryID::developerJunk,
                                                ScanCategoryID::appLeftovers, ScanCategoryID::largeFiles,
                                                ScanCategoryID::trashBins};
    return cases;
}

// Snake-case identifiers, distinct from the display titles; the header uses this same text as the
// category's id.
QString rawValue(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return QStringLiteral("system_junk");
        case ScanCategoryID::developerJunk: return QStringLiteral("developer_junk");
        case ScanCategoryID::appLeftovers: return QStringLiteral("app_leftovers");
        case ScanCategoryID::largeFiles: return QStringLiteral("large_files");
        case ScanCategoryID::trashBins: return QStringLiteral("trash_bins");
    }
    return {};
}

// Walks allCases() in order and returns the first category whose raw value equals `raw` exactly.
// For example, "trash_bins" gives trashBins, while the title "Trash Bins" gives none.
std::optional<ScanCategoryID> fromRawValue(const QString& raw) {
    for (ScanCategoryID c : allCases())
        if (rawValue(c) == raw) return c;
    return std::nullopt;
}

// Short display name only; unlike rawValue, nothing maps these back to a category.
QString title(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return QStringLiteral("System Junk");
        case ScanCategoryID::developerJunk: return QStringLiteral("Developer Cache");
        case ScanCategoryID::appLeftovers: return QStringLiteral("App Leftovers");
        case ScanCategoryID::largeFiles: return QStringLiteral("Large & Old Files");
        case ScanCategoryID::trashBins: return QStringLiteral("Trash Bins");
    }
    return {};
}

QString subtitle(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return QStringLiteral("Temporary user caches, system logs & crash reports");
        case ScanCategoryID::developerJunk: return QStringLiteral("Build artifacts, temporary dependencies & compilation caches");
        case ScanCategoryID::appLeftovers: return QStringLiteral("Residual files from apps you uninstalled in the past");
        case ScanCategoryID::largeFiles: return QStringLiteral("Old heavy downloads, archives, and disk images");
        case ScanCategoryID::trashBins: return QStringLiteral("Files already discarded in local and external trash");
    }
    return {};
}

// Explanatory text shown with the category. Only trashBins promises no safety, which matches
// defaultSafety tagging it caution.
QString safetyGuarantee(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk:
            return QStringLiteral("100% Risk-Free: Temporary app caches. Apps recreate them automatically when needed. Will not affect any settings.");
        case ScanCategoryID::developerJunk:
            return QStringLiteral("100% Risk-Free: Intermediate build caches. Compilers and build tools regenerate them cleanly when needed.");
        case ScanCategoryID::appLeftovers:
            return QStringLiteral("Safe to Remove: Remnant folders left behind by apps that were already deleted.");
        case ScanCategoryID::largeFiles:
            return QStringLiteral("Review Recommended: Your personal large files (>50MB). Review to choose which files you no longer need.");
        case ScanCategoryID::trashBins:
            // Emptying the Trash cannot be undone: the card promises no safety it cannot keep.
            return QStringLiteral("Cannot Be Undone: Files you already moved to the Trash. Emptying the Trash removes "
                                  "them for good.");
    }
    return {};
}

// Each symbol name passes through the `_sym` literal from platform/Symbols.h, and that literal
// yields the string returned here.
QString iconName(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return "gearshape.2.fill"_sym;
        case ScanCategoryID::developerJunk: return "hammer.fill"_sym;
        case ScanCategoryID::appLeftovers: return "shippingbox.fill"_sym;
        case ScanCategoryID::largeFiles: return "doc.badge.ellipsis"_sym;
        case ScanCategoryID::trashBins: return "trash.fill"_sym;
    }
    return {};
}

// Returns a reference, so even the fallback must name a gradient that outlives the call rather
// than a temporary.
const Theme::Gradient& gradient(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return Theme::blueGradient();
        case ScanCategoryID::developerJunk: return Theme::cyanGradient();
        case ScanCategoryID::appLeftovers: return Theme::amberGradient();
        case ScanCategoryID::largeFiles: return Theme::emeraldGradient();
        case ScanCategoryID::trashBins: return Theme::roseGradient();
    }
    // Unreachable for the five enumerators. The fallback reuses systemJunk's gradient, because the
    // return type cannot hold a default-constructed temporary.
    return Theme::blueGradient();
}

// Accent colour per category. appLeftovers shares orange and trashBins shares red with the caution
// and danger badges.
QColor accentColor(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::systemJunk: return Color::appBlue();
        case ScanCategoryID::developerJunk: return Color::appCyan();
        case ScanCategoryID::appLeftovers: return Color::appOrange();
        case ScanCategoryID::largeFiles: return Color::appGreen();
        case ScanCategoryID::trashBins: return Color::appRed();
    }
    return {};
}

// Uses `default`, so any category not listed, including one added later, is tagged safe. For
// example, developerJunk gives safe and largeFiles gives caution.
SafetyLevel defaultSafety(ScanCategoryID category) {
    switch (category) {
        case ScanCategoryID::appLeftovers:
        case ScanCategoryID::largeFiles:
        case ScanCategoryID::trashBins: return SafetyLevel::caution;  // its clean cannot be undone
        default: return SafetyLevel::safe;
    }
}

}  // namespace ScanCategories
