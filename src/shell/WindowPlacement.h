// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the main window opens: where and as large as it was when it last closed. The frame is
// stored as "x,y,width,height,maximized" under `windowFrameKey`; a stored value that cannot be
// read is no value, a size below the window's minimum grows to it, the frame is fitted into the
// available area of the screen it opens on (a frame stored on a larger screen shrinks and moves so
// its edges, close button and sidebar stay in reach), and a position whose title bar would lie on
// no screen (a monitor since removed) is left to the window manager, the size fitted to the first
// screen.

#include <QList>
#include <QMargins>
#include <QRect>
#include <QString>
#include <optional>

namespace WindowPlacement {

inline constexpr const char* windowFrameKey = "harborstead.window_frame";

struct Frame {
    QRect rect;
    bool maximized = false;
    bool operator==(const Frame&) const = default;
};

QString encode(const Frame& frame);
std::optional<Frame> decode(const QString& stored);

struct Placement {
    QSize size;
    std::optional<QPoint> position;  // none: let the window manager place it
    bool maximized = false;
    bool operator==(const Placement&) const = default;
};
// How to open the window for a stored frame, the screens' available geometries (the first being the
// primary) and the window's minimum.
Placement place(const Frame& stored, const QList<QRect>& screens, const QSize& minimum);

// The frame of a first start (nothing stored): `preferred`, centred in the primary screen's
// available area (the first of `screens`), then placed as a stored frame is, so a screen smaller
// than the preferred size (a laptop's 1366 x 768 under a panel) gets a window it holds whole.
Placement placeFirst(const QSize& preferred, const QList<QRect>& screens, const QSize& minimum);

// Once the window manager has framed the window: the client size and the frame's position that
// keep the whole frame (the client plus the decorations `margins` add) inside `area`, so a window
// sized to the area is not pushed past its bottom edge by its title bar. Never below `minimum`.
struct FramedPlacement {
    QPoint framePosition;
    QSize clientSize;
    bool operator==(const FramedPlacement&) const = default;
};
FramedPlacement fitFrame(const QPoint& framePosition, const QSize& clientSize, const QMargins& margins,
                         const QRect& area, const QSize& minimum);

}  // namespace WindowPlacement
