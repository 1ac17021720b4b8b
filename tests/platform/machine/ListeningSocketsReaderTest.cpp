// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "platform/machine/FixtureTree.h"
#include "platform/machine/ListeningSockets.h"

#include <QFile>
#include <arpa/inet.h>
#include <functional>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

using namespace platform::machine;

TEST(ListeningSocketsReader, AddressesAreWrittenAsAPortListerPrintsThem) {
    struct Case {
        const char* kernel;
        const char* shown;
    };
    for (const Case& c : {Case{"0100007F:0BB8", "127.0.0.1:3000"}, Case{"00000000:1F90", "*:8080"},
                          Case{"0101A8C0:0050", "192.168.1.1:80"},
                          Case{"00000000000000000000000001000000:1435", "[::1]:5173"},
                          Case{"00000000000000000000000000000000:0016", "*:22"},
                          Case{"0000000000000000FFFF00000100007F:0BB8", "[::ffff:127.0.0.1]:3000"},
                          Case{"0100007F", ""}, Case{"XYZ:0050", ""}, Case{"0100007F:FFFFF", ""}})
        EXPECT_EQ(formatKernelSocketAddress(c.kernel), c.shown) << c.kernel;
}

TEST(ListeningSocketsReader, MapsListeningInodesToProcessesInProcessOrder) {
    FixtureTree t;
    // Columns as in the kernel's table: the fourth field is the state, 0A listening and 01
    // connected, and the tenth is the socket inode.
    const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    t.put("/proc/net/tcp", header +
          "   0: 0100007F:0BB8 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 111 1 0 100 0 0 10 0\n"
          "   1: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 222 1 0 100 0 0 10 0\n"
          "   2: 0100007F:9C40 0100007F:0BB8 01 00000000:00000000 00:00000000 00000000  1000        0 333 1 0 100 0 0 10 0\n"
          "   3: 00000000:0016 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 444 1 0 100 0 0 10 0\n");
    t.put("/proc/net/tcp6", header +
          "   0: 00000000000000000000000001000000:0BB8 00000000000000000000000000000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 555 1 0 100 0 0 10 0\n");
    // node (4120) holds 111 and 555; python (900) holds 222 and the connected socket 333; a forked
    // python worker (1000) shares 222; nobody visible holds 444.
    t.put("/proc/4120/comm", "node\n");
    t.link("/proc/4120/fd/3", "socket:[555]");
    t.link("/proc/4120/fd/4", "socket:[111]");
    // A descriptor that is not a socket, like this one, must add nothing.
    t.link("/proc/4120/fd/5", "/dev/null");
    t.put("/proc/900/comm", "python3\n");
    t.link("/proc/900/fd/7", "socket:[222]");
    t.link("/proc/900/fd/8", "socket:[333]");
    t.put("/proc/1000/comm", "python3\n");
    t.link("/proc/1000/fd/3", "socket:[222]");
    // Folders under /proc that are not process numbers must add nothing to the answer.
    t.mkdir("/proc/self");
    t.mkdir("/proc/sys");

    const QList<ListeningSocket> sockets = readListeningSockets(t.root());
    // Only listening sockets someone holds appear: 333 is connected and 444 has no holder.
    // Processes come in numeric order, 900, 1000, 4120, not text order, and node's IPv4 socket
    // comes before its IPv6 one although fd 3 holds the IPv6 one.
    const QList<ListeningSocket> expected = {
        {"python3", 900, "*:8080"},
        {"python3", 1000, "*:8080"},
        {"node", 4120, "127.0.0.1:3000"},
        {"node", 4120, "[::1]:3000"},
    };
    EXPECT_EQ(sockets, expected);
}

TEST(ListeningSocketsReader, MissingTablesGiveNoSockets) {
    FixtureTree t;
    // An empty tree, with no /proc/net tables at all, gives no sockets rather than failing.
    EXPECT_TRUE(readListeningSockets(t.root()).isEmpty());
}

