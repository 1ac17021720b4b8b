#pragma once
// Cumulative bytes received and sent over the network interfaces that are up and not loopback.

#include <QString>
#include <optional>

namespace platform::machine {

struct NetworkTotals {
    qint64 receivedBytes = 0;
    qint64 sentBytes = 0;
};

// From `root`/proc/net/dev (64-bit counters), counting an interface only when
// `root`/sys/class/net/<name>/flags says it is up and not loopback. Nothing when the counters
// cannot be read.
std::optional<NetworkTotals> readNetworkTotals(const QString& root = "/");

}  // namespace platform::machine
