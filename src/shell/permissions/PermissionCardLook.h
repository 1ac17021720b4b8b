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
    bool showsAuthorize = false;  // else the "Granted" capsule
    QColor grantedFill;
    bool operator==(const PermissionCardLook&) const = default;

    static PermissionCardLook forPermission(AppPermissionType type, bool granted, bool isDark);
};
