// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The explanation of one location for the disk-lens inspector: its coarse tier, the badge
// category, whether it may be deleted or cleaned without review, and four sentences.

#include <QColor>
#include <QString>
#include <optional>

enum class SafetyTier { systemLocked, projectWork, userDocument, verifiedCache };

namespace SafetyTiers {
QString rawValue(SafetyTier tier);
std::optional<SafetyTier> fromRawValue(const QString& raw);
}  // namespace SafetyTiers

enum class SafetyStatusCategory {
    systemProtected,
    securitySigningOrKeystore,
    projectSource,
    projectConfig,
    personalFile,
    developerArtifact,
    disposableCache,
    appLeftover,
    aiModelWeight,
    trashItem,
};

namespace SafetyStatusCategories {
QString rawValue(SafetyStatusCategory category);
std::optional<SafetyStatusCategory> fromRawValue(const QString& raw);
QString badgeTitle(SafetyStatusCategory category);
QColor badgeColor(SafetyStatusCategory category);
}  // namespace SafetyStatusCategories

struct SafetyEvaluation {
    SafetyTier tier = SafetyTier::userDocument;
    SafetyStatusCategory status = SafetyStatusCategory::personalFile;
    bool isSafeToDelete = false;
    bool isAutoCleanable = false;
    QString headline;
    QString whyItIsSafe;
    QString recreationBehavior;
    QString riskSummary;

    bool operator==(const SafetyEvaluation&) const = default;
};
