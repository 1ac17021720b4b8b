// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/ResolvingWalk.h"

#include <QList>
#include <algorithm>
#include <climits>
#include <optional>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/files/FolderTrail.h"

namespace platform {
namespace {

// The kernel's own bound on the links one lookup follows.
constexpr int kMostLinks = 40;

int openPlace(int folder, QByteArrayView name) {
    const QByteArray terminated = name.toByteArray();
    return ::openat(folder, terminated.constData(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
}

}  // namespace

QList<QByteArrayView> pathComponents(QByteArrayView path) {
    QList<QByteArrayView> names;
    qsizetype from = 0;
    while (from < path.size()) {
        qsizetype to = path.indexOf('/', from);
        if (to < 0) to = path.size();
        if (to > from) names << path.sliced(from, to - from);
        from = to + 1;
    }
    return names;
}

ResolvingWalk::ResolvingWalk() : m_fd(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC)) {}

bool ResolvingWalk::startAt(const QByteArray& real, bool missing) {
    const QByteArray path = real == "/" ? QByteArray() : real;
    m_missing = missing;
    if (missing) {
        m_fd.reset();
        m_path = path;
        return true;
    }
    // A walk on this thread holds a folder on the way open: the rest is taken from there.
    const std::optional<FolderTrail::Held> held = FolderTrail::heldAbove(path);
    // Else, short enough for one open: the kernel walks it.
    if (!held && real.size() < PATH_MAX) {
        m_fd.reset(::open(real.constData(), O_PATH | O_CLOEXEC));
        m_path = path;
        return m_fd.isOpen();
    }
    // Deeper: from where the walk stands when that lies above (a tree asked from the top down),
    // else from the held folder, else from the deepest folder above that one open reaches, a name
    // at a time, no link taken (the place was resolved: a link there now means it changed).
    qsizetype from = 0;
    const bool standsAbove =
        m_fd.isOpen() && path.startsWith(m_path) && path.size() > m_path.size() && path[m_path.size()] == '/';
    if (standsAbove && (!held || held->length <= m_path.size())) {
        from = m_path.size();
    } else if (held) {
        from = held->length;
        m_fd.reset(::fcntl(held->fd, F_DUPFD_CLOEXEC, 0));
    } else {
        from = path.lastIndexOf('/', PATH_MAX - 2);
        m_fd.reset(::open(path.left(std::max<qsizetype>(from, 1)).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    }
    for (const QByteArrayView name : pathComponents(QByteArrayView(path).sliced(from))) {
        if (!m_fd.isOpen()) break;
        OwnedFd next(openPlace(m_fd.get(), name));
        struct stat st {};
        if (!next.isOpen() || ::fstat(next.get(), &st) != 0 || S_ISLNK(st.st_mode)) next.reset();
        m_fd = std::move(next);
    }
    m_path = path;
    return m_fd.isOpen();
}

bool ResolvingWalk::enter(QByteArrayView name) {
    if (name.isEmpty() || name == ".") return false;
    if (!m_missing) {
        int links = 0;
        if (step(name, links) == Step::entered) return links == 0 && name != "..";
        // Not there: from here on the path is taken as written.
        m_missing = true;
        m_fd.reset();
    }
    enterAsWritten(name);
    return name != "..";
}

ResolvingWalk::Step ResolvingWalk::step(QByteArrayView name, int& links) {
    if (name.isEmpty() || name == ".") return Step::entered;
    if (name == "..") {
        if (m_path.isEmpty()) return Step::entered;  // "/.." is "/"
        OwnedFd up(::openat(m_fd.get(), "..", O_PATH | O_DIRECTORY | O_CLOEXEC));
        if (!up.isOpen()) return Step::failed;  // below a file, or gone
        m_fd = std::move(up);
        m_path.truncate(m_path.lastIndexOf('/'));
        return Step::entered;
    }
    OwnedFd next(openPlace(m_fd.get(), name));
    struct stat st {};
    if (!next.isOpen() || ::fstat(next.get(), &st) != 0) return Step::failed;
    if (!S_ISLNK(st.st_mode)) {
        m_fd = std::move(next);
        m_path += '/';
        m_path += name;
        return Step::entered;
    }
    if (++links > kMostLinks) return Step::failed;
    QByteArray target(PATH_MAX, Qt::Uninitialized);
    const ssize_t length = ::readlinkat(next.get(), "", target.data(), size_t(target.size()));
    if (length <= 0 || length >= target.size()) return Step::failed;
    target.truncate(length);
    return follow(target, links);
}

ResolvingWalk::Step ResolvingWalk::follow(const QByteArray& target, int& links) {
    // Tried on a copy: a link that leads nowhere leaves the walk where it stood.
    ResolvingWalk trial;
    if (!target.startsWith('/')) {
        trial.m_fd.reset(::fcntl(m_fd.get(), F_DUPFD_CLOEXEC, 0));
        trial.m_path = m_path;
    }
    if (!trial.m_fd.isOpen()) return Step::failed;
    for (const QByteArrayView name : pathComponents(target))
        if (trial.step(name, links) == Step::failed) return Step::failed;
    m_fd = std::move(trial.m_fd);
    m_path = std::move(trial.m_path);
    return Step::entered;
}

void ResolvingWalk::enterAsWritten(QByteArrayView name) {
    if (name == ".") return;
    if (name == "..") {
        m_path.truncate(std::max<qsizetype>(0, m_path.lastIndexOf('/')));
        return;
    }
    m_path += '/';
    m_path += name;
}

}  // namespace platform
