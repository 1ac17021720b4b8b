// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The disk lens's three small enumerations: how the centre stage lays out a folder, the order of
// its entries and the right panel's tabs, each with its raw value, title and symbol.

#include <QList>
#include <QString>
#include <optional>

enum class DiskViewMode { folders, topSizes };
enum class DiskSortMode { bySize, byFolder, byAge };
enum class DiskRightPanelTab { details, overview };

namespace DiskViewModes {
const QList<DiskViewMode>& allCases();
QString rawValue(DiskViewMode mode);
QString title(DiskViewMode mode);
QString iconName(DiskViewMode mode);
std::optional<DiskViewMode> fromRawValue(const QString& raw);
}  // namespace DiskViewModes

namespace DiskSortModes {
const QList<DiskSortMode>& allCases();
QString rawValue(DiskSortMode mode);  // also the title the screen shows
std::optional<DiskSortMode> fromRawValue(const QString& raw);
}  // namespace DiskSortModes

namespace DiskRightPanelTabs {
const QList<DiskRightPanelTab>& allCases();
QString rawValue(DiskRightPanelTab tab);  // also the title
QString iconName(DiskRightPanelTab tab);
std::optional<DiskRightPanelTab> fromRawValue(const QString& raw);
}  // namespace DiskRightPanelTabs
