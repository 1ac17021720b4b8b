// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a notification on the desktop through the freedesktop notification service
// (org.freedesktop.Notifications.Notify on the session bus), with the application's icon.

#include <QDBusMessage>
#include <QImage>
#include <QString>

namespace platform {

struct DesktopNotification {
    QString summary;
    QString body;
    QString iconName;   // the icon's name in the desktop's theme, as the launcher entry names it
    QImage iconImage;   // the same icon's pixels, for a program not installed into the theme
    QString desktopEntry;  // the launcher entry's id without ".desktop"
};

// The Notify call for `note`, as it goes on the bus.
QDBusMessage notifyCall(const DesktopNotification& note);

// Sends it without waiting for an answer; a session without a bus or a notification server shows
// nothing (the window's own notice still tells).
void showDesktopNotification(const DesktopNotification& note);

}  // namespace platform
