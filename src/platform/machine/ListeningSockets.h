#pragma once
// The TCP sockets in the listening state and the processes holding them, with the address
// written as a port-listing tool prints it ("127.0.0.1:3000", "*:8080", "[::1]:5173").

#include <QList>
#include <QString>

namespace platform::machine {

struct ListeningSocket {
    QString command;  // the process's command name
    qint32 pid = 0;
    QString address;  // host, ":" and port; "*" for any address, IPv6 hosts in brackets
    bool operator==(const ListeningSocket&) const = default;
};

// Every (process, listening socket) pair from `root`/proc/net/tcp and tcp6, ordered by process
// identifier, then IPv4 before IPv6, then by the kernel's socket order. Sockets whose process
// cannot be seen (another user's, without the right to look) are left out.
QList<ListeningSocket> readListeningSockets(const QString& root = "/");

// "0100007F:0BB8" (as /proc/net/tcp writes it) -> "127.0.0.1:3000"; empty when malformed.
QString formatKernelSocketAddress(const QByteArray& hexAddress);

}  // namespace platform::machine
