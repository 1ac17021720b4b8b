// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/ListeningSockets.h"

#include "platform/machine/KernelFiles.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <optional>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::machine {

QString formatKernelSocketAddress(const QByteArray& hexAddress) {
    const qsizetype colon = hexAddress.indexOf(':');
    if (colon < 0) return {};
    const QByteArray host = hexAddress.left(colon);
    bool ok = false;
    const uint port = hexAddress.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 65535) return {};
    // Eight hex digits mean one IPv4 word and thirty-two mean four IPv6 words; any other length is
    // rejected.
    if (host.size() != 8 && host.size() != 32) return {};
    // The kernel prints each 32-bit word of the address as the integer its bytes form in memory,
    // so copying the integer back restores the address bytes.
    unsigned char bytes[16] = {};
    for (int word = 0; word < host.size() / 8; ++word) {
        const quint32 value = host.mid(word * 8, 8).toUInt(&ok, 16);
        if (!ok) return {};
        memcpy(bytes + word * 4, &value, 4);
    }
    char text[INET6_ADDRSTRLEN] = {};
    const bool v4 = host.size() == 8;
    if (!inet_ntop(v4 ? AF_INET : AF_INET6, bytes, text, sizeof text)) return {};
    const QString hostText = QString::fromLatin1(text);
    QString shown;
    if (hostText == "0.0.0.0" || hostText == "::") shown = "*";
    else shown = v4 ? hostText : "[" + hostText + "]";
    return shown + ':' + QString::number(port);
}

namespace {

// order is the listener's position in the list when it was added, used to keep the source's order
// within a family.
struct Listener {
    quint64 inode = 0;
    QString address;
    int family = 0;  // 4 or 6
    int order = 0;
};

// The first line is the table's header. State "0A" is hex 10, the listening state that the
// diagnostics request asks for. A socket with inode 0 is skipped because it cannot be matched to a
// process descriptor.
void collect(const QString& file, int family, QList<Listener>& out) {
    const auto data = readKernelFile(file, 16 << 20);
    if (!data) return;
    const QList<QByteArray> lines = data->split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QList<QByteArray> f = splitFields(lines[i]);
        // sl local remote state tx:rx tr:when retrnsmt uid timeout inode ...
        if (f.size() < 10 || f[3] != "0A") continue;
        bool ok = false;
        const quint64 inode = f[9].toULongLong(&ok);
        if (!ok || inode == 0) continue;
        const QString address = formatKernelSocketAddress(f[1]);
        if (address.isEmpty()) continue;
        out.append(Listener{inode, address, family, int(out.size())});
    }
}

// The listening TCP sockets of this machine's network, from the kernel's socket-diagnostics
// interface: asked for the listening state alone, the kernel walks only its table of listening
// sockets, where /proc/net/tcp walks every connection's bucket and writes each line as text.
// Nothing when the interface cannot be used (then the text tables are read).
std::optional<QList<Listener>> listenersFromDiagnostics() {
    // One dump request is sent per family over a single sock_diag netlink socket, IPv4 first. Any
    // failure returns nothing for both families together.
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0) return std::nullopt;
    QList<Listener> out;
    bool complete = true;
    for (const int family : {AF_INET, AF_INET6}) {
        struct {
            nlmsghdr header;
            inet_diag_req_v2 request;
        } message{};
        message.header.nlmsg_len = sizeof message;
        message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
        message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
        message.request.sdiag_family = quint8(family);
        message.request.sdiag_protocol = IPPROTO_TCP;
        message.request.idiag_states = 1u << 10;  // TCP_LISTEN
        sockaddr_nl kernel{};
        kernel.nl_family = AF_NETLINK;
        if (::sendto(fd, &message, sizeof message, 0, reinterpret_cast<sockaddr*>(&kernel), sizeof kernel) < 0) {
            complete = false;
            break;
        }
        bool done = false;
        // The buffer is aligned for nlmsghdr so the headers can be read in place. One dump may
        // take several recv calls, and it ends at NLMSG_DONE.
        alignas(nlmsghdr) char buffer[16384];
        while (!done) {
            const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) {
                complete = false;
                break;
            }
            int left = int(n);
            for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, left); h = NLMSG_NEXT(h, left)) {
                if (h->nlmsg_type == NLMSG_DONE) {
                    done = true;
                    break;
                }
                if (h->nlmsg_type == NLMSG_ERROR) {
                    complete = false;
                    done = true;
                    break;
                }
                // A message too short to hold an inet_diag_msg is skipped rather than read past
                // its end.
                if (h->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg))) continue;
                const auto* m = static_cast<const inet_diag_msg*>(NLMSG_DATA(h));
                if (m->idiag_inode == 0) continue;
                // Written as the text table writes it, so both sources give the same address.
                char hex[48];
                int at = 0;
                // Each source word is printed as the integer it forms in memory, and the port is
                // turned to host order first. This rebuilds the text table's form, e.g. ":0016"
                // for port 22, so the same formatter serves both sources.
                for (int word = 0; word < (family == AF_INET ? 1 : 4); ++word)
                    at += std::snprintf(hex + at, sizeof hex - size_t(at), "%08X", m->id.idiag_src[word]);
                std::snprintf(hex + at, sizeof hex - size_t(at), ":%04X", unsigned(ntohs(m->id.idiag_sport)));
                const QString address = formatKernelSocketAddress(QByteArray(hex));
                if (address.isEmpty()) continue;
                out.append(Listener{m->idiag_inode, address, family == AF_INET ? 4 : 6, int(out.size())});
            }
            if (!complete) break;
        }
        if (!complete) break;
    }
    ::close(fd);
    // A partial dump is thrown away, so the caller falls back to the text tables instead of
    // showing an incomplete list.
    if (!complete) return std::nullopt;
    return out;
}

}  // namespace

