// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopPermissions.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusServiceWatcher>
#include <QPointer>
#include <QTimer>

namespace platform {

// These three answer true unconditionally, without asking the system.
bool hasFullDiskAccess() { return true; }
bool isAccessibilityTrusted() { return true; }
bool mayAutomateFileManager() { return true; }

void checkNotificationServer(QObject* context, std::function<void(bool)> answer) {
    // The guard turns null once `context` is destroyed, so an answer that comes later is dropped.
    QPointer<QObject> guard(context);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // Even without a bus the answer is posted to the event loop, keeping the promise that it
        // never arrives synchronously.
        QTimer::singleShot(0, context, [guard, answer] {
            if (guard) answer(false);
        });
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("/org/freedesktop/DBus"),
                                                       QStringLiteral("org.freedesktop.DBus"),
                                                       QStringLiteral("NameHasOwner"));
    call << QStringLiteral("org.freedesktop.Notifications");
    // The watcher is parented to `context`, so it goes with `context` if no reply ever comes.
    // Connecting with `context` as receiver runs the handler on its thread.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 2000), context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context, [guard, answer](QDBusPendingCallWatcher* w) {
        QDBusPendingReply<bool> reply = *w;
        w->deleteLater();
        // A bus error or a missing reply counts as no server.
        if (guard) answer(!reply.isError() && reply.value());
    });
}

void watchNotificationServer(QObject* context, std::function<void()> changed) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // Owner changes fire both when the service appears and when it goes. The watcher is parented
    // to `context`, so watching ends with it; without a bus nothing is watched.
    auto* watcher = new QDBusServiceWatcher(QStringLiteral("org.freedesktop.Notifications"), bus,
                                            QDBusServiceWatcher::WatchForOwnerChange, context);
    QObject::connect(watcher, &QDBusServiceWatcher::serviceOwnerChanged, context,
                     [changed = std::move(changed)] { changed(); });
}

// Takes the link and opens nothing.
void openPermissionSettingsPane(const QString&) {}

}  // namespace platform
