// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Files a program meets where it expects an entry it can read: a FIFO, a listening socket, a link
// to /dev/zero, a single line of many megabytes, and property lists nested thousands of levels
// deep in both encodings (or whose values refer to one another so they multiply when built).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace testenv {

inline bool makeFifo(const QString& path) { return ::mkfifo(QFile::encodeName(path).constData(), 0644) == 0; }

// A socket bound at `path`; it stays there when the descriptor closes.
inline bool makeSocket(const QString& path) {
    const QByteArray native = QFile::encodeName(path);
    sockaddr_un address{};
    if (native.size() >= qsizetype(sizeof address.sun_path)) return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, native.constData(), size_t(native.size()));
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    const bool bound = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return bound;
}

inline bool makeLinkToZero(const QString& path) { return QFile::link(QStringLiteral("/dev/zero"), path); }

inline bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

// One line of `bytes` letters, no line break.
inline QByteArray longLine(qint64 bytes = 10 << 20) { return QByteArray(qsizetype(bytes), 'x'); }

// An XML property list of `levels` dictionaries, each inside the one before.
inline QByteArray deepXmlList(int levels) {
    return "<?xml version=\"1.0\"?><plist version=\"1.0\">" + QByteArray("<dict><key>k</key>").repeated(levels) +
           "<string/>" + QByteArray("</dict>").repeated(levels) + "</plist>";
}

// A binary property list: a top dictionary {"k": array} whose array holds `levels` arrays, each
// inside the one before; with `shared` each array refers twice to the next, so building it makes
// 2^levels arrays out of a few bytes.
inline QByteArray deepBinaryList(int levels, bool shared = false) {
    QByteArray out = "bplist00";
    QList<quint32> offsets;
    auto ref = [](quint32 v) {
        QByteArray b(4, '\0');
        for (int k = 0; k < 4; ++k) b[3 - k] = char((v >> (8 * k)) & 0xFF);
        return b;
    };
    offsets << quint32(out.size());
    out += "\x51k";  // object 0: the key "k"
    for (int i = 1; i <= levels; ++i) {
        offsets << quint32(out.size());
        if (i == levels) {
            out += char(0xA0);
        } else if (shared) {
            out += char(0xA2);
            out += ref(quint32(i + 1)) + ref(quint32(i + 1));
        } else {
            out += char(0xA1);
            out += ref(quint32(i + 1));
        }
    }
    const quint32 top = quint32(levels + 1);
    offsets << quint32(out.size());
    out += char(0xD1);
    out += ref(0) + ref(1);
    const quint32 table = quint32(out.size());
    for (const quint32 offset : offsets) out += ref(offset);
    QByteArray trailer(32, '\0');
    trailer[6] = 4;  // offset size
    trailer[7] = 4;  // reference size
    auto put = [&trailer](int at, quint64 v) {
        for (int k = 0; k < 8; ++k) trailer[at + 7 - k] = char((v >> (8 * k)) & 0xFF);
    };
    put(8, quint64(offsets.size()));
    put(16, top);
    put(24, table);
    return out + trailer;
}

// Lets go a reader blocked opening the FIFO at `path` (as a reader that does not refuse FIFOs is),
// so a failing test ends instead of hanging.
inline void releaseFifoReaders(const QString& path) {
    for (int i = 0; i < 64; ++i) {
        const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return;
        ::close(fd);
        ::usleep(1000);
    }
}

}  // namespace testenv

#include <QStringList>
#include <QTest>
#include <atomic>
#include <functional>
#include <thread>

namespace testenv {

// Runs `work` on a thread of its own and answers whether it ended within `ms` without anyone
// opening the FIFOs at `fifos` for writing. When it did not, the FIFOs are opened until it ends,
// so the test fails rather than hangs.
inline bool endsWithoutWaitingOn(const QStringList& fifos, const std::function<void()>& work, int ms = 20000) {
    std::atomic<bool> done{false};
    std::thread thread([&] {
        work();
        done = true;
    });
    const bool ended = QTest::qWaitFor([&] { return done.load(); }, ms);
    while (!done.load())
        for (const QString& fifo : fifos) releaseFifoReaders(fifo);
    thread.join();
    return ended;
}

}  // namespace testenv
