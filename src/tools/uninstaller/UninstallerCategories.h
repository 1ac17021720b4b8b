// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The uninstaller list's four filter chips and the inspector's four tabs: each case's title (its
// raw value and identity) and symbol, in display order.

#include <QList>
#include <QString>
#include <optional>

struct InstalledAppInfo;

enum class AppFilterCategory { all, appStore, thirdParty, unused };
enum class AppInspectorTab { overview, activity, processes, files };

namespace AppFilterCategories {
const QList<AppFilterCategory>& allCases();
QString rawValue(AppFilterCategory category);  // also the chip's title
QString icon(AppFilterCategory category);
// Exactly the four titles, letter case included.
std::optional<AppFilterCategory> fromRawValue(const QString& raw);
bool admits(AppFilterCategory category, const InstalledAppInfo& app);
}  // namespace AppFilterCategories

namespace AppInspectorTabs {
const QList<AppInspectorTab>& allCases();
QString rawValue(AppInspectorTab tab);
QString icon(AppInspectorTab tab);
std::optional<AppInspectorTab> fromRawValue(const QString& raw);
}  // namespace AppInspectorTabs
