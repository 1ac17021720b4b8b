// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/state/Toasts.h"

#include <QPointer>
#include <QTimer>

#include "core/CoreLinks.h"
#include "core/MainThreadHandoff.h"
#include "platform/NameText.h"

// The lifetime applies only to success notices, and each one is timed from its own show().
Toasts::Toasts(int lifetimeMs, QObject* parent) : QObject(parent), m_lifetimeMs(lifetimeMs) {}

void Toasts::show(const QString& title, const QString& message, bool isSuccess) {
    // The title is stored in its shown form, which is the form withdraw() compares against.
    const ToastMessage toast = ToastMessage::make(platform::names::shownSentence(title), platform::names::shownSentence(message), isSuccess);
    m_toast = toast;
    emit currentChanged();
    // A failure gets no timer; it goes only through dismiss(), withdraw() or a newer notice.
    if (!isSuccess) return;  // said until seen
    QPointer<Toasts> self(this);
    // With this as the timer's context, Qt drops the callback if the object is destroyed first.
    QTimer::singleShot(m_lifetimeMs, this, [self, id = toast.id] {
        // Only this very notice is cleared; a newer one (even with the same title) keeps its time.
        if (!self || !self->m_toast || self->m_toast->id != id) return;
        self->m_toast.reset();
        emit self->currentChanged();
    });
}

void Toasts::dismiss() {
    if (!m_toast) return;
    m_toast.reset();
    emit currentChanged();
}

void Toasts::withdraw(const QString& title) {
    // A success is left to its timer; only a standing notice with the same shown title goes.
    if (!m_toast || m_toast->isSuccess || m_toast->title != platform::names::shownSentence(title)) return;
    m_toast.reset();
    emit currentChanged();
}

void Toasts::receiveCoreNotices() {
    QPointer<Toasts> self(this);
    CoreLinks::setShowToast([self](const QString& title, const QString& message, bool isSuccess) {
        // The texts are captured by value, so they outlive the core's call that raised them.
        postToMainThread(self, [title, message, isSuccess](Toasts& toasts) { toasts.show(title, message, isSuccess); });
    });
}
