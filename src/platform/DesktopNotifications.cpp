// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DesktopNotifications.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusPendingCall>
#include <QVariantMap>

namespace platform {

namespace {

// The "image-data" hint: width, height, row stride, alpha, bits per sample, channels, pixels (RGBA).
QDBusArgument imageData(const QImage& icon) {
    // RGBA8888 keeps the bytes in R, G, B, A order, matching the hint's 8-bit samples, 4 channels
    // and alpha flag. The stride comes from bytesPerLine because rows may be padded.
    const QImage rgba = icon.convertToFormat(QImage::Format_RGBA8888);
    QDBusArgument argument;
    argument.beginStructure();
    argument << rgba.width() << rgba.height() << int(rgba.bytesPerLine()) << true << 8 << 4
             << QByteArray(reinterpret_cast<const char*>(rgba.constBits()), qsizetype(rgba.sizeInBytes()));
    argument.endStructure();
    return argument;
}

}  // namespace

QDBusMessage notifyCall(const DesktopNotification& note) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"),
        QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("Notify"));
    // A hint is added only when its field is set: an empty entry id or a null image leaves it out.
    QVariantMap hints;
    if (!note.desktopEntry.isEmpty()) hints.insert(QStringLiteral("desktop-entry"), note.desktopEntry);
    if (!note.iconImage.isNull()) hints.insert(QStringLiteral("image-data"), QVariant::fromValue(imageData(note.iconImage)));
    // app_name, replaces_id, app_icon, summary, body, actions, hints, expire_timeout (-1: the server's)
    call << QStringLiteral("Harborstead") << quint32(0) << note.iconName << note.summary << note.body << QStringList()
         << hints << qint32(-1);
    // The arguments must follow Notify's order. replaces_id 0 asks for a new notification, and the
    // actions list is empty.
    return call;
}

void showDesktopNotification(const DesktopNotification& note) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return;
    // The reply is never read; the 2000 ms timeout only bounds how long the call stays pending.
    bus.asyncCall(notifyCall(note), 2000);
}

}  // namespace platform
