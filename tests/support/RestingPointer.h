// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The pointer as the screens see it, for a test: nowhere until it is put to rest on a widget, and
// the windowing system's pointer again once the test ends. The offscreen platform has no pointer
// that events move, so a test says where its pointer is.

#include <QPoint>
#include <QWidget>
#include <optional>

#include "toolkit/PointerRest.h"

namespace testenv {

class RestingPointer {
public:
    RestingPointer() {
        pointer_rest::setPointerSource([this] { return m_at; });
    }
    ~RestingPointer() { pointer_rest::setPointerSource({}); }
    RestingPointer(const RestingPointer&) = delete;
    RestingPointer& operator=(const RestingPointer&) = delete;

    // The pointer rests at `local` of `widget` (its middle when none is given).
    void restOn(const QWidget* widget, std::optional<QPoint> local = std::nullopt) {
        m_at = widget->mapToGlobal(local.value_or(widget->rect().center()));
    }
    // The pointer has left for a place of no widget of this program's.
    void leave() { m_at.reset(); }

private:
    std::optional<QPoint> m_at;
};

}  // namespace testenv
