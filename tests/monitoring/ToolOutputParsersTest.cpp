// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include "Fixtures.h"
#include "monitoring/sampling/BluetoothScan.h"
#include "monitoring/sampling/ListeningPortsScan.h"
#include "monitoring/macos_output_parsers/TopDiskParser.h"
#include "platform/machine/FixtureTree.h"
#include "platform/machine/ListeningSockets.h"

// Units are binary powers, so "1.5T" is 1.5 × 2^40 = 1649267441664 and "7k" is 7 × 1024 = 7168,
// whatever the case of the unit. A comma on either side is ignored, and an unknown suffix such as
// "X" leaves the plain number. Text that is not a number, empty text, or a count too large for
// qint64 gives 0.
TEST(TopDiskParser, ByteCountsWithUnits) {
    struct Case {
        const char* text;
        qint64 bytes;
    };
    for (const Case& c : {Case{"210G", 210LL * 1073741824}, Case{"0B", 0}, Case{"1.5T", 1649267441664LL},
                          Case{"512K,", 524288}, Case{",98M", 98LL * 1048576}, Case{"7k", 7168}, Case{"42", 42},
                          Case{"12X", 12}, Case{"abc", 0}, Case{"", 0}, Case{"99999999999999T", 0}})
        EXPECT_EQ(TopDiskParser::parseTopByteCount(c.text), c.bytes) << c.text;
}

TEST(TopDiskParser, ReadsTheDisksLineOfARecordedSummary) {
    const QString output = recordedOutput("top-summary.txt");
    ASSERT_FALSE(output.isEmpty());
    // The recorded "Disks:" line yields the byte part of its read and written figures, 210G and
    // 98G, converted as above.
    EXPECT_EQ(TopDiskParser::parseTopDiskTotals(output),
              (TopDiskParser::DiskTotals{210LL * 1073741824, 98LL * 1073741824}));
    // Zero figures, a Disks line that lacks its written part, and a line from another section all
    // give a default-constructed DiskTotals.
    EXPECT_EQ(TopDiskParser::parseTopDiskTotals("Disks: 0/0B read, 0/0B written.\n"), (TopDiskParser::DiskTotals{}));
    EXPECT_EQ(TopDiskParser::parseTopDiskTotals("Disks: 1/2G read\n"), (TopDiskParser::DiskTotals{}));
    EXPECT_EQ(TopDiskParser::parseTopDiskTotals("Networks: packets: 1/2G in\n"), (TopDiskParser::DiskTotals{}));
}

TEST(ListeningPortsScan, RecordedListingGivesDevelopmentPortsAndServers) {
    // The lsof text is first split into ListenerLine records; classify then turns them into ports
    // and servers, with the home folder as the fallback project path.
    const auto lines = ListeningPortsScan::parseLsofOutput(recordedOutput("lsof-listen.txt"));
    const ListeningPortsScan::Result r = ListeningPortsScan::classify(lines, "/Users/maria");

    QStringList ports;
    for (const auto& p : r.ports) ports << QString("%1 %2 %3 %4").arg(p.port).arg(p.processName).arg(p.pid).arg(p.interface);
    // Ports come sorted by port number, one per process and port, each with the interface its
    // address binds: a loopback address reads "localhost" and a wildcard reads "all interfaces".
    EXPECT_EQ(ports, (QStringList{"3000 node 4120 localhost", "5173 vite 8123 all interfaces",
                                  "5432 postgres 822 localhost", "7878 cargo 7001 all interfaces",
                                  "8000 Python 3399 localhost", "8080 myserver 5511 all interfaces",
                                  "27999 mongod 907 localhost"}));

    QStringList servers;
    for (const auto& s : r.servers) servers << s.projectName + " | " + s.command + (s.isLocalhost ? " | local" : "");
    // Servers come in a different order from ports. A known program gets its table label (node
    // becomes "Node.js Server") and an unknown one its capitalised name. The command is the
    // process name followed by its port.
    EXPECT_EQ(servers, (QStringList{"Node.js Server | node: 3000 | local", "PostgreSQL | postgres: 5432 | local",
                                    "Myserver | myserver: 8080", "MongoDB | mongod: 27999 | local",
                                    "Cargo | cargo: 7878", "Python Server | Python: 8000 | local",
                                    "Vite App | vite: 5173"}));
    ASSERT_FALSE(r.servers.isEmpty());
    // lsof text names no project folder, so the first server falls back to the home folder; its id
    // joins pid and port as "pid_port".
    EXPECT_EQ(r.servers[0].projectPath, "/Users/maria");
    EXPECT_EQ(r.servers[0].id, "4120_3000");
}