// Read again and again, the reader walks every process's descriptors only when it must: a new
// listening socket, a holder that let its socket go, or every few readings (a forked worker that
// inherited a socket shows up by then). Between walks its answer is the walk's.
TEST(ListeningSocketsReader, WalksTheDescriptorsAgainOnlyWhenTheSocketsOrTheirHoldersChange) {
    FixtureTree t;
    const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    // Builds one listening (0A) row for the given slot, local address and inode, with the other
    // columns fixed.
    const auto line = [](int slot, const char* address, int inode) {
        return QByteArray("   ") + QByteArray::number(slot) + ": " + address +
               " 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 " + QByteArray::number(inode) +
               " 1 0 100 0 0 10 0\n";
    };
    t.put("/proc/net/tcp", header + line(0, "0100007F:0BB8", 111) + line(1, "00000000:1F90", 222));
    t.put("/proc/4120/comm", "node\n");
    t.link("/proc/4120/fd/4", "socket:[111]");
    t.put("/proc/900/comm", "python3\n");
    t.link("/proc/900/fd/7", "socket:[222]");
    const ListeningSocket node{"node", 4120, "127.0.0.1:3000"}, python{"python3", 900, "*:8080"},
        worker{"python3", 1000, "*:8080"}, redis{"redis-server", 50, "127.0.0.1:6379"};

    // The 3 is the period of the forced walk, counted in readings: the walk of step seven comes
    // three readings after the one of step four.
    ListeningSocketsReader reader(t.root(), 3);
    struct Step {
        const char* what;
        std::function<void()> change;
        int walks;
        QList<ListeningSocket> expected;
    };
    const QList<Step> steps = {
        {"first reading", [] {}, 1, {python, node}},
        {"nothing changed", [] {}, 1, {python, node}},
        {"a new listening socket",
         [&] {
             t.put("/proc/net/tcp", header + line(0, "0100007F:0BB8", 111) + line(1, "00000000:1F90", 222) +
                                        line(2, "0100007F:18EB", 666));
             t.put("/proc/50/comm", "redis-server\n");
             t.link("/proc/50/fd/6", "socket:[666]");
         },
         2, {redis, python, node}},
        {"a holder closed its socket, which another still holds",
         [&] {
             t.put("/proc/1000/comm", "python3\n");
             t.link("/proc/1000/fd/3", "socket:[222]");
             // QFile::link does not replace an existing entry, so the socket link is removed
             // before fd 7 is pointed at /dev/null.
             t.remove("/proc/900/fd/7");
             t.link("/proc/900/fd/7", "/dev/null");
         },
         3, {redis, worker, node}},
        {"a forked worker inherits a socket: seen at the next periodic walk",
         [&] { t.link("/proc/900/fd/9", "socket:[222]"); }, 3, {redis, worker, node}},
        {"still the walk's answer", [] {}, 3, {redis, worker, node}},
        {"the walk of every third reading", [] {}, 4, {redis, python, worker, node}},
        {"the sockets closed", [&] { t.put("/proc/net/tcp", header); }, 4, {}},
        {"listening again", [&] { t.put("/proc/net/tcp", header + line(0, "0100007F:0BB8", 111)); }, 5, {node}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.change();
        EXPECT_EQ(reader.read(), step.expected);
        // walks counts descriptor walks so far and grows only on steps 1, 3, 4, 7 and 9; on the
        // other steps the answer is the last walk's, even when stale, as with process 900's new fd
        // 9 in steps 5 and 6, and emptied tables give an empty answer without a walk in step 8.
        EXPECT_EQ(reader.walks(), step.walks);
    }
}

namespace {

// A socket listening on the loopback address of `family` at a port the system picks; -1 when the
// machine has no such address.
int listenOnLoopback(int family, int& port) {
    // SOCK_CLOEXEC keeps the socket out of any child process.
    const int fd = ::socket(family, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    // The zeroed address leaves the port 0, so bind lets the system pick a free one, which
    // getsockname reads back.
    sockaddr_storage address{};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto* a = reinterpret_cast<sockaddr_in*>(&address);
        a->sin_family = AF_INET;
        a->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *a;
    } else {
        auto* a = reinterpret_cast<sockaddr_in6*>(&address);
        a->sin6_family = AF_INET6;
        a->sin6_addr = in6addr_loopback;
        length = sizeof *a;
    }
    // If bind, listen or getsockname fails, the descriptor is closed and -1 returned, as when the
    // machine has no IPv6 loopback.
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), length) != 0 || ::listen(fd, 1) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        return -1;
    }
    // The port is in network byte order, and ntohs turns it into a plain number.
    port = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in*>(&address)->sin_port
                                   : reinterpret_cast<sockaddr_in6*>(&address)->sin6_port);
    return fd;
}

}  // namespace

// On the real machine the listening sockets are asked of the kernel directly; the answer is the
// one the text tables give, address for address and in the same order.
TEST(ListeningSocketsReader, TheRealMachineAnswersAsItsTextTables) {
    int port4 = 0, port6 = 0;
    const int fd4 = listenOnLoopback(AF_INET, port4);
    ASSERT_GE(fd4, 0);
    // IPv6 may be missing, so only IPv4 is asserted; fd6 stays -1 then and the IPv6 checks are
    // skipped.
    const int fd6 = listenOnLoopback(AF_INET6, port6);
    const qint32 self = qint32(::getpid());

    // Only this process's sockets are compared, since other processes may open or close theirs
    // between the two readings.
    QList<ListeningSocket> asked;
    for (const ListeningSocket& s : ListeningSocketsReader().read())
        if (s.pid == self) asked.append(s);

    // The same machine seen through its text tables: copies of them, and this process's folder.
    FixtureTree t;
    // A table that cannot be opened is simply left out of the copy.
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile real(table);
        if (real.open(QIODevice::ReadOnly)) t.put(table, real.readAll());
    }
    // The fixture's process folder links to the real one, so the text reader walks this process's
    // real descriptors.
    t.link("/proc/" + QString::number(self), "/proc/" + QString::number(self));
    const QList<ListeningSocket> fromText = readListeningSockets(t.root());

    ::close(fd4);
    if (fd6 >= 0) ::close(fd6);
    EXPECT_EQ(asked, fromText);
    // Agreeing alone would let an empty answer on both sides pass, so the chosen ports must also
    // be in it.
    QStringList addresses;
    for (const ListeningSocket& s : asked) addresses.append(s.address);
    EXPECT_TRUE(addresses.contains("127.0.0.1:" + QString::number(port4))) << addresses.join(' ').toStdString();
    if (fd6 >= 0) {
        EXPECT_TRUE(addresses.contains("[::1]:" + QString::number(port6))) << addresses.join(' ').toStdString();
    }
}
