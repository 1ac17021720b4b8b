// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/SessionEndSignals.h"

#include <QSocketNotifier>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr int kSignals[] = {SIGTERM, SIGHUP, SIGINT};

std::atomic<int> pipeWriteEnd{-1};

// Only what is safe in a signal handler: one write of the signal's number, errno kept. The same
// signal a second time ends the process at once, as it did before, should the quit itself hang.
void onSignal(int signalNumber) {
    const int saved = errno;
    struct sigaction standard {};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    ::sigaction(signalNumber, &standard, nullptr);
    const int fd = pipeWriteEnd.load();
    if (fd >= 0) {
        const unsigned char byte = static_cast<unsigned char>(signalNumber);
        [[maybe_unused]] const ssize_t written = ::write(fd, &byte, 1);
    }
    errno = saved;
}

sigset_t sessionSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signalNumber : kSignals) sigaddset(&set, signalNumber);
    return set;
}

}  // namespace

void SessionEndSignals::holdUntilTaken() {
    const sigset_t held = sessionSignals();
    ::pthread_sigmask(SIG_BLOCK, &held, nullptr);
}

SessionEndSignals::SessionEndSignals(QObject* parent) : QObject(parent) {
    const sigset_t held = sessionSignals();
    // Without a pipe the signals end the process as they would without this object.
    if (::pipe2(m_pipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
        return;
    }
    pipeWriteEnd.store(m_pipe[1]);
    m_notifier = new QSocketNotifier(m_pipe[0], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &SessionEndSignals::readPipe);
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kSignals) ::sigaction(signalNumber, &action, nullptr);
    // A signal held back since the start arrives now, through the handler, and waits in the pipe
    // for the event loop.
    ::pthread_sigmask(SIG_UNBLOCK, &held, nullptr);
}

SessionEndSignals::~SessionEndSignals() {
    struct sigaction action {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    if (m_pipe[1] >= 0)
        for (const int signalNumber : kSignals) ::sigaction(signalNumber, &action, nullptr);
    pipeWriteEnd.store(-1);
    delete m_notifier;
    for (const int fd : m_pipe)
        if (fd >= 0) ::close(fd);
}

void SessionEndSignals::readPipe() {
    unsigned char bytes[64];
    for (;;) {
        const ssize_t got = ::read(m_pipe[0], bytes, sizeof bytes);
        if (got < 0 && errno == EINTR) continue;
        if (got <= 0) return;
        for (ssize_t i = 0; i < got; ++i) emit received(int(bytes[i]));
    }
}

}  // namespace platform
