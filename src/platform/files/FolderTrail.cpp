// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/FolderTrail.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>

#include "platform/files/TreeWalkReading.h"

namespace platform {
namespace {

// The trails offered on this thread, the innermost last.
thread_local std::vector<const FolderTrail*> t_trails;

int openFlags(FolderTrail::Access access) {
    return (access == FolderTrail::Access::place ? O_PATH : O_RDONLY) | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
}

// The open folder's device and inode, when it is a folder.
bool describe(int fd, dev_t* device, ino_t* inode, struct statx* sx) {
    if (::statx(fd, "", AT_EMPTY_PATH, STATX_TYPE | STATX_INO, sx) != 0 || !S_ISDIR(sx->stx_mode)) return false;
    *device = makedev(sx->stx_dev_major, sx->stx_dev_minor);
    *inode = ino_t(sx->stx_ino);
    return true;
}

}  // namespace

FolderTrail::FolderTrail(int rootFd, const QByteArray& realRoot, Access access, size_t openAtMost)
    : m_path(realRoot == "/" ? QByteArray() : realRoot), m_access(access), m_openAtMost(std::max<size_t>(openAtMost, 1)) {
    start(OwnedFd(rootFd >= 0 ? ::fcntl(rootFd, F_DUPFD_CLOEXEC, 0) : -1));
}

FolderTrail::FolderTrail(const QByteArray& realRoot, Access access, size_t openAtMost)
    : m_path(realRoot == "/" ? QByteArray() : realRoot), m_access(access), m_openAtMost(std::max<size_t>(openAtMost, 1)) {
    start(OwnedFd(::open(realRoot.constData(), (openFlags(access) & ~O_NOFOLLOW))));
}

void FolderTrail::start(OwnedFd root) {
    Level level;
    struct statx sx {};
    if (root.isOpen() && describe(root.get(), &level.device, &level.inode, &sx)) level.fd = std::move(root);
    level.pathEnd = m_path.size();
    m_levels.push_back(std::move(level));
}

FolderTrail::~FolderTrail() = default;

FolderTrail::Offer::Offer(const FolderTrail& trail) : m_trail(trail) { t_trails.push_back(&m_trail); }

FolderTrail::Offer::~Offer() { std::erase(t_trails, &m_trail); }

bool FolderTrail::enter(QByteArrayView name, const std::optional<std::pair<quint64, quint64>>& expected) {
    if (!isOpen() || name.isEmpty() || name == "." || name == ".." || name.contains('/')) return false;
    const QByteArray terminated = name.toByteArray();
    Level level;
    level.fd.reset(::openat(fd(), terminated.constData(), openFlags(m_access)));
    // Another volume's root is never entered, as the walks never enter one.
    struct statx sx {};
    if (!level.fd.isOpen() || !describe(level.fd.get(), &level.device, &level.inode, &sx) ||
        files::walking::isMountRoot(sx, m_levels.back().device))
        return false;
    if (expected && !sameIdentity(level.device, level.inode, *expected)) return false;
    m_path += '/';
    m_path += terminated;
    level.pathEnd = m_path.size();
    m_levels.push_back(std::move(level));
    // Only the deepest folders stay open: the descriptors of a deep walk would run out. One that
    // leaves the deepest two stays open only with a descriptor of the budget, so that trails on
    // several threads never take what the toolkit and the other walks need.
    if (m_levels.size() > m_openAtMost) {
        Level& oldest = m_levels[m_levels.size() - 1 - m_openAtMost];
        oldest.fd.reset();
        oldest.kept.giveBack();
    }
    if (m_levels.size() > kOpenAlways) {
        Level& leaving = m_levels[m_levels.size() - 1 - kOpenAlways];
        if (leaving.fd.isOpen() && !leaving.kept.held()) {
            leaving.kept = KeptDescriptors::take(DescriptorBudget::shared());
            if (!leaving.kept.held()) leaving.fd.reset();
        }
    }
    return true;
}

bool FolderTrail::leave() {
    if (m_levels.size() < 2) return false;
    Level done = std::move(m_levels.back());
    m_levels.pop_back();
    Level& up = m_levels.back();
    m_path.truncate(up.pathEnd);
    if (up.fd.isOpen()) return true;
    if (!done.fd.isOpen()) return false;
    // Let go on the way down: opened again through "..", and taken only if it is still that folder.
    OwnedFd again(::openat(done.fd.get(), "..", openFlags(m_access)));
    dev_t device = 0;
    ino_t inode = 0;
    struct statx sx {};
    if (!again.isOpen() || !describe(again.get(), &device, &inode, &sx) || device != up.device ||
        inode != up.inode)
        return false;
    up.fd = std::move(again);
    return true;
}

std::optional<FolderTrail::Held> FolderTrail::heldIn(QByteArrayView real) const {
    // The part of `real` this trail's path shares, up to a whole name.
    const qsizetype most = std::min(real.size(), m_path.size());
    const qsizetype same = std::mismatch(real.begin(), real.begin() + most, m_path.cbegin()).first - real.begin();
    // The deepest level whose path is all shared and ends where a name of `real` ends.
    auto level = std::upper_bound(m_levels.begin(), m_levels.end(), same,
                                  [](qsizetype length, const Level& l) { return length < l.pathEnd; });
    while (level != m_levels.begin()) {
        --level;
        if (level->pathEnd == real.size() || real[level->pathEnd] == '/') {
            if (!level->fd.isOpen()) return std::nullopt;  // above the ones held open
            return Held{level->fd.get(), level->pathEnd};
        }
    }
    return std::nullopt;
}

std::optional<FolderTrail::Held> FolderTrail::heldAbove(QByteArrayView real) {
    std::optional<Held> best;
    for (auto trail = t_trails.rbegin(); trail != t_trails.rend(); ++trail)
        if (const std::optional<Held> held = (*trail)->heldIn(real); held && (!best || held->length > best->length))
            best = held;
    return best;
}

}  // namespace platform
