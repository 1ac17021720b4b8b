// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The five groups of the one-click smart scan and the three-step risk tag, with the texts, icons
// and colours that present them.

#include <QColor>
#include <QList>
#include <QString>
#include <optional>

#include "style/Theme.h"

enum class SafetyLevel { safe, caution, danger };

namespace SafetyLevels {
QString rawValue(SafetyLevel level);
std::optional<SafetyLevel> fromRawValue(const QString& raw);
QString badgeTitle(SafetyLevel level);
QColor badgeColor(SafetyLevel level);
}  // namespace SafetyLevels

enum class ScanCategoryID { systemJunk, developerJunk, appLeftovers, largeFiles, trashBins };

namespace ScanCategories {
const QList<ScanCategoryID>& allCases();
QString rawValue(ScanCategoryID category);  // also the category's `id`
std::optional<ScanCategoryID> fromRawValue(const QString& raw);
QString title(ScanCategoryID category);
QString subtitle(ScanCategoryID category);
QString safetyGuarantee(ScanCategoryID category);
QString iconName(ScanCategoryID category);
const Theme::Gradient& gradient(ScanCategoryID category);
QColor accentColor(ScanCategoryID category);
SafetyLevel defaultSafety(ScanCategoryID category);
}  // namespace ScanCategories
