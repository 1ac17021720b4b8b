// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include "platform/Locations.h"
#include "platform/NameText.h"
#include "platform/Notices.h"
#include "platform/files/OwnedFd.h"
#include "platform/files/PrivateFolder.h"

namespace platform {

namespace {

// One line each way: "activate <token>\n" from the later start, "ok\n" from the running copy.
constexpr char kRequest[] = "activate";
constexpr char kAnswer[] = "ok\n";
// not a cut: a longer line is not one this program writes, so it is refused as a stranger's
constexpr int kMaxLine = 512;

// False when the path does not fit a socket address.
bool fillAddress(sockaddr_un& address, const QByteArray& path) {
    address.sun_family = AF_UNIX;
    if (path.isEmpty() || size_t(path.size()) >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// True once the descriptor is ready for `events` within `timeoutMs`.
bool waitFor(int descriptor, short events, int timeoutMs) {
    pollfd watched{descriptor, events, 0};
    for (;;) {
        const int ready = ::poll(&watched, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        return ready > 0 && (watched.revents & (events | POLLHUP | POLLERR));
    }
}

}  // namespace

// One later start's connection, on the running copy's side: reads its one line, answers a request
// and closes; anything else, or a line longer than any this program writes, is closed unanswered.
class LaterStart : public QObject {
    Q_OBJECT
public:
    LaterStart(int descriptor, QObject* parent) : QObject(parent), m_descriptor(descriptor) {
        m_notifier = new QSocketNotifier(descriptor, QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &LaterStart::read);
    }
    ~LaterStart() override {
        delete m_notifier;
        ::close(m_descriptor);
    }

signals:
    void asked(const QByteArray& activationToken);

private:
    void read() {
        char chunk[256];
        const ssize_t n = ::recv(m_descriptor, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EAGAIN || errno == EINTR)) return;
        if (n <= 0) return end();
        m_line.append(chunk, n);
        const qsizetype newline = m_line.indexOf('\n');
        if (newline < 0) {
            if (m_line.size() > kMaxLine) end();
            return;
        }
        const QByteArray line = m_line.left(std::min<qsizetype>(newline, kMaxLine)).trimmed();
        const qsizetype space = line.indexOf(' ');
        const QByteArray verb = space < 0 ? line : line.left(space);
        if (verb == kRequest) {
            // Three bytes into an empty socket buffer: sent whole or not at all.
            ::send(m_descriptor, kAnswer, sizeof kAnswer - 1, MSG_NOSIGNAL);
            emit asked(space < 0 ? QByteArray() : SingleInstance::acceptedToken(line.mid(space + 1)));
        }
        end();
    }
    void end() {
        m_notifier->setEnabled(false);
        deleteLater();
    }

    int m_descriptor;
    QSocketNotifier* m_notifier = nullptr;
    QByteArray m_line;
};

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent) : QObject(parent) {
    QString where = folder;
    // Asked of Locations, which says nothing when XDG_RUNTIME_DIR is unset (Qt would warn on every start).
    if (where.isEmpty()) where = runtimeDirectory();
    if (where.isEmpty()) where = temporaryDirectory();
    // In a folder others may write (the shared temporary folder), another user could hold the
    // lock's name and answer on the socket's, and so decide whether this copy starts: the files
    // go to a folder of this user's alone inside it.
    const QString own = name + u'-' + QString::number(::geteuid());
    QString why;
    const auto folderOfItsOwn = files::privateFolderWithin(QDir::cleanPath(where), own, &why);
    if (!folderOfItsOwn) {
        m_noPrivateFolder = {QDir::cleanPath(where) + u'/' + own, why};
        return;
    }
    const QDir dir(*folderOfItsOwn);
    m_lockPath = dir.filePath(name + QStringLiteral(".lock"));
    m_socketPath = dir.filePath(name + QStringLiteral(".socket"));
}

bool SingleInstance::peerRunsAs(int descriptor, uid_t user) {
    ucred peer{};
    socklen_t length = sizeof peer;
    return ::getsockopt(descriptor, SOL_SOCKET, SO_PEERCRED, &peer, &length) == 0 && length == sizeof peer &&
           peer.uid == user;
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
    stopListening();
    if (m_lockDescriptor >= 0) ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
}

SingleInstance::Lock SingleInstance::tryLock() {
    if (m_lockDescriptor >= 0) return Lock::taken;
    if (m_lockPath.isEmpty()) return Lock::noPlace;
    // The lock file first, then a second name: something of the user's in the first place (a
    // folder, a dangling link, a FIFO) is not a running copy, and every copy falls back alike.
    for (const QString& path : {m_lockPath, m_lockPath + QStringLiteral(".2")}) {
        // The runtime folder is the user's own; a link planted in place of the lock is not followed.
        const int fd = ::open(QFile::encodeName(path).constData(),
                              O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY, 0600);
        if (fd < 0) continue;
        struct stat st {};
        // Another user's file is no lock of this user's copies, whoever holds it.
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid()) {
            ::close(fd);
            continue;
        }
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            ::close(fd);
            return Lock::heldByAnother;
        }
        m_lockDescriptor = fd;
        return Lock::taken;
    }
    return Lock::noPlace;
}

