// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tree every reader of folder trees is tested on once: more entries than any budget a reader
// used to stop at, a dot-folder holding a large file and a copy of another, a link that leads out
// of the tree to a folder with a large file and copies, and a tmpfs volume mounted inside holding
// the same. A reader that tells the truth finds the dot-folder's files and nothing through the link
// or on the mount. Mounting needs privileges: `mountReason` says why it could not be made.

#include <QFile>
#include <QString>
#include <fcntl.h>
#include <optional>
#include <unistd.h>

#include "support/ScratchMounts.h"
#include "support/TestEnvironment.h"

namespace testenv {

struct CrowdedTree {
    static constexpr int kSmallFiles = 60'000;  // more than the largest budget a reader stopped at
    static constexpr qint64 kLarge = 2 * 1024 * 1024;
    ScratchDir dir;
    ScratchDir outside;
    ScratchMounts mounts;
    QString root;
    QString hiddenLarge;  // root/.dot/large.bin
    QString plainLarge;   // root/plain/large.bin
    QString hiddenCopy;   // root/.dot/copy.bin, the same bytes as root/plain/copy.bin
    QString plainCopy;
    QString link;         // root/out -> outside
    QString mountPoint;   // root/mnt, a tmpfs
    std::optional<QString> mountReason;

    explicit CrowdedTree(int smallFiles = kSmallFiles) {
        root = dir.path();
        for (int i = 0; i < smallFiles; ++i) {
            const QByteArray path = QFile::encodeName(root + QString("/bulk/%1/f%2").arg(i / 1000).arg(i));
            if (i % 1000 == 0) dir.makeDir(QString("bulk/%1").arg(i / 1000));
            const int fd = ::open(path.constData(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) {
                (void)::write(fd, "s", 1);
                ::close(fd);
            }
        }
        hiddenLarge = dir.writeFile(".dot/large.bin", kLarge, 'h');
        plainLarge = dir.writeFile("plain/large.bin", kLarge, 'p');
        hiddenCopy = dir.writeFile(".dot/copy.bin", 64 * 1024, 'c');
        plainCopy = dir.writeFile("plain/copy.bin", 64 * 1024, 'c');
        outside.writeFile("large.bin", kLarge, 'o');
        outside.writeFile("copy.bin", 64 * 1024, 'c');
        link = root + "/out";
        (void)::symlink(QFile::encodeName(outside.path()).constData(), QFile::encodeName(link).constData());
        mountPoint = dir.makeDir("mnt");
        mountReason = mounts.unavailableReason();
        if (!mountReason && !mounts.tmpfs(mountPoint)) mountReason = QStringLiteral("the tmpfs could not be mounted");
        if (!mountReason) {
            // Written on the mounted volume: a reader that entered it would find these.
            writeAt(mountPoint + "/large.bin", kLarge, 'm');
            writeAt(mountPoint + "/copy.bin", 64 * 1024, 'c');
        }
    }

    static void writeAt(const QString& path, qint64 bytes, char fill) {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly)) f.write(QByteArray(bytes, fill));
    }
};

}  // namespace testenv
