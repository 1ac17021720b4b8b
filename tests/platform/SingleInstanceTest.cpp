// SPDX-License-Identifier: GPL-3.0-or-later
// The one-copy-per-user lock and its hand-over: a later start reaches the running copy and hands
// it the launcher's token; a dead copy's lock is taken over; a copy that never answers is told apart.

#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSysInfo>
#include <QProcess>
#include <QTest>
#include <atomic>
#include <cstring>
#include <functional>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <thread>
#include <unistd.h>

#include "platform/SingleInstance.h"
#include "platform/files/PrivateFolder.h"
#include "support/HeardNotices.h"
#include "support/TestEnvironment.h"

namespace {

using platform::SingleInstance;
using Role = SingleInstance::Role;

TEST(SingleInstance, ALaterStartHandsItsTokenToTheRunningCopy) {
    testenv::ScratchDir folder;
    SingleInstance running(QStringLiteral("app"), folder.path());
    ASSERT_EQ(running.claim("launcher-token"), Role::running);
    ASSERT_TRUE(running.listen());
    QList<QByteArray> requests;
    QObject::connect(&running, &SingleInstance::activationRequested, [&](const QByteArray& t) { requests << t; });

    // The later start blocks while it waits for the answer, as a second process would.
    std::atomic<int> later{-1};
    std::thread second([&] {
        SingleInstance instance(QStringLiteral("app"), folder.path());
        later = int(instance.claim("second-token_1.2", std::chrono::seconds(10)));
    });
    const bool answered = QTest::qWaitFor([&] { return later.load() != -1; }, 15000);
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(Role(later.load()), Role::handedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !requests.isEmpty(); }, 5000));
    EXPECT_EQ(requests, QList<QByteArray>{"second-token_1.2"});
}

TEST(SingleInstance, ACopyThatHoldsTheLockButNeverAnswersIsToldApart) {
    testenv::ScratchDir folder;
    SingleInstance running(QStringLiteral("app"), folder.path());
    ASSERT_EQ(running.claim({}), Role::running);  // never listens
    SingleInstance later(QStringLiteral("app"), folder.path());
    EXPECT_EQ(later.claim({}, std::chrono::milliseconds(300)), Role::noAnswer);
}

TEST(SingleInstance, TheLockOfACopyThatDiedIsTakenOver) {
    testenv::ScratchDir folder;
    // A copy that ran and is gone: its lock file names its process, which no longer exists, and
    // its socket file is still there.
    QProcess gone;
    gone.start(QStringLiteral("/bin/true"));
    ASSERT_TRUE(gone.waitForStarted());
    const qint64 deadPid = gone.processId();
    ASSERT_TRUE(gone.waitForFinished());
    QFile lock(folder / "app.lock");
    ASSERT_TRUE(lock.open(QIODevice::WriteOnly));
    lock.write(QByteArray::number(deadPid) + "\ntrue\n" + QSysInfo::machineHostName().toUtf8() + "\n");
    lock.close();
    folder.writeFile("app.socket");

    SingleInstance instance(QStringLiteral("app"), folder.path());
    EXPECT_EQ(instance.claim({}, std::chrono::milliseconds(2000)), Role::running);
    EXPECT_TRUE(instance.listen());
}

