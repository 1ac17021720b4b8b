// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The user's choice between the reversible and the immediate way of deleting; stored in the
// settings by its raw value, the long title.

#include <QList>
#include <QString>
#include <optional>

enum class DeletionMode { moveToTrash, permanentDelete };

namespace DeletionModes {
const QList<DeletionMode>& allCases();
QString rawValue(DeletionMode mode);  // also the mode's identifier
std::optional<DeletionMode> fromRawValue(const QString& raw);
QString shortTitle(DeletionMode mode);
QString iconName(DeletionMode mode);
}  // namespace DeletionModes
