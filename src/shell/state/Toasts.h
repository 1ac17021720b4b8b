// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one notice shown at the bottom of the window. A new notice replaces the current one at once;
// each notice clears itself after its lifetime unless another (whatever its title) replaced it.

#include <QObject>
#include <optional>

#include "shell/ToastMessage.h"

class Toasts : public QObject {
    Q_OBJECT
public:
    explicit Toasts(int lifetimeMs, QObject* parent = nullptr);

    std::optional<ToastMessage> current() const { return m_toast; }
    void show(const QString& title, const QString& message, bool isSuccess);
    // Routes the core's notices here; the core may report from any thread, the notice is always
    // raised on the main one.
    void receiveCoreNotices();

signals:
    void currentChanged();

private:
    int m_lifetimeMs;
    std::optional<ToastMessage> m_toast;
};
