// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one notice shown at the bottom of the window. A new notice replaces the current one at once;
// a success clears itself after its lifetime unless another (whatever its title) replaced it, while
// a failure or refusal, which the user must read, stays until dismissed or replaced. Names in its
// texts are drawn as they are (platform::names::shownSentence).

#include <QObject>
#include <optional>

#include "shell/ToastMessage.h"

class Toasts : public QObject {
    Q_OBJECT
public:
    explicit Toasts(int lifetimeMs, QObject* parent = nullptr);

    std::optional<ToastMessage> current() const { return m_toast; }
    void show(const QString& title, const QString& message, bool isSuccess);
    // The user has seen the current notice.
    void dismiss();
    // The current notice, when it is a standing one (not a success) titled `title`, goes: what it
    // said is no longer so (the free space it warned of came back, the service it missed started).
    void withdraw(const QString& title);
    // Routes the core's notices here; the core may report from any thread, the notice is always
    // raised on the main one.
    void receiveCoreNotices();

signals:
    void currentChanged();

private:
    int m_lifetimeMs;
    std::optional<ToastMessage> m_toast;
};
