// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/WindowPlacement.h"

#include <QStringList>

namespace WindowPlacement {

// Five comma-separated integers; for example, a maximized 800 × 600 frame at (100, 50) gives
// "100,50,800,600,1".
QString encode(const Frame& frame) {
    return QStringLiteral("%1,%2,%3,%4,%5")
        .arg(frame.rect.x())
        .arg(frame.rect.y())
        .arg(frame.rect.width())
        .arg(frame.rect.height())
        .arg(frame.maximized ? 1 : 0);
}

// Accepts exactly five integer fields, with whitespace allowed around each; anything else gives
// nullopt.
std::optional<Frame> decode(const QString& stored) {
    const QStringList parts = stored.split(QLatin1Char(','));
    if (parts.size() != 5) return std::nullopt;
    int values[5];
    for (int i = 0; i < 5; ++i) {
        bool ok = false;
        values[i] = parts[i].trimmed().toInt(&ok);
        if (!ok) return std::nullopt;
    }
    // Width and height must each lie in 1 to 100 000, and the maximized flag must be 0 or 1.
    if (values[2] <= 0 || values[3] <= 0 || values[2] > 100'000 || values[3] > 100'000) return std::nullopt;
    if (values[4] != 0 && values[4] != 1) return std::nullopt;
    return Frame{QRect(values[0], values[1], values[2], values[3]), values[4] == 1};
}

// Chooses a home screen, fits the size to it and clamps the position into it. With no home screen
// the position stays unset, leaving it to the window manager.
Placement place(const Frame& stored, const QList<QRect>& screens, const QSize& minimum) {
    Placement placement;
    placement.maximized = stored.maximized;
    // The screen it opens on: the one holding the title bar's left part, else the one it overlaps
    // most; a frame on no screen at all is left to the window manager.
    const QPoint grip = stored.rect.topLeft() + QPoint(qMin(100, stored.rect.width() / 2), 10);
    qsizetype home = -1;
    // The first screen that holds the grip wins.
    for (qsizetype i = 0; i < screens.size() && home < 0; ++i)
        if (screens[i].contains(grip)) home = i;
    qint64 largest = 0;
    // The largest overlap takes over only while the current home does not hold the grip. A grip
    // screen found above therefore keeps its place.
    for (qsizetype i = 0; i < screens.size(); ++i) {
        const QRect overlap = screens[i].intersected(stored.rect);
        const qint64 area = overlap.isEmpty() ? 0 : qint64(overlap.width()) * overlap.height();
        if (area > largest) {
            largest = area;
            if (!screens[home < 0 ? i : home].contains(grip)) home = i;
        }
    }
    // Never larger than the available area; the minimum wins only on a screen smaller than the
    // window can be.
    QSize size = stored.rect.size().expandedTo(minimum);
    const qsizetype fitted = home >= 0 ? home : (screens.isEmpty() ? -1 : 0);
    // For example, a stored 2000 × 1200 frame with a minimum of 800 × 600 on a 1440 × 900 screen
    // becomes 1440 × 900. On a screen 700 wide, the minimum width of 800 still wins. With no home
    // screen, the first screen bounds the size.
    if (fitted >= 0 && screens[fitted].isValid()) size = size.boundedTo(screens[fitted].size()).expandedTo(minimum);
    placement.size = size;
    if (home >= 0) {
        const QRect& area = screens[home];
        // x is clamped so the right edge stays inside the area, and qMax pins an oversized window
        // to the left edge. For example, on a 1440-wide area at 0, a 1000-wide window stored at x
        // 900 moves to 440.
        const int x = qBound(area.left(), stored.rect.x(), qMax(area.left(), area.right() + 1 - size.width()));
        const int y = qBound(area.top(), stored.rect.y(), qMax(area.top(), area.bottom() + 1 - size.height()));
        placement.position = QPoint(x, y);
    }
    return placement;
}

// The first launch centres the preferred size on the first screen, not maximized, then fits it
// like a stored frame.
Placement placeFirst(const QSize& preferred, const QList<QRect>& screens, const QSize& minimum) {
    QRect rect(QPoint(0, 0), preferred);
    if (!screens.isEmpty() && screens.first().isValid()) rect.moveCenter(screens.first().center());
    return place({rect, false}, screens, minimum);
}

// The client size is capped to the area less the decorations, then raised to the minimum. The
// position is then clamped using the whole frame's size. For example, margins of 8, 30, 8, 8 on a
// 1440 × 900 area leave 1424 × 862 for the client.
FramedPlacement fitFrame(const QPoint& framePosition, const QSize& clientSize, const QMargins& margins,
                         const QRect& area, const QSize& minimum) {
    const QSize decorations(margins.left() + margins.right(), margins.top() + margins.bottom());
    const QSize room = (area.size() - decorations).expandedTo(QSize(0, 0));
    const QSize client = clientSize.boundedTo(room).expandedTo(minimum);
    const QSize frame = client + decorations;
    const int x = qBound(area.left(), framePosition.x(), qMax(area.left(), area.right() + 1 - frame.width()));
    const int y = qBound(area.top(), framePosition.y(), qMax(area.top(), area.bottom() + 1 - frame.height()));
    return {QPoint(x, y), client};
}

}  // namespace WindowPlacement