// What sits in the lock's place and is no lock file (a folder, a dangling link) is no running copy:
// the start runs at once, on the second lock name, and a later start still finds it there.
TEST(SingleInstance, WhatIsNoLockFileIsNoRunningCopy) {
    const struct {
        const char* what;
        std::function<bool(const QString&)> make;
        bool bothTaken;
    } cases[] = {
        {"a folder", [](const QString& p) { return QDir().mkpath(p); }, false},
        {"a dangling link", [](const QString& p) { return QFile::link(p + ".gone", p); }, false},
        {"a folder at both names", [](const QString& p) { return QDir().mkpath(p) && QDir().mkpath(p + ".2"); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir folder;
        ASSERT_TRUE(c.make(folder / "app.lock"));
        testenv::HeardNotices heard;
        QElapsedTimer clock;
        clock.start();
        SingleInstance running(QStringLiteral("app"), folder.path());
        ASSERT_EQ(running.claim({}, std::chrono::seconds(10)), Role::running);
        EXPECT_LT(clock.elapsed(), 2000);
        EXPECT_EQ(heard.saidContaining("One-Copy Lock Not Taken", folder / "app.lock"), c.bothTaken);
        // The user's own entry is left as it was.
        QFileInfo kept(folder / "app.lock");
        EXPECT_TRUE(kept.isSymLink() || kept.isDir());
        if (c.bothTaken) continue;
        // The running copy is found by a later start, as through the first name.
        SingleInstance later(QStringLiteral("app"), folder.path());
        EXPECT_EQ(later.claim({}, std::chrono::milliseconds(300)), Role::noAnswer);
    }
}

TEST(SingleInstance, TheSocketIsThisUsersAloneAndGoesWithTheListener) {
    testenv::ScratchDir folder;
    {
        SingleInstance running(QStringLiteral("app"), folder.path());
        ASSERT_EQ(running.claim({}), Role::running);
        ASSERT_TRUE(running.listen());
        struct stat made {};
        ASSERT_EQ(::lstat(QFile::encodeName(running.socketPath()).constData(), &made), 0);
        EXPECT_TRUE(S_ISSOCK(made.st_mode));
        EXPECT_EQ(made.st_mode & 0777, 0600u);
        // Nothing else is left beside it: the folder it was made in is gone.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
                  (QStringList{"app.lock", "app.socket"}));
    }
    EXPECT_FALSE(QFile::exists(folder / "app.socket"));
}

TEST(SingleInstance, AStrangersLineIsClosedUnansweredAndRaisesNothing) {
    testenv::ScratchDir folder;
    SingleInstance running(QStringLiteral("app"), folder.path());
    ASSERT_EQ(running.claim({}), Role::running);
    ASSERT_TRUE(running.listen());
    int requests = 0;
    QObject::connect(&running, &SingleInstance::activationRequested, [&] { ++requests; });

    const struct {
        const char* what;
        QByteArray sent;
    } cases[] = {
        {"another verb", "quit\n"},
        {"a line longer than any the program writes", QByteArray(4096, 'a')},
        {"a request cut off before its line ends", "activate"},
    };
    for (const auto& c : cases) {
        const int client = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        ASSERT_GE(client, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(running.socketPath());
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        ASSERT_EQ(::connect(client, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << c.what;
        ASSERT_EQ(::send(client, c.sent.constData(), size_t(c.sent.size()), MSG_NOSIGNAL), c.sent.size()) << c.what;
        if (c.sent == "activate") ::shutdown(client, SHUT_WR);
        // The running copy closes the connection without a word.
        QByteArray answer;
        bool closed = false;
        ASSERT_TRUE(QTest::qWaitFor([&] {
            char chunk[16];
            const ssize_t n = ::recv(client, chunk, sizeof chunk, MSG_DONTWAIT);
            if (n > 0) answer.append(chunk, n);
            closed = n == 0 || (n < 0 && errno == ECONNRESET);
            return closed;
        }, 5000)) << c.what;
        ::close(client);
        EXPECT_TRUE(answer.isEmpty()) << c.what;
    }
    // A real request still comes through afterwards, and it is the only one raised.
    SingleInstance later(QStringLiteral("app"), folder.path());
    std::atomic<int> role{-1};
    std::thread second([&] { role = int(later.claim({}, std::chrono::seconds(10))); });
    const bool answered = QTest::qWaitFor([&] { return role.load() != -1; }, 15000);
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(Role(role.load()), Role::handedOver);
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests == 1; }, 5000));
    QTest::qWait(50);
    EXPECT_EQ(requests, 1);
}

// Another user's stand-in in a folder every user may write: a lock file held and a socket that
// answers "ok" to whatever connects, at the names a copy of this program would use there.
class PlantedCopy {
public:
    explicit PlantedCopy(const QString& folder) {
        m_lock = ::open(QFile::encodeName(folder + "/app.lock").constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        m_held = m_lock >= 0 && ::flock(m_lock, LOCK_EX | LOCK_NB) == 0;
        m_listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const QByteArray path = QFile::encodeName(folder + "/app.socket");
        std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
        m_listening = ::bind(m_listener, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0 &&
                      ::listen(m_listener, 4) == 0;
        m_answering = std::thread([this] {
            for (;;) {
                const int client = ::accept(m_listener, nullptr, nullptr);
                if (client < 0) return;
                ++m_asked;
                ::send(client, "ok\n", 3, MSG_NOSIGNAL);
                ::close(client);
            }
        });
    }
    ~PlantedCopy() {
        ::shutdown(m_listener, SHUT_RDWR);
        m_answering.join();
        ::close(m_listener);
        if (m_lock >= 0) ::close(m_lock);
    }
    bool ready() const { return m_held && m_listening; }
    int asked() const { return m_asked; }

private:
    int m_lock = -1;
    bool m_held = false;
    int m_listener = -1;
    bool m_listening = false;
    std::atomic<int> m_asked{0};
    std::thread m_answering;
};

constexpr mode_t kShared = 01777;  // as /tmp: every user may make names in it

// In a folder every user may write, the lock and the socket a stranger holds there decide nothing:
// the start runs, with its files in a folder of this user's alone, where a later start of this
// user's finds it.
TEST(SingleInstance, AnotherUsersLockAndSocketInASharedFolderDecideNothing) {
    testenv::ScratchDir scratch;
    const QString shared = scratch.makeDir("tmp");
    ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), kShared), 0);
    PlantedCopy stranger(shared);
    ASSERT_TRUE(stranger.ready());

    SingleInstance running(QStringLiteral("app"), shared);
    ASSERT_EQ(running.claim({}, std::chrono::seconds(2)), Role::running);
    ASSERT_TRUE(running.listen());
    EXPECT_EQ(stranger.asked(), 0);
    const QString own = shared + "/app-" + QString::number(::geteuid());
    EXPECT_EQ(running.socketPath(), own + "/app.socket");
    struct stat made {};
    ASSERT_EQ(::lstat(QFile::encodeName(own).constData(), &made), 0);
    EXPECT_TRUE(S_ISDIR(made.st_mode));
    EXPECT_EQ(made.st_uid, ::geteuid());
    EXPECT_EQ(made.st_mode & 0777, 0700u);

    std::atomic<int> later{-1};
    std::thread second([&] { later = int(SingleInstance(QStringLiteral("app"), shared).claim({}, std::chrono::seconds(10))); });
    const bool answered = QTest::qWaitFor([&] { return later.load() != -1; }, 15000);
    second.join();
    ASSERT_TRUE(answered);
    EXPECT_EQ(Role(later.load()), Role::handedOver);
    EXPECT_EQ(stranger.asked(), 0);
}

