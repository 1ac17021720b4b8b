// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/permissions/PermissionCardLook.h"

#include "platform/Symbols.h"
#include "style/Color.h"

// Each colour here branches on `granted`, `isDark` or both. Title, tag, secondary text and card
// fill depend only on `isDark`, so the card view can blend the ungranted and granted looks of one
// appearance without those colours shifting.
PermissionCardLook PermissionCardLook::forPermission(AppPermissionType type, bool granted, bool isDark) {
    const QColor green = Color::appGreen();
    const QColor blue = Color::hex(u"0A84FF");
    PermissionCardLook look;
    look.title = AppPermissionTypes::rawValue(type);
    look.description = AppPermissionTypes::shortDescription(type);
    look.showsRecommended = AppPermissionTypes::isEssential(type);
    look.border = granted ? Color::withOpacity(green, 0.3)
                          : (isDark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.08));
    look.iconCircle = granted ? Color::withOpacity(green, 0.14) : Color::withOpacity(blue, 0.12);
    // A granted card trades the type's own icon for a checkmark.
    look.iconSymbol = granted ? "checkmark.circle.fill"_sym : AppPermissionTypes::iconName(type);
    look.iconColor = granted ? green : blue;
    look.titleColor = isDark ? QColor(Qt::white) : Color::hex(u"1F2421");
    look.secondaryColor = isDark ? Color::withOpacity(Qt::white, 0.65) : Color::withOpacity(Qt::black, 0.55);
    look.tagFill = isDark ? Color::withOpacity(Qt::white, 0.1) : Color::withOpacity(Qt::black, 0.06);
    look.cardFill = isDark ? QColor::fromRgbF(0.12f, 0.12f, 0.12f) : QColor(Qt::white);
    look.showsAuthorize = !granted;
    look.grantedFill = Color::withOpacity(green, isDark ? 0.2 : 0.12);
    return look;
}

// This starts from the ungranted look, so border, card fill and text colours match an ordinary
// card. It then turns off both badges, shows the grey capsule, and draws the icon in the
// description's secondary colour on a fainter circle.
PermissionCardLook PermissionCardLook::notNeeded(AppPermissionType type, bool isDark) {
    PermissionCardLook look = forPermission(type, false, isDark);
    look.description = AppPermissionTypes::notNeededDescription(type);
    look.showsRecommended = false;
    look.showsAuthorize = false;
    look.showsNotNeeded = true;
    look.iconColor = look.secondaryColor;
    look.iconCircle = isDark ? Color::withOpacity(Qt::white, 0.08) : Color::withOpacity(Qt::black, 0.05);
    return look;
}
