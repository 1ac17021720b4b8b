// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a permission card shows for a permission, whether it is granted and the appearance: its
// texts, symbols, colours and which of the "Granted" capsule and the "Authorize" button ends it.

#include <QColor>
#include <QString>

#include "shell/AppPermissionType.h"

struct PermissionCardLook {
    QString title;
    QString description;
    bool showsRecommended = false;
    QColor border;
    QColor iconCircle;
    QString iconSymbol;
    QColor iconColor;
    QColor titleColor;
    QColor secondaryColor;   // description and the "Recommended" tag's text
    QColor tagFill;          // the "Recommended" capsule
    QColor cardFill;
    bool showsAuthorize = false;  // else the "Granted" capsule (or "Not Needed")
    bool showsNotNeeded = false;  // the grey "Not Needed" capsule, for a gate the desktop lacks
    QColor grantedFill;
    bool operator==(const PermissionCardLook&) const = default;

    static PermissionCardLook forPermission(AppPermissionType type, bool granted, bool isDark);
    // The card of a permission the desktop has no gate for: its icon as it is, a description that
    // says nothing is needed, no "Authorize" and never "Granted".
    static PermissionCardLook notNeeded(AppPermissionType type, bool isDark);
};
