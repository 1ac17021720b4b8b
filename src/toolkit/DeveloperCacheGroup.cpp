// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/DeveloperCacheGroup.h"

#include <algorithm>

#include "platform/Symbols.h"
#include "style/Formatters.h"
#include "toolkit/NestedPaths.h"

namespace DevTabCategories {

// This order is the tab order. fromRawValue searches this list, so a category left out of it could
// never be parsed back.
const QList<DevTabCategory>& allCases() {
    static const QList<DevTabCategory> cases = {DevTabCategory::all, DevTabCategory::xcodeAndApple,
                                                DevTabCategory::packageManagers, DevTabCategory::ideAndContainers};
    return cases;
}

// Each category has its own key, and fromRawValue inverts them. The trailing empty return is
// reached only for a value outside the enum.
QString rawValue(DevTabCategory category) {
    switch (category) {
    case DevTabCategory::all: return "all";
    case DevTabCategory::xcodeAndApple: return "xcode_apple";
    case DevTabCategory::packageManagers: return "package_managers";
    case DevTabCategory::ideAndContainers: return "ide_containers";
    }
    return {};
}

// A linear search over allCases. An unknown or empty string gives nullopt rather than falling back
// to a default tab.
std::optional<DevTabCategory> fromRawValue(const QString& raw) {
    for (DevTabCategory c : allCases())
        if (rawValue(c) == raw) return c;
    return std::nullopt;
}

QString title(DevTabCategory category) {
    switch (category) {
    case DevTabCategory::all: return "All Build Caches";
    case DevTabCategory::xcodeAndApple: return "Xcode & Apple SDKs";
    case DevTabCategory::packageManagers: return "Package Managers (npm, pip, cargo)";
    case DevTabCategory::ideAndContainers: return "IDEs & Docker Layers";
    }
    return {};
}

QString iconName(DevTabCategory category) {
    switch (category) {
    case DevTabCategory::all: return "square.grid.2x2.fill"_sym;
    case DevTabCategory::xcodeAndApple: return "hammer.fill"_sym;
    case DevTabCategory::packageManagers: return "shippingbox.fill"_sym;
    case DevTabCategory::ideAndContainers: return "macwindow.badge.plus"_sym;
    }
    return {};
}

}  // namespace DevTabCategories

qint64 distinctSize(const QList<ScannedItem>& items) { return NestedPaths::distinctBytes(items); }

// Works on a copy, so the callers' sizes stay untouched. Each copied item's size becomes what
// removing it frees, and then nested items drop out as in distinctSize. Example: /a (size 10 MB,
// frees 8 MB) and /a/b (4 MB) total 8 MB, because /a/b lies inside /a.
qint64 distinctFreedBytes(const QList<ScannedItem>& items) {
    QList<ScannedItem> freed = items;
    for (ScannedItem& item : freed) item.size = item.freedBytes();
    return NestedPaths::distinctBytes(freed);
}

// Kept items are filtered out before the nesting test, so an item lying inside a kept item is
// counted on its own.
qint64 DeveloperCacheGroup::totalSize() const {
    // A kept item is listed and counted in no figure.
    QList<ScannedItem> offered;
    for (const ScannedItem& item : items)
        if (!item.isKept()) offered << item;
    return distinctSize(offered);
}

// True as soon as one item is not kept, so an empty group offers nothing.
bool DeveloperCacheGroup::offersAnything() const {
    return std::any_of(items.begin(), items.end(), [](const ScannedItem& item) { return !item.isKept(); });
}

// The same figure as totalSize, formatted for display.
QString DeveloperCacheGroup::formattedSize() const { return Formatters::formatBytes(totalSize()); }
