// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/PopupPlacement.h"

#include <algorithm>

namespace popup_placement {

namespace {
constexpr int kGap = 4;

int clampInto(int start, int length, int areaStart, int areaLength) {
    return std::clamp(start, areaStart, std::max(areaStart, areaStart + areaLength - length));
}
}  // namespace

QPoint besideTrayIcon(const QRect& icon, const QPoint& pointer, const QSize& size, const QRect& available) {
    const QRect anchor = icon.isValid() && !icon.isEmpty() ? icon : QRect(pointer, QSize(1, 1));
    QPoint at(anchor.center().x() - size.width() / 2, anchor.bottom() + 1 + kGap);
    // A panel on the left or right edge: the icon lies outside the area's width, beside it.
    const bool onLeftPanel = anchor.right() < available.left();
    const bool onRightPanel = anchor.left() > available.right();
    if (onLeftPanel || onRightPanel) {
        at = QPoint(onLeftPanel ? anchor.right() + 1 + kGap : anchor.left() - kGap - size.width(),
                    anchor.center().y() - size.height() / 2);
    } else if (at.y() + size.height() > available.bottom() + 1) {
        // No room below (a bottom panel, or an icon low on the screen): above the icon.
        at.setY(anchor.top() - kGap - size.height());
    }
    return QPoint(clampInto(at.x(), size.width(), available.left(), available.width()),
                  clampInto(at.y(), size.height(), available.top(), available.height()));
}

}  // namespace popup_placement
