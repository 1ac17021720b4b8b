// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/PointerRest.h"

#include <QCursor>
#include <QRect>
#include <QWidget>

namespace pointer_rest {

namespace {

PointerSource& source() {
    static PointerSource set;
    return set;
}

// The part of `widget` its parents leave in view: a page scrolled up under a header is not there.
QRect shownRect(const QWidget& widget) {
    QRect shown = widget.rect();
    for (const QWidget* child = &widget; !child->isWindow() && child->parentWidget(); child = child->parentWidget()) {
        const QWidget* parent = child->parentWidget();
        shown &= QRect(widget.mapFrom(parent, QPoint(0, 0)), parent->size());
    }
    return shown;
}

}  // namespace

bool covers(const QWidget* widget, const QPoint& global) {
    if (!widget || !widget->isVisible() || widget->window()->isMinimized()) return false;
    return shownRect(*widget).contains(widget->mapFromGlobal(global));
}

bool restsOn(const QWidget* widget) {
    const std::optional<QPoint> at = source() ? source()() : std::optional<QPoint>(QCursor::pos());
    return at && covers(widget, *at);
}

void setPointerSource(PointerSource pointer) { source() = std::move(pointer); }

}  // namespace pointer_rest
