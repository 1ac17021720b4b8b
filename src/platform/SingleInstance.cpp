// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace platform {

namespace {

// One line each way: "activate <token>\n" from the later start, "ok\n" from the running copy.
constexpr char kRequest[] = "activate";
constexpr char kAnswer[] = "ok\n";
// not a cut: a longer line is not one this program writes, so it is refused as a stranger's
constexpr int kMaxLine = 512;

}  // namespace

SingleInstance::SingleInstance(const QString& name, const QString& folder, QObject* parent) : QObject(parent) {
    QString where = folder;
    if (where.isEmpty()) where = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (where.isEmpty()) where = QDir::tempPath();
    const QDir dir(where);
    m_lockPath = dir.filePath(name + QStringLiteral(".lock"));
    m_socketPath = dir.filePath(name + QStringLiteral(".socket"));
}

SingleInstance::~SingleInstance() { release(); }

void SingleInstance::release() {
    if (m_server) m_server->close();
    if (m_lockDescriptor >= 0) ::close(m_lockDescriptor);
    m_lockDescriptor = -1;
}

bool SingleInstance::tryLock() {
    if (m_lockDescriptor >= 0) return true;
    // The runtime folder is the user's own; a link planted in place of the lock is not followed.
    const int fd = ::open(QFile::encodeName(m_lockPath).constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) return false;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        ::close(fd);
        return false;
    }
    m_lockDescriptor = fd;
    return true;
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
        if (tryLock()) return Role::running;
        // The running copy may hold the lock and not listen yet (it is still opening its window).
        if (askRunningCopy(token, std::chrono::milliseconds(std::max<qint64>(deadline.remainingTime(), 0))))
            return Role::handedOver;
        if (deadline.hasExpired()) return Role::noAnswer;
        QThread::msleep(50);
    }
}

bool SingleInstance::askRunningCopy(const QByteArray& token, std::chrono::milliseconds patience) const {
    QLocalSocket socket;
    socket.connectToServer(m_socketPath);
    const QDeadlineTimer deadline(patience);
    if (!socket.waitForConnected(int(std::min<qint64>(deadline.remainingTime(), 250)))) return false;
    QByteArray request(kRequest);
    if (!token.isEmpty()) request += ' ' + token;
    request += '\n';
    socket.write(request);
    if (!socket.waitForBytesWritten(int(deadline.remainingTime()))) return false;
    QByteArray answer;
    while (!answer.contains('\n') && answer.size() < kMaxLine) {
        if (!socket.waitForReadyRead(int(std::max<qint64>(deadline.remainingTime(), 1)))) break;
        answer += socket.readAll();
    }
    return answer == kAnswer;
}

bool SingleInstance::listen() {
    if (m_server) return true;
    auto* server = new QLocalServer(this);
    // Only this user may ask; the runtime folder is the user's alone as well.
    server->setSocketOptions(QLocalServer::UserAccessOption);
    // Holding the lock means no other copy listens: a socket file left is a dead copy's.
    QLocalServer::removeServer(m_socketPath);
    if (!server->listen(m_socketPath)) {
        qWarning("Harborstead cannot listen for later starts on %s: %s", qPrintable(m_socketPath),
                 qPrintable(server->errorString()));
        delete server;
        return false;
    }
    m_server = server;
    // Later starts are not answered once the event loop has ended; the lock stays until the
    // process ends, so a start meanwhile waits and then runs as the new copy.
    if (QCoreApplication* application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, server, &QLocalServer::close);
    connect(server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kMaxLine) socket->disconnectFromServer();
                    return;
                }
                const QByteArray line = socket->readLine(kMaxLine).trimmed();
                const qsizetype space = line.indexOf(' ');
                const QByteArray verb = space < 0 ? line : line.left(space);
                if (verb != kRequest) {
                    socket->disconnectFromServer();
                    return;
                }
                socket->write(kAnswer);
                socket->flush();
                emit activationRequested(space < 0 ? QByteArray() : acceptedToken(line.mid(space + 1)));
            });
        }
    });
    return true;
}

}  // namespace platform