QByteArray SingleInstance::acceptedToken(const QByteArray& raw) {
    if (raw.size() > 255) return {};
    for (const char c : raw)
        if (c <= ' ' || c > '~') return {};
    return raw;
}

SingleInstance::Role SingleInstance::claim(const QByteArray& activationToken, std::chrono::milliseconds patience) {
    const QByteArray token = acceptedToken(activationToken);
    const QDeadlineTimer deadline(patience);
    // A copy that died holds no lock any more; one that runs for weeks keeps it.
    for (;;) {
        const Lock lock = tryLock();
        if (lock == Lock::taken) return Role::running;
        // The running copy may hold the lock and not listen yet (it is still opening its window).
        if (askRunningCopy(token, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0))))
            return Role::handedOver;
        // No lock can be made and no copy answers its socket: nothing shows another copy runs,
        // so this one runs, and says that a later start cannot be told it does.
        if (lock == Lock::noPlace && m_lockPath.isEmpty()) {
            notices::say({QStringLiteral("One-Copy Lock Not Taken"),
                          QStringLiteral("Harborstead found no folder only you can write for its lock file: %1 is %2. "
                                         "A later start may open a second window.")
                              .arg(names::inSentence(m_noPrivateFolder.first), m_noPrivateFolder.second),
                          "Harborstead found no folder only this user can write for its lock file: " +
                              QFile::encodeName(m_noPrivateFolder.first) + " is " + m_noPrivateFolder.second.toLocal8Bit() +
                              ". A later start may open a second window."});
            return Role::running;
        }
        if (lock == Lock::noPlace) {
            notices::say({QStringLiteral("One-Copy Lock Not Taken"),
                          QStringLiteral("Harborstead could not make its lock file at %1, as something else is in "
                                         "its place; a later start may open a second window.")
                              .arg(m_lockPath),
                          "Harborstead could not make its lock file at " + QFile::encodeName(m_lockPath) +
                              ", as something else is in its place; a later start may open a second window."});
            return Role::running;
        }
        if (deadline.hasExpired()) return Role::noAnswer;
        QThread::msleep(50);
    }
}

bool SingleInstance::askRunningCopy(const QByteArray& token, std::chrono::milliseconds patience) const {
    const auto deadline = std::chrono::steady_clock::now() + patience;
    // The time left, at least a moment, so the last poll still looks once.
    const auto remainingMs = [deadline] {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        return int(std::clamp<qint64>(left.count(), 1, 60000));
    };
    sockaddr_un address{};
    if (!fillAddress(address, QFile::encodeName(m_socketPath))) return false;
    const OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    if (!socket.isOpen()) return false;
    // A Unix socket connects at once or not at all (no listener, or its queue full): the caller
    // tries again.
    if (::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) return false;
    // Only a copy of this user's is handed the start: another user's process answering here is none.
    if (!peerRunsAs(socket.get(), ::geteuid())) return false;
    QByteArray request(kRequest);
    if (!token.isEmpty()) request += ' ' + token;
    request += '\n';
    qsizetype sent = 0;
    while (sent < request.size()) {
        if (!waitFor(socket.get(), POLLOUT, remainingMs())) return false;
        const ssize_t n = ::send(socket.get(), request.constData() + sent, size_t(request.size() - sent), MSG_NOSIGNAL);
        if (n < 0 && errno != EAGAIN && errno != EINTR) return false;
        if (n > 0) sent += n;
    }
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kMaxLine) {
        if (!waitFor(socket.get(), POLLIN, remainingMs())) break;
        char chunk[64];
        const ssize_t n = ::recv(socket.get(), chunk, sizeof chunk, 0);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) break;
        if (n > 0) answer.append(chunk, n);
    }
    return answer == kAnswer;
}

