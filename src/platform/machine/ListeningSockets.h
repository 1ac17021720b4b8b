// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The TCP sockets in the listening state and the processes holding them, with the address
// written as a port-listing tool prints it ("127.0.0.1:3000", "*:8080", "[::1]:5173").

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <mutex>
#include <optional>

namespace platform::machine {

struct ListeningSocket {
    QString command;  // the process's command name
    qint32 pid = 0;
    QString address;  // host, ":" and port; "*" for any address, IPv6 hosts in brackets
    QString workingFolder = {};  // the process's working folder (its cwd link); empty when it cannot be read
    bool operator==(const ListeningSocket&) const = default;
};

// One open descriptor of a process that is one of the sockets asked for.
struct SocketDescriptor {
    qint32 pid = 0;
    QByteArray descriptor;  // the name in <pid>/fd
    quint64 inode = 0;
    bool operator==(const SocketDescriptor&) const = default;
};

// The descriptors, in process order, of the processes below `procFolder` (a process folder such
// as /proc) that hold one of the sockets `inodes`; only `pids` are looked at when given. A process
// whose descriptors cannot be listed (another user's) holds nothing here.
QList<SocketDescriptor> socketDescriptors(const QString& procFolder, const QSet<quint64>& inodes,
                                          const std::optional<QList<qint32>>& pids = std::nullopt);

// Every (process, listening socket) pair from `root`/proc/net/tcp and tcp6, ordered by process
// identifier, then IPv4 before IPv6, then by the kernel's socket order. Sockets whose process
// cannot be seen (another user's, without the right to look) are left out.
QList<ListeningSocket> readListeningSockets(const QString& root = "/");

// The same answer, read again and again (the vitals' port list every few seconds) without walking
// every process's descriptors each time: the walk runs when the set of listening sockets changed,
// when a process found holding one no longer holds it (checked by its one descriptor), and
// otherwise on every `fullWalkEvery`-th reading, so a process that has since inherited a socket
// (a forked worker) appears by then. Safe to call from several threads.
class ListeningSocketsReader {
public:
    explicit ListeningSocketsReader(QString root = QStringLiteral("/"), int fullWalkEvery = 4);
    QList<ListeningSocket> read();
    // How many times the descriptors of every process were walked.
    int walks() const;

private:
    using Holder = SocketDescriptor;
    bool holdersStillHold() const;
    void walk(const QSet<quint64>& inodes);

    mutable std::mutex m_lock;
    QString m_root;
    int m_fullWalkEvery;
    int m_readsSinceWalk = 0;
    int m_walks = 0;
    bool m_walked = false;
    QSet<quint64> m_walkedInodes;  // the listening sockets the last walk looked for
    QList<Holder> m_holders;       // what it found, in process order
    QHash<qint32, QString> m_commands;
    QHash<qint32, QString> m_folders;
};

// The working folder of process `pid` below `procFolder` (the target of its cwd link); empty when
// it cannot be read (another user's process, a process that has ended) or the folder was removed.
QString processWorkingFolder(const QString& procFolder, qint32 pid);

// "0100007F:0BB8" (as /proc/net/tcp writes it) -> "127.0.0.1:3000"; empty when malformed.
QString formatKernelSocketAddress(const QByteArray& hexAddress);

}  // namespace platform::machine
