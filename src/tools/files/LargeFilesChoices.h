// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The filters of the large files list: minimum size, minimum age and kind of file, with their
// titles and the rules that decide whether a file passes.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class SizeFilter : qint64 {
    fiftyMB = 52428800,
    hundredMB = 104857600,
    fiveHundredMB = 524288000,
    oneGB = 1073741824,
    fiveGB = 5368709120,
};
enum class AgeFilter { all, olderThanMonth, olderThanSixMonths, olderThanYear };
enum class LargeFileCategoryFilter { all, videos, archives, audio, documents, other };

namespace SizeFilters {
const QList<SizeFilter>& allCases();
qint64 rawValue(SizeFilter filter);
std::optional<SizeFilter> fromRawValue(qint64 raw);
QString title(SizeFilter filter);
}  // namespace SizeFilters

namespace AgeFilters {
const QList<AgeFilter>& allCases();
QString rawValue(AgeFilter filter);
std::optional<AgeFilter> fromRawValue(const QString& raw);
QString title(AgeFilter filter);
int minimumDays(AgeFilter filter);
// Whole days from `modified` to `now` (negative for a date in the future); a file without a date
// passes every filter.
bool passes(AgeFilter filter, const std::optional<QDateTime>& modified, const QDateTime& now);
}  // namespace AgeFilters

namespace LargeFileCategoryFilters {
const QList<LargeFileCategoryFilter>& allCases();
QString rawValue(LargeFileCategoryFilter filter);  // also the label shown
std::optional<LargeFileCategoryFilter> fromRawValue(const QString& raw);
const QStringList& extensions(LargeFileCategoryFilter filter);
bool matches(LargeFileCategoryFilter filter, const QString& fileName);
}  // namespace LargeFileCategoryFilters