// With no inodes, nothing is scanned. Process ids are either the given ones or every positive
// numeric name in procFolder. Sorting them ascending makes the results come out grouped by
// process, and read depends on that grouping.
QList<SocketDescriptor> socketDescriptors(const QString& procFolder, const QSet<quint64>& inodes,
                                          const std::optional<QList<qint32>>& pids) {
    QList<SocketDescriptor> found;
    if (inodes.isEmpty()) return found;
    QList<qint32> ids;
    if (pids) {
        ids = *pids;
    } else {
        for (const QByteArray& name : listFolder(procFolder)) {
            bool ok = false;
            const qint32 pid = name.toInt(&ok);
            if (ok && pid > 0) ids.append(pid);
        }
    }
    std::sort(ids.begin(), ids.end());
    char target[64];
    for (qint32 pid : ids) {
        // Walk the descriptor folder through its handle: no path is built per descriptor.
        const QString fdFolder = procFolder + '/' + QString::number(pid) + "/fd";
        // A process that has exited, or whose descriptors cannot be opened, is skipped.
        const int dirFd = ::open(QFile::encodeName(fdFolder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (dirFd < 0) continue;
        DIR* dir = ::fdopendir(dirFd);
        if (!dir) {
            ::close(dirFd);
            continue;
        }
        while (const dirent* entry = ::readdir(dir)) {
            if (entry->d_name[0] == '.') continue;
            // A link reads "socket:[N]". n > 9 needs at least one digit between "socket:[" and
            // "]", and the inode is parsed from the bytes between them. Links longer than the
            // 63-byte buffer are cut, and a non-number parses as 0.
            const ssize_t n = ::readlinkat(dirFd, entry->d_name, target, sizeof target - 1);
            if (n <= 9 || memcmp(target, "socket:[", 8) != 0) continue;
            const quint64 inode = QByteArray::fromRawData(target + 8, n - 9).toULongLong();
            if (inodes.contains(inode)) found.append(SocketDescriptor{pid, QByteArray(entry->d_name), inode});
        }
        ::closedir(dir);
    }
    return found;
}

// A new reader each time has no earlier walk, so every call walks the process table.
QList<ListeningSocket> readListeningSockets(const QString& root) { return ListeningSocketsReader(root).read(); }

// fullWalkEvery is clamped to at least 1; at 1 every read walks.
ListeningSocketsReader::ListeningSocketsReader(QString root, int fullWalkEvery)
    : m_root(std::move(root)), m_fullWalkEvery(std::max(1, fullWalkEvery)) {}

int ListeningSocketsReader::walks() const {
    std::lock_guard guard(m_lock);
    return m_walks;
}

// Any recorded descriptor that vanished or now names another socket returns false, which forces a
// new walk. With no holders recorded, this returns true.
bool ListeningSocketsReader::holdersStillHold() const {
    // One descriptor per socket found: still the same socket, so still the same process.
    const QString procFolder = joinRoot(m_root, "/proc");
    char target[64];
    for (const Holder& h : m_holders) {
        const QByteArray path = QFile::encodeName(procFolder + '/' + QString::number(h.pid) + "/fd/") + h.descriptor;
        const ssize_t n = ::readlink(path.constData(), target, sizeof target - 1);
        if (n <= 9 || memcmp(target, "socket:[", 8) != 0) return false;
        if (QByteArray::fromRawData(target + 8, n - 9).toULongLong() != h.inode) return false;
    }
    return true;
}

// Called only from read with m_lock held. It resets the reuse counters, records the inode set,
// finds holders again, and reads each holding process's command and working folder once.
void ListeningSocketsReader::walk(const QSet<quint64>& inodes) {
    ++m_walks;
    m_walked = true;
    m_readsSinceWalk = 0;
    m_walkedInodes = inodes;
    m_commands.clear();
    m_folders.clear();
    const QString procFolder = joinRoot(m_root, "/proc");
    m_holders = socketDescriptors(procFolder, inodes);
    for (const Holder& h : std::as_const(m_holders))
        if (!m_commands.contains(h.pid)) {
            m_commands.insert(h.pid, QString::fromUtf8(readFirstLine(procFolder + '/' + QString::number(h.pid) + "/comm")
                                                           .value_or(QByteArray())));
            m_folders.insert(h.pid, processWorkingFolder(procFolder, h.pid));
        }
}

QString processWorkingFolder(const QString& procFolder, qint32 pid) {
    const QByteArray link = QFile::encodeName(procFolder + '/' + QString::number(pid) + "/cwd");
    QByteArray target(4096, Qt::Uninitialized);
    // A result that fills the whole 4096-byte buffer is treated as cut.
    const ssize_t n = ::readlink(link.constData(), target.data(), size_t(target.size()));
    // A longer target than the buffer holds is cut: no folder rather than a wrong one.
    if (n <= 0 || n >= target.size()) return {};
    target.truncate(n);
    // The kernel marks a folder that was removed by appending " (deleted)": no folder is there to
    // name the process by (a folder really named so is taken as unknown too, which only costs its name).
    if (target.endsWith(" (deleted)")) return {};
    return QFile::decodeName(target);
}

// Sockets are gathered before the lock is taken. Diagnostics are used only on the real machine;
// otherwise, or when they fail, both text tables are read.
QList<ListeningSocket> ListeningSocketsReader::read() {
    QList<Listener> listeners;
    const bool realMachine = m_root.isEmpty() || m_root == QLatin1String("/");
    if (auto asked = realMachine ? listenersFromDiagnostics() : std::nullopt) {
        listeners = std::move(*asked);
    } else {
        collect(joinRoot(m_root, "/proc/net/tcp"), 4, listeners);
        collect(joinRoot(m_root, "/proc/net/tcp6"), 6, listeners);
    }
    QSet<quint64> inodes;
    for (const Listener& l : listeners) inodes.insert(l.inode);

    std::lock_guard guard(m_lock);
    // With no listeners, the earlier walk is forgotten so the next non-empty read walks again.
    if (listeners.isEmpty()) {
        m_walked = false;
        m_holders.clear();
        return {};
    }
    // Holders are reused only for the same inode set, while the holder check passes, and for fewer
    // than fullWalkEvery reads since the walk. With 5, a walk sets the count to 0, the next four
    // reads raise it to 4, and the fifth read after the walk fails 4 + 1 < 5 and walks again.
    const bool fresh = m_walked && inodes == m_walkedInodes && m_readsSinceWalk + 1 < m_fullWalkEvery && holdersStillHold();
    if (fresh) ++m_readsSinceWalk;
    else walk(inodes);

    QHash<quint64, QList<int>> byInode;
    // One inode can map to several listener indices.
    for (int i = 0; i < listeners.size(); ++i) byInode[listeners[i].inode].append(i);
    QList<ListeningSocket> result;
    // Holders come grouped by process, so each run of equal pids is one process. Its listeners are
    // collected once each, even when several descriptors share a socket, then ordered IPv4 before
    // IPv6 and by source order within a family.
    for (qsizetype at = 0; at < m_holders.size();) {
        const qint32 pid = m_holders[at].pid;
        QList<int> found;
        for (; at < m_holders.size() && m_holders[at].pid == pid; ++at)
            for (int index : byInode.value(m_holders[at].inode))
                if (!found.contains(index)) found.append(index);
        std::sort(found.begin(), found.end(), [&](int a, int b) {
            if (listeners[a].family != listeners[b].family) return listeners[a].family < listeners[b].family;
            return listeners[a].order < listeners[b].order;
        });
        for (int index : found)
            result.append(ListeningSocket{m_commands.value(pid), pid, listeners[index].address, m_folders.value(pid)});
    }
    return result;
}

}  // namespace platform::machine
