// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The folders one walk stands in, from its root down to where it is, held open: each entered
// relative to the one above it (never through a link, never into another volume), only the
// deepest ones kept open, those past the last two only with a descriptor of the process's budget
// (a folder further up is opened again through ".." and checked by device and inode). A walk that asks verdicts on its way offers its trail (Offer) to every resolution
// of a path on its thread (ResolvingWalk): a verdict asked of an entry the walk stands by starts
// from the walk's own open folder, not from "/", so N nested entries cost O(N) opens at any depth.

#include <QByteArray>
#include <QByteArrayView>
#include <optional>
#include <sys/types.h>
#include <vector>

#include "platform/DescriptorBudget.h"
#include "platform/files/OwnedFd.h"

namespace platform {

class FolderTrail {
public:
    // How the folders are opened: as places to read names in (O_PATH), or for listing their entries.
    enum class Access { place, listing };
    static constexpr size_t kOpenAtMost = 256;
    // The deepest folders held open whatever the budget says: the one it stands in and the one
    // above, which a walk thread's own reading counts on.
    static constexpr size_t kOpenAlways = 2;

    // Stands at the open folder `rootFd` (not taken: the trail opens its own copy), whose path,
    // its links resolved, is `realRoot`.
    FolderTrail(int rootFd, const QByteArray& realRoot, Access access, size_t openAtMost = kOpenAtMost);
    // Stands at `realRoot` (exact bytes, its links resolved), opened as it is named.
    FolderTrail(const QByteArray& realRoot, Access access, size_t openAtMost = kOpenAtMost);
    ~FolderTrail();
    FolderTrail(const FolderTrail&) = delete;
    FolderTrail& operator=(const FolderTrail&) = delete;

    // Whether it stands in a folder it holds open (its root could be opened, no step up failed).
    bool isOpen() const { return fd() >= 0; }
    // The folder it stands in, open; -1 when it is not.
    int fd() const { return m_levels.empty() ? -1 : m_levels.back().fd.get(); }
    // Its device and inode.
    dev_t device() const { return m_levels.back().device; }
    ino_t inode() const { return m_levels.back().inode; }
    // How many folders below the root it stands.
    size_t depth() const { return m_levels.size() - 1; }
    // Its path, links resolved ("" for "/").
    const QByteArray& realPath() const { return m_path; }

    // Enters the sub-folder `name` of the folder it stands in: not a link, not another volume's
    // root, and when `expected` (device, inode) is given, only that very folder. False leaves it
    // where it stood.
    bool enter(QByteArrayView name, const std::optional<std::pair<quint64, quint64>>& expected = std::nullopt);
    // Goes back up one folder. False when that folder had been let go and what ".." leads to now is
    // not it: the trail then stands nowhere (fd() is -1) from there up.
    bool leave();

    // While it lives, the trail's open folders are offered to the resolutions of its thread. The
    // trail's root must be named by its path with its links resolved, and the trail stay on the thread.
    class Offer {
    public:
        explicit Offer(const FolderTrail& trail);
        ~Offer();
        Offer(const Offer&) = delete;
        Offer& operator=(const Offer&) = delete;

    private:
        const FolderTrail& m_trail;
    };

    // The deepest folder a trail offered on this thread holds open at or above `real` (a path with
    // its links resolved, "" for "/"): its descriptor and the length of the part of `real` it stands for.
    struct Held {
        int fd;
        qsizetype length;
    };
    static std::optional<Held> heldAbove(QByteArrayView real);

    // Whether a folder's device and inode are those a walk recorded (a device of 0: not recorded).
    static bool sameIdentity(dev_t device, ino_t inode, const std::pair<quint64, quint64>& walked) {
        return (walked.first == 0 || quint64(device) == walked.first) && quint64(inode) == walked.second;
    }

private:
    struct Level {
        OwnedFd fd;  // -1 once let go (only the deepest `m_openAtMost` stay open)
        KeptDescriptors kept;  // its descriptor, of the budget, once it is not among the deepest two
        dev_t device = 0;
        ino_t inode = 0;
        qsizetype pathEnd = 0;  // where its path ends in m_path
    };
    void start(OwnedFd root);
    std::optional<Held> heldIn(QByteArrayView real) const;

    std::vector<Level> m_levels;
    QByteArray m_path;
    Access m_access;
    size_t m_openAtMost;
};

}  // namespace platform