TEST(ListeningPortsScan, LocalAddressesAndFirstLineWins) {
    using ListeningPortsScan::ListenerLine;
    // Three of the seven lines are dropped: the second node 10 line repeats a pid and port,
    // "noport" has no port, and "*:http" has a service name where a number should be.
    const auto r = ListeningPortsScan::classify(
        {ListenerLine{"node", "10", "[::1]:3000"}, ListenerLine{"node", "10", "127.0.0.1:3000"},
         ListenerLine{"node", "11", "*:3000"}, ListenerLine{"node", "12", "[::]:4000"},
         ListenerLine{"google", "13", "*:1"}, ListenerLine{"nginx", "14", "noport"},
         ListenerLine{"nginx", "15", "*:http"}},
        "/home/u");
    ASSERT_EQ(r.ports.size(), 4);
    // Port 1 sorts before all the others.
    EXPECT_EQ(r.ports[0].processName, "google");  // "go" inside a name counts as a development tool
    EXPECT_EQ(r.ports[1].id, "10_3000");
    EXPECT_EQ(r.ports[1].interface, "localhost");  // the IPv6 loopback is local too; its line came first
    EXPECT_EQ(r.ports[2].id, "11_3000");
    EXPECT_EQ(r.ports[2].interface, "all interfaces");
    // "[::]" is the IPv6 wildcard, so port 4000 is open on all interfaces.
    EXPECT_EQ(r.ports[3].port, 4000);
    EXPECT_EQ(r.ports[3].interface, "all interfaces");
    // Every kept port also becomes a server; in the server list google comes last, labelled by
    // capitalising its name.
    ASSERT_EQ(r.servers.size(), 4);
    EXPECT_EQ(r.servers[3].projectName, "Google");
}

TEST(ListeningPortsScan, LabelsAndCapitalisation) {
    // A program in the label table takes the table's text. "my CUSTOM tool" matches nothing, so it
    // is title-cased word by word, with the rest of each word lowered.
    EXPECT_EQ(ListeningPortsScan::serverLabel("redis-server"), "Redis Server");
    EXPECT_EQ(ListeningPortsScan::serverLabel("denod"), "Deno Server");
    EXPECT_EQ(ListeningPortsScan::serverLabel("my CUSTOM tool"), "My Custom Tool");
    EXPECT_EQ(ListeningPortsScan::serverLabel("nextjs-node"), "Node.js Server");  // first match in table order
}

TEST(ListeningPortsScan, KernelSocketsFlowIntoTheSameRules) {
    // Sockets from the kernel reader are turned into the same ListenerLine shape, so classify
    // applies one set of rules to both sources. Here sshd is dropped, and the numeric pid becomes
    // the pid part of the id.
    const auto lines = ListeningPortsScan::linesFromSockets(
        {{"node", 4120, "127.0.0.1:3000"}, {"sshd", 700, "*:22"}, {"python3", 900, "[::1]:8000"}});
    const auto r = ListeningPortsScan::classify(lines, "/home/u");
    ASSERT_EQ(r.ports.size(), 2);
    EXPECT_EQ(r.ports[0].id, "4120_3000");
    EXPECT_EQ(r.ports[1].interface, "localhost");
    EXPECT_EQ(r.servers[1].projectName, "Python Server");
}

