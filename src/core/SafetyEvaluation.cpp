// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/SafetyEvaluation.h"

#include <QList>

#include "style/Color.h"

namespace SafetyTiers {

// Gives the fixed name each tier is written under. fromRawValue reads it back by comparing against
// these same strings, so the two must change together.
QString rawValue(SafetyTier tier) {
    switch (tier) {
        case SafetyTier::systemLocked: return QStringLiteral("systemLocked");
        case SafetyTier::projectWork: return QStringLiteral("projectWork");
        case SafetyTier::userDocument: return QStringLiteral("userDocument");
        case SafetyTier::verifiedCache: return QStringLiteral("verifiedCache");
    }
    // Reached only for a value outside the named tiers, which yields an empty string.
    return {};
}

std::optional<SafetyTier> fromRawValue(const QString& raw) {
    // A linear search over the four tiers by their raw names, so an unknown name gives nullopt. A
    // tier added to the enum must also be added to this list to be readable.
    for (SafetyTier tier : {SafetyTier::systemLocked, SafetyTier::projectWork, SafetyTier::userDocument,
                            SafetyTier::verifiedCache}) {
        if (rawValue(tier) == raw) return tier;
    }
    return std::nullopt;
}

}  // namespace SafetyTiers

namespace SafetyStatusCategories {

namespace {
const QList<SafetyStatusCategory>& allCases() {
    // Built once on first use as a function-local static and shared by every later call. It lists
    // the ten categories fromRawValue can read back, so a new category must be added here as well
    // as to each switch.
    static const QList<SafetyStatusCategory> cases{
        SafetyStatusCategory::systemProtected,   SafetyStatusCategory::securitySigningOrKeystore,
        SafetyStatusCategory::projectSource,     SafetyStatusCategory::projectConfig,
        SafetyStatusCategory::personalFile,      SafetyStatusCategory::developerArtifact,
        SafetyStatusCategory::disposableCache,   SafetyStatusCategory::appLeftover,
        SafetyStatusCategory::aiModelWeight,     SafetyStatusCategory::trashItem,
    };
    return cases;
}
}  // namespace

QString rawValue(SafetyStatusCategory category) {
    switch (category) {
        case SafetyStatusCategory::systemProtected: return QStringLiteral("systemProtected");
        case SafetyStatusCategory::securitySigningOrKeystore: return QStringLiteral("securitySigningOrKeystore");
        case SafetyStatusCategory::projectSource: return QStringLiteral("projectSource");
        case SafetyStatusCategory::projectConfig: return QStringLiteral("projectConfig");
        case SafetyStatusCategory::personalFile: return QStringLiteral("personalFile");
        case SafetyStatusCategory::developerArtifact: return QStringLiteral("developerArtifact");
        case SafetyStatusCategory::disposableCache: return QStringLiteral("disposableCache");
        case SafetyStatusCategory::appLeftover: return QStringLiteral("appLeftover");
        case SafetyStatusCategory::aiModelWeight: return QStringLiteral("aiModelWeight");
        case SafetyStatusCategory::trashItem: return QStringLiteral("trashItem");
    }
    // Reached only for a value outside the named categories, which yields an empty string.
    return {};
}

std::optional<SafetyStatusCategory> fromRawValue(const QString& raw) {
    // Matches by comparing each category's raw name, so unknown or misspelled text gives nullopt
    // rather than a default category.
    for (SafetyStatusCategory category : allCases()) {
        if (rawValue(category) == raw) return category;
    }
    return std::nullopt;
}

QString badgeTitle(SafetyStatusCategory category) {
    switch (category) {
        case SafetyStatusCategory::systemProtected: return QStringLiteral("Locked System Item");
        case SafetyStatusCategory::securitySigningOrKeystore: return QStringLiteral("App Signing Key / Keystore");
        case SafetyStatusCategory::projectSource: return QStringLiteral("Critical Project Source");
        case SafetyStatusCategory::projectConfig: return QStringLiteral("Build & Manifest Config");
        case SafetyStatusCategory::personalFile: return QStringLiteral("Personal User File");
        case SafetyStatusCategory::developerArtifact: return QStringLiteral("Rebuildable Build Cache");
        case SafetyStatusCategory::disposableCache: return QStringLiteral("Verified Disposable Cache");
        case SafetyStatusCategory::appLeftover: return QStringLiteral("Orphaned App Leftover");
        // The em dash is written as a universal character escape and decoded as UTF-8, the only
        // non-ASCII character among these titles.
        case SafetyStatusCategory::aiModelWeight: return QString::fromUtf8("AI Model \u2014 Re-downloadable");
        case SafetyStatusCategory::trashItem: return QStringLiteral("Already in Trash");
    }
    return {};
}

// Three categories share Color::appGreen and two share Color::appRed, so colour alone does not
// tell them apart. The others take fixed hex values rather than the app palette.
QColor badgeColor(SafetyStatusCategory category) {
    switch (category) {
        case SafetyStatusCategory::systemProtected: return Color::appRed();
        case SafetyStatusCategory::securitySigningOrKeystore: return Color::hex(u"FF3B30");
        case SafetyStatusCategory::projectSource: return Color::appRed();
        case SafetyStatusCategory::projectConfig: return Color::hex(u"FF9500");
        case SafetyStatusCategory::personalFile: return Color::hex(u"0A84FF");
        case SafetyStatusCategory::developerArtifact: return Color::appGreen();
        case SafetyStatusCategory::disposableCache: return Color::appGreen();
        case SafetyStatusCategory::appLeftover: return Color::hex(u"30D158");
        case SafetyStatusCategory::aiModelWeight: return Color::hex(u"BF5AF2");
        case SafetyStatusCategory::trashItem: return Color::appGreen();
    }
    // An out-of-range value gives a default-constructed QColor, which is invalid.
    return {};
}

}  // namespace SafetyStatusCategories
