// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The four privacy permissions the application asks about, with the title, icon and description
// their cards show and whether the application needs them.

#include <QList>
#include <QString>
#include <optional>

enum class AppPermissionType { fullDiskAccess, notifications, accessibility, automation };

namespace AppPermissionTypes {
const QList<AppPermissionType>& allCases();
// The title on the card; also the permission's `id`.
QString rawValue(AppPermissionType type);
std::optional<AppPermissionType> fromRawValue(const QString& raw);
QString iconName(AppPermissionType type);
bool isEssential(AppPermissionType type);
QString shortDescription(AppPermissionType type);
// What the card says where the desktop has no such gate (Linux for all but notifications): that
// nothing needs granting, and why.
QString notNeededDescription(AppPermissionType type);
}  // namespace AppPermissionTypes
