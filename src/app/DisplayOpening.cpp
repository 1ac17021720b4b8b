// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/DisplayOpening.h"

#include <cstdio>
#include <cstdlib>

namespace {
// `handle` is a plain function pointer, so it reaches the living instance through this; it is null
// once `opened` has run.
DisplayOpening* watching = nullptr;
}

DisplayOpening::DisplayOpening(std::function<void()> beforeExit) : m_beforeExit(std::move(beforeExit)) {
    watching = this;
    // The handler that was in place is kept, so `opened` can put it back.
    m_previous = qInstallMessageHandler(&DisplayOpening::handle);
}

// An instance that ends without `opened` having been called still restores the handler and shows
// the held messages; `m_watching` turns a second call into a no-op.
DisplayOpening::~DisplayOpening() { opened(); }

const char* DisplayOpening::noDisplayLine() {
    return "harborstead: no display was found; start it in a desktop session (DISPLAY or WAYLAND_DISPLAY "
           "names none that answers)\n";
}

void DisplayOpening::opened() {
    if (!m_watching) return;
    m_watching = false;
    qInstallMessageHandler(m_previous);
    watching = nullptr;
    const std::lock_guard lock(m_heldLock);
    // The earlier handler is back in place by now, so `qt_message_output` sends each held message,
    // in the order it came, wherever Qt would have sent it.
    for (const Held& held : std::as_const(m_held)) {
        const QMessageLogContext context(nullptr, 0, nullptr, held.category.isEmpty() ? nullptr : held.category.constData());
        qt_message_output(held.type, context, held.message);
    }
    m_held.clear();
}

void DisplayOpening::handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    DisplayOpening* self = watching;
    if (!self) return;
    // Messages that are not fatal are held under the lock, since another thread may report at the
    // same time.
    if (type != QtFatalMsg) {
        const std::lock_guard lock(self->m_heldLock);
        self->m_held.append({type, QByteArray(context.category ? context.category : ""), message});
        return;
    }
    // The only fatal message of the platform's start: no platform plug-in could open a display.
    if (self->m_beforeExit) self->m_beforeExit();
    std::fputs(noDisplayLine(), stderr);
    std::fflush(stderr);
    // `_Exit` ends the process before Qt can abort after its fatal message, so `beforeExit` runs
    // first to let go of what the process holds.
    std::_Exit(kExitStatus);
}
