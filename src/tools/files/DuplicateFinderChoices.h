// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders the duplicate finder can search, the kinds of file it can narrow its groups to, and
// the smart-selection rules.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class DuplicateScanTarget { downloads, documents, desktop, pictures, movies, home };
enum class DuplicateFileTypeFilter { all, images, videos, documents, archives };
enum class SmartSelectRule { selectDuplicatesExceptOldest, selectDuplicatesExceptNewest, selectAll, deselectAll };

namespace DuplicateScanTargets {
const QList<DuplicateScanTarget>& allCases();
QString rawValue(DuplicateScanTarget target);  // also its identifier
std::optional<DuplicateScanTarget> fromRawValue(const QString& raw);
QString iconName(DuplicateScanTarget target);
// The folder on this machine, asked of the platform at each call (the XDG user folders).
QString url(DuplicateScanTarget target);
}  // namespace DuplicateScanTargets

namespace DuplicateFileTypeFilters {
const QList<DuplicateFileTypeFilter>& allCases();
QString rawValue(DuplicateFileTypeFilter filter);
std::optional<DuplicateFileTypeFilter> fromRawValue(const QString& raw);
// Lower-case extensions; empty for `all`.
const QStringList& extensions(DuplicateFileTypeFilter filter);
// Whether a file of this name belongs to the kind (`all` takes everything).
bool matches(DuplicateFileTypeFilter filter, const QString& fileName);
}  // namespace DuplicateFileTypeFilters

// The lower-cased extension of a file name ("" without one); shared by both file tools.
QString lowerExtension(const QString& fileName);
