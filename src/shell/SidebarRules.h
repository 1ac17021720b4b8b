// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sidebar's rules without widgets: which groups it shows for the pins and the section on
// screen, the look of a favourite card and a tool row in each state, and the disk card's figures.

#include <QColor>
#include <QList>
#include <QString>

#include "monitoring/DiskSpace.h"
#include "shell/NavigationSection.h"

namespace SidebarRules {

// Where the header's first button starts: 72 points of room for the window buttons, then the
// row's 12-point spacing. A Qt box layout puts no spacing beside a spacer item, so the spacer
// carries both.
constexpr int headerButtonsInset = 72 + 12;

enum class GroupKind { favourites, pinnedTools, activeTool, explore };

struct Group {
    GroupKind kind;
    QString heading;                   // "FAVORITES", "PINNED TOOLS", "ACTIVE TOOL", "EXPLORE"
    QList<NavigationSection> sections; // empty for the explore group (it holds the hub row)
    bool operator==(const Group&) const = default;
};

// The groups, top to bottom, for the pin list and the current section.
QList<Group> groups(const QList<NavigationSection>& pinned, NavigationSection current);

struct EntryLook {
    QColor fill;
    QColor outline;    // transparent when there is none
    QColor symbol;
    QColor title;
    bool boldSymbol = false;
    bool boldTitle = false;
    double scale = 1.0;
    bool operator==(const EntryLook&) const = default;
};

// `labelColor` and `primaryColor` are the desktop's text colours for the appearance.
EntryLook favouriteCardLook(bool selected, bool hovered, bool dark, const QColor& labelColor, const QColor& primaryColor);
EntryLook toolRowLook(bool selected, bool hovered, bool dark, const QColor& labelColor, const QColor& primaryColor);

// "N% used": the share df prints (reserved blocks are neither used nor free); "0% used" for a
// disk of unknown size.
QString diskUsageText(const DiskSpace& disk);
// The filled width of the bar, the same share: never below 4 points.
double diskBarWidth(double barWidth, const DiskSpace& disk);

// The Full Disk Access chip: its symbol, its text and its symbol colour. Where the desktop has no
// such gate (`notNeeded`), it says so instead of claiming a permission was granted.
QString accessChipSymbol(bool granted, bool notNeeded = false);
QString accessChipText(bool granted, bool notNeeded = false);
QColor accessChipColor(bool granted, bool notNeeded = false);

// Colour of a header or collapsed-bar history button.
QColor historyButtonColor(bool enabled, bool dark, const QColor& secondaryColor);

}  // namespace SidebarRules
