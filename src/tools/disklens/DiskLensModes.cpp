// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/DiskLensModes.h"

#include "platform/Symbols.h"

namespace {
// It is a linear scan with exact, case-sensitive comparison, returning the first case whose raw
// value matches, or nullopt.
template <class E, class F>
std::optional<E> lookUp(const QList<E>& cases, const QString& raw, F rawOf) {
    for (E e : cases)
        if (rawOf(e) == raw) return e;
    return std::nullopt;
}
}  // namespace

namespace DiskViewModes {
// fromRawValue searches in this order.
const QList<DiskViewMode>& allCases() {
    static const QList<DiskViewMode> cases{DiskViewMode::folders, DiskViewMode::topSizes};
    return cases;
}
QString rawValue(DiskViewMode mode) {
    // Every mode other than folders maps to "top_sizes".
    return mode == DiskViewMode::folders ? QStringLiteral("folders") : QStringLiteral("top_sizes");
}
QString title(DiskViewMode mode) {
    return mode == DiskViewMode::folders ? QStringLiteral("Folders") : QStringLiteral("Top Sizes");
}
QString iconName(DiskViewMode mode) {
    return mode == DiskViewMode::folders ? "folder.fill"_sym : "list.bullet.indent"_sym;
}
// Only the raw value round-trips: "top_sizes" gives topSizes, while the title "Top Sizes" gives
// nullopt.
std::optional<DiskViewMode> fromRawValue(const QString& raw) { return lookUp(allCases(), raw, rawValue); }
}  // namespace DiskViewModes

namespace DiskSortModes {
const QList<DiskSortMode>& allCases() {
    static const QList<DiskSortMode> cases{DiskSortMode::bySize, DiskSortMode::byFolder, DiskSortMode::byAge};
    return cases;
}
// The raw value is also the shown title, so rewording a title also changes which strings
// fromRawValue accepts.
QString rawValue(DiskSortMode mode) {
    switch (mode) {
        case DiskSortMode::bySize: return QStringLiteral("By size");
        case DiskSortMode::byFolder: return QStringLiteral("By folder");
        case DiskSortMode::byAge: return QStringLiteral("By age");
    }
    // It is reached only for a value outside the enumeration; the empty result matches no case in
    // fromRawValue.
    return {};
}
std::optional<DiskSortMode> fromRawValue(const QString& raw) { return lookUp(allCases(), raw, rawValue); }
}  // namespace DiskSortModes

namespace DiskRightPanelTabs {
const QList<DiskRightPanelTab>& allCases() {
    static const QList<DiskRightPanelTab> cases{DiskRightPanelTab::details, DiskRightPanelTab::overview};
    return cases;
}
QString rawValue(DiskRightPanelTab tab) {
    // details maps to "Inspector" and overview to "Storage"; lookups must use these words, not the
    // enumerators' names.
    return tab == DiskRightPanelTab::details ? QStringLiteral("Inspector") : QStringLiteral("Storage");
}
QString iconName(DiskRightPanelTab tab) {
    return tab == DiskRightPanelTab::details ? "info.circle.fill"_sym : "internaldrive.fill"_sym;
}
std::optional<DiskRightPanelTab> fromRawValue(const QString& raw) { return lookUp(allCases(), raw, rawValue); }
}  // namespace DiskRightPanelTabs