bool SingleInstance::listen() {
    if (m_listenDescriptor >= 0) return true;
    if (m_socketPath.isEmpty()) return false;  // no folder of this user's alone: said when the lock was not taken
    const auto fail = [this](const char* what) {
        const int reason = errno;
        const QString why = QStringLiteral("%1: %2").arg(QString::fromLatin1(what), QString::fromLocal8Bit(std::strerror(reason)));
        notices::say({QStringLiteral("Later Starts Not Answered"),
                      QStringLiteral("Harborstead cannot listen for later starts on %1: %2.").arg(names::inSentence(m_socketPath), why),
                      "Harborstead cannot listen for later starts on " + QFile::encodeName(m_socketPath) + ": " +
                          why.toLocal8Bit(),
                      QString(),
                      QStringLiteral("Harborstead could not listen for later starts on %1: %2.")
                          .arg(names::inSentence(m_socketPath), why)});
        return false;
    };
    const QByteArray finalPath = QFile::encodeName(m_socketPath);
    // Made in a folder of its own that only this user can enter, given this user's access alone,
    // then put in place: no other user can reach the socket in the moment between. Holding the
    // lock means no other copy listens, so a socket file in the place is a dead copy's and is
    // replaced.
    QByteArray folder = finalPath + ".XXXXXX";
    if (!::mkdtemp(folder.data())) return fail("a private folder cannot be made");
    const QByteArray madePath = folder + "/s";
    sockaddr_un address{};
    OwnedFd socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0));
    const char* failedStep = nullptr;
    if (!socket.isOpen()) failedStep = "no socket";
    else if (!fillAddress(address, madePath)) failedStep = "the path is too long for a socket";
    else if (::bind(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) failedStep = "bind";
    else if (::chmod(madePath.constData(), 0600) != 0) failedStep = "chmod";
    else if (::listen(socket.get(), 16) != 0) failedStep = "listen";
    else if (::rename(madePath.constData(), finalPath.constData()) != 0) failedStep = "rename";
    if (failedStep) {
        const int reason = errno;
        ::unlink(madePath.constData());
        ::rmdir(folder.constData());
        errno = reason;
        return fail(failedStep);
    }
    ::rmdir(folder.constData());
    m_listenDescriptor = socket.release();
    m_acceptNotifier = new QSocketNotifier(m_listenDescriptor, QSocketNotifier::Read, this);
    connect(m_acceptNotifier, &QSocketNotifier::activated, this, [this] {
        for (;;) {
            const int connection = ::accept4(m_listenDescriptor, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
            if (connection < 0) return;
            // Another user's process does not raise this user's window.
            if (!peerRunsAs(connection, ::geteuid())) {
                ::close(connection);
                continue;
            }
            auto* start = new LaterStart(connection, this);
            connect(start, &LaterStart::asked, this, &SingleInstance::activationRequested);
        }
    });
    // Later starts are not answered once the event loop has ended; the lock stays until the
    // process ends, so a start meanwhile waits and then runs as the new copy.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, &SingleInstance::stopListening);
    return true;
}

void SingleInstance::stopListening() {
    if (m_listenDescriptor < 0) return;
    delete m_acceptNotifier;
    m_acceptNotifier = nullptr;
    ::close(m_listenDescriptor);
    m_listenDescriptor = -1;
    // The socket file goes with the listener; a copy started since would hold the lock, and the
    // lock is still this one's until release().
    ::unlink(QFile::encodeName(m_socketPath).constData());
}

}  // namespace platform

#include "SingleInstance.moc"