// Two servers of one program are told apart by their projects: the folder each runs in, read from
// its working-folder link through the platform's socket reader. One started from the home folder
// itself, or from outside the home, names no project and keeps its program's name. Both once read
// "Python Server".
TEST(ListeningPortsScan, ServersAreNamedByTheProjectFolderTheyRunIn) {
    // FixtureTree builds a fake file system root and readListeningSockets is pointed at it, so the
    // /proc paths below live under t.root().
    FixtureTree t;
    const QString home = t.root() + "/home/ana";
    // The columns follow the kernel's TCP table; only the local address and the inode column
    // matter here, since the inode is what a process's socket link names.
    const QByteArray header = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n";
    const auto line = [](int slot, const char* address, int inode) {
        return QByteArray("   ") + QByteArray::number(slot) + ": " + address +
               " 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 " + QByteArray::number(inode) +
               " 1 0 100 0 0 10 0\n";
    };
    // Five listening sockets with inodes 111 to 555, one for each process below.
    t.put("/proc/net/tcp", header + line(0, "0100007F:1F40", 111) + line(1, "0100007F:1F41", 222) +
                               line(2, "0100007F:1F42", 333) + line(3, "0100007F:1F43", 444) +
                               line(4, "0100007F:1F44", 555));
    struct Process {
        const char* pid;
        int inode;
        QString cwd;  // empty: no readable link
    };
    const Process processes[] = {{"501", 111, home + "/webapp"},
                                 {"502", 222, home + "/vitesite/"},
                                 {"503", 333, home},
                                 {"504", 444, QString()},
                                 // Its folder was removed while it ran: the kernel marks the link so.
                                 {"505", 555, home + "/webapp (deleted)"}};
    // Each process owns one socket through fd 3, whose link reads "socket:[inode]"; that link is
    // how the reader ties a port to a pid, while comm gives the process name.
    for (const Process& p : processes) {
        t.put(QString("/proc/%1/comm").arg(p.pid), "python3\n");
        t.link(QString("/proc/%1/fd/3").arg(p.pid), QString("socket:[%1]").arg(p.inode));
        if (!p.cwd.isEmpty()) t.link(QString("/proc/%1/cwd").arg(p.pid), p.cwd);
    }
    const auto r = ListeningPortsScan::classify(
        ListeningPortsScan::linesFromSockets(platform::machine::readListeningSockets(t.root())), home);
    ASSERT_EQ(r.servers.size(), 5);
    QStringList names, paths;
    for (const auto& s : r.servers) {
        names << s.projectName;
        paths << s.projectPath;
    }
    // A trailing slash is dropped from both the folder name and its path. The home folder itself,
    // an unreadable link and a "(deleted)" folder all fall back to the program's label, with home
    // as the path.
    EXPECT_EQ(names, (QStringList{"webapp", "vitesite", "Python Server", "Python Server", "Python Server"}));
    EXPECT_EQ(paths, (QStringList{home + "/webapp", home + "/vitesite", home, home, home}));

    struct Case {
        QString folder, name;
    } cases[] = {{"/srv/site", ""}, {home + "-other/site", ""}, {home + "/code/shop", "shop"}, {"/", ""}, {"", ""}};
    for (const Case& c : cases) EXPECT_EQ(ListeningPortsScan::projectFolderName(c.folder, home), c.name) << c.folder.toStdString();
}

// The socket table lists servers in no order of their own: a server that started later is listed
// after those already running (so a list on screen takes it at its end), and the ports of one
// process keep the table's order.
TEST(ListeningPortsScan, ServersAreListedInTheOrderTheyStarted) {
    // Builds a server that started at the given tick count; pid and port make each one
    // recognisable in the result.
    const auto server = [](qint32 pid, qint64 port, quint64 started) {
        DevProjectServerInfo s("p" + QString::number(pid), "/src", port, pid, "node", "vite", true);
        s.startTicks = started;
        return s;
    };
    QList<DevProjectServerInfo> servers = {server(900, 8000, 5000), server(40, 5173, 100), server(900, 3000, 5000),
                                           server(7, 4000, 2500)};
    // Servers are sorted by start ticks, earliest first. The two servers of pid 900 share a start
    // time and keep their input order, 8000 before 3000.
    ListeningPortsScan::orderByStart(servers);
    QStringList order;
    for (const DevProjectServerInfo& s : servers) order << QString::number(s.pid) + ":" + QString::number(s.port);
    EXPECT_EQ(order, (QStringList{"40:5173", "7:4000", "900:8000", "900:3000"}));
}

TEST(BluetoothScan, RecordedRegistryListingGivesPeripheralsWithTypes) {
    // Each peripheral is shown as id|name|battery|type; here the id is the device's name, and the
    // curly apostrophe has to come through the UTF-8 decoding intact.
    const auto list = BluetoothScan::parseIoregOutput(recordedOutput("ioreg-hid.txt"));
    QStringList shown;
    for (const auto& p : list) shown << QString("%1|%2|%3|%4").arg(p.id, p.name).arg(p.batteryPercent).arg(p.deviceType);
    EXPECT_EQ(shown, (QStringList{"Magic Trackpad|Magic Trackpad|78|trackpad",
                                  QString::fromUtf8("Maria’s AirPods Pro|Maria’s AirPods Pro|41|airpods"),
                                  "Magic Keyboard with Touch ID|Magic Keyboard with Touch ID|100|keyboard",
                                  "Beats Solo|Beats Solo|66|headphones"}));
    EXPECT_TRUE(BluetoothScan::parseIoregOutput("").isEmpty());
}

TEST(BluetoothScan, KernelPeripheralBatteriesBecomePeripherals) {
    // A name of only spaces is dropped. The type comes from the name, and iconName maps the mouse
    // type to "magicmouse".
    const auto list = BluetoothScan::fromPeripheralBatteries({{"MX Master 3 Mouse", 55}, {"  ", 10}, {"WH-1000XM4", 80}});
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].deviceType, "mouse");
    EXPECT_EQ(list[0].iconName(), "magicmouse");
    EXPECT_EQ(list[1].deviceType, "headphones");
    EXPECT_EQ(list[1].batteryPercent, 80);
}
