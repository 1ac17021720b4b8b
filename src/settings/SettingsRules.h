// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every rule of the settings tabs that decides a text, a colour or what is shown: plain functions
// over the values they read, so the tests reach them without widgets.

#include <QColor>
#include <QList>
#include <QString>

#include "core/DeletionMode.h"
#include "shell/NavigationSection.h"

namespace SettingsRules {

// --- General ------------------------------------------------------------------------------------
struct Choice {
    QString title;
    int value = 0;
    bool operator==(const Choice&) const = default;
};
const QList<Choice>& lowDiskChoices();      // "Disabled", "Below 15 GB", ...
const QList<Choice>& trashReminderChoices(); // "Disabled", "Over 5 GB", ...

// Red while the free space (in decimal gigabytes) is below the threshold, else green; a threshold
// of 0 (disabled) is never crossed.
QColor freeSpaceColor(qint64 freeBytes, int thresholdGB);
QString freeSpaceLine(qint64 freeBytes);
QString testNotificationMessage(qint64 freeBytes, int thresholdGB);


// --- Safety & Rules -----------------------------------------------------------------------------
struct DeletionChoice {
    DeletionMode mode;
    QString title;
    QString description;
};
const QList<DeletionChoice>& deletionChoices();  // the trash choice, then the permanent one

struct DeletionChoiceLook {
    QString symbol;
    QColor symbolColor;
    QColor fill;
    bool operator==(const DeletionChoiceLook&) const = default;
};
DeletionChoiceLook deletionChoiceLook(DeletionMode mode, bool selected, bool dark, const QColor& platformGrey);

struct ShieldTag {
    QString name;
    QString icon;
};
// The shield's tags: one per protected family with a place on this system, in the guard's order.
QList<ShieldTag> protectedToolchains();


// --- Favorites ----------------------------------------------------------------------------------
struct MoveButtons {
    bool up = false;
    bool down = false;
    bool operator==(const MoveButtons&) const = default;
};
// Which move buttons a row of the top-four list has; positions 0...3.
MoveButtons moveButtons(int position, int pinnedCount);
// "#1 Zeruv Iror"
QString topFourLine(int position, NavigationSection section);
// The fourteen sections the all-tools grid offers (every section but the tools hub), in case order.
QList<NavigationSection> pinnableSections();

struct ToolCellLook {
    QString pinSymbol;
    QColor pinColor;
    QColor fill;
    bool boldTitle = false;
    bool operator==(const ToolCellLook&) const = default;
};
ToolCellLook toolCellLook(bool pinned, bool dark, const QColor& platformGrey);

// --- More from and About --------------------------------------------------------------------------
struct ProductEntry {
    QString name;
    QString subtitle;
    QString imageName;
    QColor tint;
};
// The products the "More from" tab describes; shown without links.
const QList<ProductEntry>& moreFromProducts();

QString versionLine();
QStringList aboutBullets();

}  // namespace SettingsRules
