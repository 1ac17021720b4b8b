// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/BluetoothBatteries.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusReply>
#include <QSet>

namespace platform::machine {

// Objects are visited in the map's key order, so the list follows object paths sorted; an object
// counts only when it carries both the Device1 and the Battery1 interface, and a missing Connected
// property reads as false, so the device is skipped.
QList<PeripheralBattery> bluezBatteries(const BluezObjects& objects) {
    QList<PeripheralBattery> list;
    for (auto it = objects.begin(); it != objects.end(); ++it) {
        const auto device = it.value().find(QStringLiteral("org.bluez.Device1"));
        const auto battery = it.value().find(QStringLiteral("org.bluez.Battery1"));
        if (device == it.value().end() || battery == it.value().end()) continue;
        if (!device->value(QStringLiteral("Connected")).toBool()) continue;
        const QVariant percent = battery->value(QStringLiteral("Percentage"));
        bool ok = false;
        const int value = percent.toInt(&ok);
        // The percentage must convert to an integer from 0 to 100; a value of 120, or text such as
        // "n/a", drops the device rather than showing a wrong charge.
        if (!percent.isValid() || !ok || value < 0 || value > 100) continue;
        // The alias comes first, then the name; a device with neither is left out, because the
        // merge tells devices apart by name.
        QString name = device->value(QStringLiteral("Alias")).toString();
        if (name.isEmpty()) name = device->value(QStringLiteral("Name")).toString();
        if (name.isEmpty()) continue;
        list.append(PeripheralBattery{name, value});
    }
    return list;
}

namespace {

// a{oa{sa{sv}}} as QtDBus hands it over, unpacked by hand so no types need registering.
BluezObjects unpack(const QDBusArgument& argument) {
    // Each beginMap and beginMapEntry is closed by its own endMapEntry and endMap, in this
    // nesting. Without them, the reads that follow would fall out of step with the outer
    // path-to-interfaces map.
    BluezObjects objects;
    argument.beginMap();
    while (!argument.atEnd()) {
        argument.beginMapEntry();
        QDBusObjectPath path;
        argument >> path;
        QMap<QString, QVariantMap> interfaces;
        argument.beginMap();
        while (!argument.atEnd()) {
            argument.beginMapEntry();
            QString name;
            QVariantMap properties;
            argument >> name >> properties;
            interfaces.insert(name, properties);
            argument.endMapEntry();
        }
        argument.endMap();
        objects.insert(path.path(), interfaces);
        argument.endMapEntry();
    }
    argument.endMap();
    return objects;
}

}  // namespace

QList<PeripheralBattery> readBluezBatteries() {
    // A private connection: this runs on a worker thread, apart from the application's own bus use.
    QDBusConnection bus = QDBusConnection::connectToBus(QDBusConnection::SystemBus, QStringLiteral("harborstead-bluez"));
    QList<PeripheralBattery> result;
    if (bus.isConnected() && bus.interface() && bus.interface()->isServiceRegistered(QStringLiteral("org.bluez"))) {
        QDBusMessage call = QDBusMessage::createMethodCall(QStringLiteral("org.bluez"), QStringLiteral("/"),
                                                           QStringLiteral("org.freedesktop.DBus.ObjectManager"),
                                                           QStringLiteral("GetManagedObjects"));
        // Waits at most 2000 ms; an error reply or a timeout leaves the result empty.
        const QDBusMessage reply = bus.call(call, QDBus::Block, 2000);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            result = bluezBatteries(unpack(reply.arguments().first().value<QDBusArgument>()));
    }
    // The named connection is released after every call, whether or not BlueZ was asked, so the
    // next call opens a new one.
    QDBusConnection::disconnectFromBus(QStringLiteral("harborstead-bluez"));
    return result;
}

// The kernel list is kept as it is. A BlueZ entry is added only when its name has not been seen,
// which also drops repeats within BlueZ's own list. For example, kernel [Mouse 40] and BlueZ
// [Mouse 38, Headset 70, Headset 65] give [Mouse 40, Headset 70].
QList<PeripheralBattery> mergePeripheralBatteries(const QList<PeripheralBattery>& kernel,
                                                  const QList<PeripheralBattery>& bluez) {
    QList<PeripheralBattery> merged = kernel;
    QSet<QString> names;
    for (const PeripheralBattery& b : kernel) names.insert(b.name);
    for (const PeripheralBattery& b : bluez)
        if (!names.contains(b.name)) {
            names.insert(b.name);
            merged.append(b);
        }
    return merged;
}

}  // namespace platform::machine
