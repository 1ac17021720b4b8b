// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/SidebarRules.h"

#include <QtGlobal>

#include "platform/Symbols.h"
#include "style/Color.h"

namespace SidebarRules {
namespace {
QColor white(double a) { return Color::withOpacity(Qt::white, a); }
QColor black(double a) { return Color::withOpacity(Qt::black, a); }
const QColor& blue() { return Color::appBlue(); }
}  // namespace

QList<Group> groups(const QList<NavigationSection>& pinned, NavigationSection current) {
    QList<Group> result;
    // The first four pins form the favourites grid and any further pins form the pinned tools. Six
    // pins give four favourites and two pinned tools. Three pins give three favourites and no
    // pinned-tools group.
    const QList<NavigationSection> top = pinned.size() < 5 ? pinned : pinned.mid(0, 4);
    // The favourites group is always first and is present even when nothing is pinned.
    result << Group{GroupKind::favourites, QStringLiteral("FAVORITES"), top};
    if (pinned.size() >= 5) result << Group{GroupKind::pinnedTools, QStringLiteral("PINNED TOOLS"), pinned.mid(4)};
    // An unpinned current section gets its own one-entry group. allTools is excluded because the
    // explore group's hub row already stands for it.
    if (!pinned.contains(current) && current != NavigationSection::allTools)
        result << Group{GroupKind::activeTool, QStringLiteral("ACTIVE TOOL"), {current}};
    // The explore group always comes last, with no sections of its own.
    result << Group{GroupKind::explore, QStringLiteral("EXPLORE"), {}};
    return result;
}

EntryLook favouriteCardLook(bool selected, bool hovered, bool dark, const QColor& labelColor, const QColor& primaryColor) {
    // Selection is checked before hover, so a selected card never takes the hover look.
    if (selected) return {blue(), Qt::transparent, Qt::white, Qt::white, true, true, 1.0};
    if (hovered)
        return {dark ? white(0.12) : black(0.06), Color::withOpacity(blue(), 0.3), blue(), labelColor, true, false, 1.02};
    // A resting card in light mode is white at 0.7 opacity over the sidebar background, with a
    // faint dark outline.
    return {dark ? white(0.06) : white(0.7), dark ? white(0.1) : black(0.08), primaryColor, labelColor, true, false, 1.0};
}

EntryLook toolRowLook(bool selected, bool hovered, bool dark, const QColor& labelColor, const QColor& primaryColor) {
    if (selected) return {blue(), Qt::transparent, Qt::white, Qt::white, true, true, 1.0};
    // Rows never get an outline or a scale. Hover changes only the fill and turns the symbol blue.
    if (hovered) return {dark ? white(0.08) : black(0.04), Qt::transparent, blue(), labelColor, false, false, 1.0};
    return {Qt::transparent, Qt::transparent, primaryColor, labelColor, false, false, 1.0};
}

QString diskUsageText(const DiskSpace& disk) { return QString::number(disk.usedPercent()) + QStringLiteral("% used"); }

// The 4-point floor keeps a sliver visible at 0%. For example, a 191-point track with a 0 share
// still fills 4.
double diskBarWidth(double barWidth, const DiskSpace& disk) { return qMax(4.0, barWidth * disk.usedShare()); }

QString accessChipSymbol(bool granted, bool notNeeded) {
    // notNeeded is checked before granted in all three chip functions, so they always agree on
    // which case applies.
    if (notNeeded) return "info.circle"_sym;
    return granted ? "checkmark.shield.fill"_sym : "exclamationmark.shield.fill"_sym;
}
QString accessChipText(bool granted, bool notNeeded) {
    if (notNeeded) return QStringLiteral("No Permission Needed");
    return granted ? QStringLiteral("Full Disk Access") : QStringLiteral("Grant Access");
}
QColor accessChipColor(bool granted, bool notNeeded) {
    if (notNeeded) return Color::appBlue();
    return granted ? Color::appGreen() : Color::appOrange();
}

QColor historyButtonColor(bool enabled, bool dark, const QColor& secondaryColor) {
    // A disabled button fades the given secondary colour to a quarter of its opacity. An enabled
    // one ignores that colour and uses a near-opaque white or black.
    if (!enabled) return Color::withOpacity(secondaryColor, 0.25);
    return dark ? white(0.85) : black(0.75);
}

}  // namespace SidebarRules
