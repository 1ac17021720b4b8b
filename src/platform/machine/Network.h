// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Cumulative bytes received and sent over the machine's physical network interfaces.

#include <QString>
#include <optional>

namespace platform::machine {

struct NetworkTotals {
    qint64 receivedBytes = 0;
    qint64 sentBytes = 0;
};

// From `root`/proc/net/dev (64-bit counters), counting an interface only when it is up and
// backed by a device (`root`/sys/class/net/<name>/device exists). Loopback, bridges (docker0,
// br-*, virbr*), veth pairs, tun/tap, WireGuard and other software interfaces carry traffic that
// already crossed a physical link, or never leaves the machine, so they are not counted. Nothing
// when the counters cannot be read.
std::optional<NetworkTotals> readNetworkTotals(const QString& root = "/");

// Whether the interface `name` counts: up, not loopback, and backed by a device.
bool isPhysicalInterfaceUp(const QString& root, const QByteArray& name);

}  // namespace platform::machine
