// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/CommandRunner.h"

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "platform/Locations.h"

// The process's own environment block, walked by commandEnvironment; POSIX leaves declaring it to
// the program.
extern char** environ;

namespace platform {
namespace {

// Both ends are opened close-on-exec, so a child keeps only the ends duplicated onto its standard
// streams. Each close marks its end -1, which prevents a second close and tells the read loop the
// stream has ended. The destructor closes whatever is still open on every early return.
struct Pipe {
    int read = -1;
    int write = -1;
    bool open() {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0) return false;
        read = fds[0];
        write = fds[1];
        return true;
    }
    void closeRead() { if (read >= 0) ::close(read); read = -1; }
    void closeWrite() { if (write >= 0) ::close(write); write = -1; }
    ~Pipe() { closeRead(); closeWrite(); }
};

// Borrowing across a second works out: a start of 1.9 s and now of 2.1 s gives 1 * 1000 + (-800) =
// 200.
qint64 millisecondsSince(const timespec& start) {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return qint64(now.tv_sec - start.tv_sec) * 1000 + (now.tv_nsec - start.tv_nsec) / 1000000;
}

}  // namespace

// Every inherited entry whose name is one of the settled variables is dropped and the settled
// value is appended, so each name appears exactly once. Matching on `NAME=` keeps a variable whose
// name only begins with the same letters.
std::vector<QByteArray> commandEnvironment() {
    const QList<QPair<QByteArray, QByteArray>> settled = baseFolderVariablesForChildren();
    const auto isSettled = [&](const QByteArray& entry) {
        for (const auto& [name, value] : settled)
            if (entry.startsWith(name + '=')) return true;
        return false;
    };
    std::vector<QByteArray> entries;
    // A null environ yields only the settled entries.
    for (char** entry = environ; entry && *entry; ++entry)
        if (!isSettled(QByteArray(*entry))) entries.emplace_back(*entry);
    for (const auto& [name, value] : settled) entries.push_back(name + '=' + value);
    return entries;
}

// insert() replaces an inherited variable of the same name. Names are read as Latin-1 and values
// are decoded as file names.
QProcessEnvironment commandProcessEnvironment() {
    // Started from the process's own, so the other variables keep their bytes as they are.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : baseFolderVariablesForChildren())
        environment.insert(QString::fromLatin1(name), QFile::decodeName(value));
    return environment;
}

// Relative names are refused outright and never looked up on PATH.
bool programExists(const QString& program) {
    if (!QDir::isAbsolutePath(program)) return false;
    return ::access(QFile::encodeName(program).constData(), X_OK) == 0;
}

CommandResult runCommand(const CommandRequest& request) {
    CommandResult result;
    if (!programExists(request.program)) return result;

    // Standard input is a pipe even when no input is given, so a child that reads it sees end of
    // input rather than the caller's terminal.
    Pipe out, err, in;
    const bool separate = request.outputMode == OutputMode::Separate;
    // In Merged mode `err` stays at -1, so the loop below polls only `out`.
    if (!out.open() || (separate && !err.open()) || !in.open()) return result;

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, in.read, STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out.write, STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, separate ? err.write : out.write, STDERR_FILENO);

    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    // A fresh signal mask and default dispositions, so the child is not bound by the caller's.
    sigset_t none, all;
    sigemptyset(&none);
    sigfillset(&all);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

    const QByteArray program = QFile::encodeName(request.program);
    // `argv` points into `storage`, which must therefore outlive posix_spawn; argv[0] is the
    // program's encoded path.
    std::vector<QByteArray> storage;
    storage.reserve(size_t(request.arguments.size()) + 1);
    storage.push_back(program);
    for (const QString& a : request.arguments) storage.push_back(a.toUtf8());
    std::vector<char*> argv;
    for (auto& s : storage) argv.push_back(s.data());
    argv.push_back(nullptr);

    std::vector<QByteArray> environment = commandEnvironment();
    std::vector<char*> envp;
    for (auto& e : environment) envp.push_back(e.data());
    envp.push_back(nullptr);

    pid_t pid = -1;
    // posix_spawn, not posix_spawnp: the path is used as given.
    const int spawnError = posix_spawn(&pid, program.constData(), &actions, &attributes, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    // The parent's copies of the child's ends must close. While the parent still holds a writer on
    // `out`, read never returns 0 and the loop would run until the timeout.
    in.closeRead();
    out.closeWrite();
    err.closeWrite();
    if (spawnError != 0) return result;

    // Feed standard input (small payloads only), then close it so the child sees its end.
    if (!request.standardInput.isEmpty()) {
        // Non-blocking, so a child that never reads cannot stall the caller before the timeout
        // starts. A short write is not retried, so the payload must fit the pipe's buffer.
        const int flags = fcntl(in.write, F_GETFL);
        fcntl(in.write, F_SETFL, flags | O_NONBLOCK);
        const ssize_t ignored = ::write(in.write, request.standardInput.constData(), size_t(request.standardInput.size()));
        (void)ignored;
    }
    // Closing the last writer gives the child end of input.
    in.closeWrite();

    timespec start{};
    clock_gettime(CLOCK_MONOTONIC, &start);
    // The timeout counts from after the input is written.
    const qint64 limit = request.timeout.count();
    char buffer[65536];
    bool killed = false;
    // Runs until both streams reach their end or the time runs out. An ended stream's descriptor
    // is -1 and leaves the poll set.
    while (out.read >= 0 || err.read >= 0) {
        pollfd fds[2];
        int count = 0;
        if (out.read >= 0) fds[count++] = {out.read, POLLIN, 0};
        if (err.read >= 0) fds[count++] = {err.read, POLLIN, 0};
        const qint64 remaining = limit - millisecondsSince(start);
        if (remaining <= 0) {
            ::kill(pid, SIGKILL);
            killed = true;
            break;
        }
        // Capping each wait at 1000 ms keeps the int conversion in range for long timeouts.
        const int ready = ::poll(fds, nfds_t(count), int(std::min<qint64>(remaining, 1000)));
        if (ready < 0 && errno != EINTR) break;
        for (int i = 0; i < count && ready > 0; ++i) {
            // POLLHUP and POLLERR also lead to a read, whose 0 or error result then closes that
            // stream.
            if (!(fds[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            const bool isOut = fds[i].fd == out.read;
            if (n > 0) {
                (isOut ? result.output : result.errorOutput).append(buffer, int(n));
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                if (isOut) out.closeRead(); else err.closeRead();
            }
        }
    }

    // The pipes closed; wait for the child to exit, still within the timeout.
    int status = 0;
    for (;;) {
        // After a kill, the call blocks until the child is reaped. Otherwise it polls every 2 ms,
        // and on reaching the limit it kills the child and loops back into the blocking wait.
        const pid_t done = ::waitpid(pid, &status, killed ? 0 : WNOHANG);
        if (done == pid) break;
        if (done < 0 && errno != EINTR) break;
        if (!killed && millisecondsSince(start) >= limit) {
            ::kill(pid, SIGKILL);
            killed = true;
            continue;
        }
        if (!killed) ::usleep(2000);
    }

    // A timed-out run drops its partial output and keeps `started` false, answering as a program
    // that could not start; only `timedOut` tells the two apart.
    if (killed) {
        result.timedOut = true;
        result.output.clear();
        result.errorOutput.clear();
        return result;
    }
    result.started = true;
    // A child ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace platform
