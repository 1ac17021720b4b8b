// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Bind mounts and tmpfs mounts inside a scratch tree, for tests of how deletion treats mount
// points. Mounting needs privileges a CI runner may not grant: `unavailableReason()` says why, and
// the test skips with that reason. Every mount is detached when the object goes, so declare it
// after the ScratchDir it mounts into (it must go first).

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>
#include <fcntl.h>
#include <linux/loop.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <unistd.h>

namespace testenv {

class ScratchMounts {
public:
    ScratchMounts() = default;
    // Gives the whole process a private mount namespace, when allowed, so the tests' mounts stay
    // away from the machine's. A namespace belongs to a thread: this must run before any other
    // thread starts, or worker threads would keep seeing the machine's mounts and not the test's
    // (and could remove a folder a test has mounted over). The test entry calls it first thing.
    static void usePrivateNamespace() {
        if (::unshare(CLONE_NEWNS) == 0) ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr);
    }
    ~ScratchMounts() {
        for (auto it = m_targets.rbegin(); it != m_targets.rend(); ++it) ::umount2(it->constData(), MNT_DETACH);
    }
    ScratchMounts(const ScratchMounts&) = delete;
    ScratchMounts& operator=(const ScratchMounts&) = delete;

    // Why mounts cannot be made here, or none when they can (tried on a throwaway folder).
    std::optional<QString> unavailableReason() {
        QTemporaryDir probe;
        if (!probe.isValid()) return QStringLiteral("no temporary folder for a probe mount");
        ScratchMounts trial;
        if (!trial.tmpfs(probe.path())) return QStringLiteral("this process may not mount (no CAP_SYS_ADMIN)");
        return std::nullopt;
    }

    bool bind(const QString& source, const QString& target) {
        return add(target, ::mount(QFile::encodeName(source).constData(), QFile::encodeName(target).constData(),
                                   nullptr, MS_BIND, nullptr));
    }
    // A bind mount that may not be written through (a read-only view of `source`).
    bool bindReadOnly(const QString& source, const QString& target) {
        return bind(source, target) && ::mount(nullptr, QFile::encodeName(target).constData(), nullptr,
                                               MS_BIND | MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }
    bool tmpfs(const QString& target) {
        return add(target, ::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", 0, "size=4m"));
    }
    // Mounts the file-system image `image` (of `type`) at `target` through a free loop device,
    // which the kernel lets go again once the mount is detached.
    bool loop(const QString& image, const QString& target, const char* type) {
        const int control = ::open("/dev/loop-control", O_RDWR | O_CLOEXEC);
        if (control < 0) return false;
        const int number = ::ioctl(control, LOOP_CTL_GET_FREE);
        ::close(control);
        if (number < 0) return false;
        const QByteArray device = "/dev/loop" + QByteArray::number(number);
        const int loopFd = ::open(device.constData(), O_RDWR | O_CLOEXEC);
        const int imageFd = ::open(QFile::encodeName(image).constData(), O_RDWR | O_CLOEXEC);
        loop_config config{};
        config.fd = imageFd < 0 ? 0u : unsigned(imageFd);
        config.info.lo_flags = LO_FLAGS_AUTOCLEAR;
        const bool attached = loopFd >= 0 && imageFd >= 0 && ::ioctl(loopFd, LOOP_CONFIGURE, &config) == 0;
        const bool mounted =
            attached && add(target, ::mount(device.constData(), QFile::encodeName(target).constData(), type, 0, nullptr));
        if (imageFd >= 0) ::close(imageFd);
        if (loopFd >= 0) ::close(loopFd);  // an unused device clears itself when its last holder closes
        return mounted;
    }

private:
    bool add(const QString& target, int rc) {
        if (rc != 0) return false;
        m_targets << QFile::encodeName(target);
        return true;
    }
    QList<QByteArray> m_targets;
};

}  // namespace testenv
