// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The desktop's answers to the four privacy permissions the application asks about. Linux gates
// none of file access, accessibility or automation, so those answer granted; notifications are
// allowed when a notification server is on the session bus. There are no settings panes to open.

#include <QObject>
#include <QString>
#include <functional>

namespace platform {

bool hasFullDiskAccess();
bool isAccessibilityTrusted();
bool mayAutomateFileManager();

// Asks the session bus whether org.freedesktop.Notifications has an owner; the answer arrives on
// the thread of `context` (never synchronously), and not at all once `context` is gone.
void checkNotificationServer(QObject* context, std::function<void(bool available)> answer);
// Calls `changed` on `context`'s thread, while it lives, whenever the session's notification
// service starts or stops (its bus name changes owner).
void watchNotificationServer(QObject* context, std::function<void()> changed);

// Opens the system settings pane for a permission link; Linux has none, so this opens nothing.
void openPermissionSettingsPane(const QString& link);

}  // namespace platform
