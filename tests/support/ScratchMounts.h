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
#include <sched.h>
#include <sys/mount.h>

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
    bool tmpfs(const QString& target) {
        return add(target, ::mount("tmpfs", QFile::encodeName(target).constData(), "tmpfs", 0, "size=4m"));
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