// A folder is this user's alone only when it is a real folder, the user's own, that no one else
// may enter: one made earlier by someone else at the private folder's name, or open to others,
// is never taken over or repaired. The start then runs by itself, and says so.
TEST(SingleInstance, OnlyAFolderOfThisUsersAloneHoldsTheLock) {
    const uid_t me = ::geteuid();
    // The folder is always this process's; another user's is that folder as seen by another user.
    const struct {
        const char* what;
        mode_t mode;
        uid_t user;
        const char* why;  // nullptr: private
    } cases[] = {
        {"the user's own, closed to others", 0700, me, nullptr},
        {"the user's own, others may enter", 0755, me, "open to other users"},
        {"the user's own, others may write", 0733, me, "open to other users"},
        {"the user's own, shared", kShared, me, "open to other users"},
        {"another user's", 0700, me + 1, "owned by another user"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testenv::ScratchDir scratch;
        const QString folder = scratch.makeDir("folder");
        ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), c.mode), 0);
        const auto why = platform::files::whyNotPrivateFolder(folder, c.user);
        if (c.why) EXPECT_EQ(why, QString(c.why));
        else EXPECT_EQ(why, std::nullopt);
    }
    testenv::ScratchDir scratch;
    ASSERT_TRUE(QFile::link(scratch.makeDir("target"), scratch / "link"));
    EXPECT_EQ(platform::files::whyNotPrivateFolder(scratch / "link", me), QStringLiteral("a link"));
    EXPECT_EQ(platform::files::whyNotPrivateFolder(scratch.writeFile("file"), me), QStringLiteral("not a folder"));

    // In a shared folder, the private folder's name already taken by a folder open to others (or,
    // where this test may give it away, another user's) with a stranger answering inside it.
    for (const bool givenAway : {false, true}) {
        if (givenAway && me != 0) continue;
        SCOPED_TRACE(givenAway ? "another user's folder at the name" : "a folder open to others at the name");
        testenv::ScratchDir temporary;
        const QString shared = temporary.makeDir("tmp");
        ASSERT_EQ(::chmod(QFile::encodeName(shared).constData(), kShared), 0);
        const QString taken = temporary.makeDir("tmp/app-" + QString::number(me));
        ASSERT_EQ(::chmod(QFile::encodeName(taken).constData(), givenAway ? 0700 : 0777), 0);
        PlantedCopy stranger(taken);
        ASSERT_TRUE(stranger.ready());
        if (givenAway) {
            ASSERT_EQ(::chown(QFile::encodeName(taken).constData(), 65534, 65534), 0);
        }
        testenv::HeardNotices heard;
        SingleInstance running(QStringLiteral("app"), shared);
        EXPECT_EQ(running.claim({}, std::chrono::seconds(2)), Role::running);
        EXPECT_FALSE(running.listen());
        EXPECT_EQ(stranger.asked(), 0);
        EXPECT_TRUE(heard.saidContaining("One-Copy Lock Not Taken", taken));
        struct stat kept {};
        ASSERT_EQ(::lstat(QFile::encodeName(taken).constData(), &kept), 0);
        EXPECT_EQ(kept.st_mode & 0777, givenAway ? 0700u : 0777u);
    }
}

