// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DeletionMode.h"

#include "platform/Symbols.h"

namespace DeletionModes {

// Both modes in declaration order; fromRawValue tries them in this order.
const QList<DeletionMode>& allCases() {
    static const QList<DeletionMode> cases{DeletionMode::moveToTrash, DeletionMode::permanentDelete};
    return cases;
}

// The long title is also what the settings store. Editing this text makes stored choices no longer
// read back through fromRawValue. The empty return is reached only for a value outside the enum.
QString rawValue(DeletionMode mode) {
    switch (mode) {
        case DeletionMode::moveToTrash: return QStringLiteral("Move to Trash (Safe & Reversible)");
        case DeletionMode::permanentDelete: return QStringLiteral("Delete Permanently (Free Space Immediately)");
    }
    return {};
}

// Exact, case-sensitive match against each mode's raw value. Any other text, including a short
// title, gives none.
std::optional<DeletionMode> fromRawValue(const QString& raw) {
    for (DeletionMode mode : allCases()) {
        if (rawValue(mode) == raw) return mode;
    }
    return std::nullopt;
}

QString shortTitle(DeletionMode mode) {
    switch (mode) {
        case DeletionMode::moveToTrash: return QStringLiteral("Move to Trash");
        case DeletionMode::permanentDelete: return QStringLiteral("Delete Permanently");
    }
    return {};
}

QString iconName(DeletionMode mode) {
    switch (mode) {
        case DeletionMode::moveToTrash: return "trash"_sym;
        case DeletionMode::permanentDelete: return "bolt.slash.fill"_sym;
    }
    return {};
}

}  // namespace DeletionModes
