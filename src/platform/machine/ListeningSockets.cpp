#include "platform/machine/ListeningSockets.h"

#include "platform/machine/KernelFiles.h"

#include <QFile>
#include <QHash>
#include <algorithm>
#include <arpa/inet.h>
#include <cstring>
#include <unistd.h>

namespace platform::machine {

QString formatKernelSocketAddress(const QByteArray& hexAddress) {
    const qsizetype colon = hexAddress.indexOf(':');
    if (colon < 0) return {};
    const QByteArray host = hexAddress.left(colon);
    bool ok = false;
    const uint port = hexAddress.mid(colon + 1).toUInt(&ok, 16);
    if (!ok || port > 65535) return {};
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

struct Listener {
    quint64 inode = 0;
    QString address;
    int family = 0;  // 4 or 6
    int order = 0;
};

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

}  // namespace

QList<ListeningSocket> readListeningSockets(const QString& root) {
    QList<Listener> listeners;
    collect(joinRoot(root, "/proc/net/tcp"), 4, listeners);
    collect(joinRoot(root, "/proc/net/tcp6"), 6, listeners);
    if (listeners.isEmpty()) return {};
    QHash<quint64, QList<int>> byInode;
    for (int i = 0; i < listeners.size(); ++i) byInode[listeners[i].inode].append(i);

    const QString procFolder = joinRoot(root, "/proc");
    QList<qint32> pids;
    for (const QByteArray& name : listFolder(procFolder)) {
        bool ok = false;
        const qint32 pid = name.toInt(&ok);
        if (ok && pid > 0) pids.append(pid);
    }
    std::sort(pids.begin(), pids.end());

    QList<ListeningSocket> result;
    char target[64];
    for (qint32 pid : pids) {
        const QString pidFolder = procFolder + '/' + QString::number(pid);
        const QString fdFolder = pidFolder + "/fd";
        QList<int> found;
        for (const QByteArray& fd : listFolder(fdFolder)) {
            const QByteArray link = QFile::encodeName(fdFolder) + '/' + fd;
            const ssize_t n = ::readlink(link.constData(), target, sizeof target - 1);
            if (n <= 8 || memcmp(target, "socket:[", 8) != 0) continue;
            const quint64 inode = QByteArray(target + 8, n - 9).toULongLong();
            const auto it = byInode.constFind(inode);
            if (it == byInode.constEnd()) continue;
            for (int index : *it)
                if (!found.contains(index)) found.append(index);
        }
        if (found.isEmpty()) continue;
        std::sort(found.begin(), found.end(), [&](int a, int b) {
            if (listeners[a].family != listeners[b].family) return listeners[a].family < listeners[b].family;
            return listeners[a].order < listeners[b].order;
        });
        const QString command = QString::fromUtf8(readFirstLine(pidFolder + "/comm").value_or(QByteArray()));
        for (int index : found) result.append(ListeningSocket{command, pid, listeners[index].address});
    }
    return result;
}

}  // namespace platform::machine