// The running copy and a later start speak only with a process of their own user.
TEST(SingleInstance, OnlyAPeerOfTheSameUserIsSpokenWith) {
    int pair[2];
    ASSERT_EQ(::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pair), 0);
    EXPECT_TRUE(SingleInstance::peerRunsAs(pair[0], ::geteuid()));
    EXPECT_FALSE(SingleInstance::peerRunsAs(pair[0], ::geteuid() + 1));
    ::close(pair[0]);
    ::close(pair[1]);
    // Not a socket at all: no peer to trust.
    testenv::ScratchDir scratch;
    const int file = ::open(QFile::encodeName(scratch.writeFile("plain")).constData(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    EXPECT_FALSE(SingleInstance::peerRunsAs(file, ::geteuid()));
    ::close(file);
}

TEST(SingleInstance, OnlyAPlainTokenIsPassedOn) {
    const struct {
        QByteArray raw;
        QByteArray kept;
    } cases[] = {
        {"kwin-123_TIME456", "kwin-123_TIME456"},
        {"a b", ""},
        {"line\nbreak", ""},
        {"caf\xc3\xa9", ""},
        {QByteArray(256, 'x'), ""},
        {QByteArray(255, 'x'), QByteArray(255, 'x')},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(SingleInstance::acceptedToken(c.raw), c.kept) << c.raw.constData();
}

}  // namespace
