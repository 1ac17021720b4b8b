// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home folder shaped like a Linux one, for the tests of what a size walk finds: most bytes in
// dot-folders (caches, the Trash, a toolchain, a Flatpak app's data), a folder of 2,000 entries
// three levels down and one of 850 beside it, a file with three names (two inside the home), a
// sparse disk image, a link to a big folder outside, an empty folder. And the reference it is
// checked against: an lstat walk by path, written apart from the walkers under test, and du.

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <dirent.h>
#include <fcntl.h>
#include <set>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

#include "support/TestEnvironment.h"

namespace testenv {

struct DotHome {
    ScratchDir scratch;
    ScratchDir outside;
    QString home;

    DotHome() {
        home = scratch.makeDir("home");
        for (int i = 0; i < 5; ++i) write(QString(".cache/pip/http/a/b/file%1.bin").arg(i), 20'000 + i);
        for (int i = 0; i < 2000; ++i) write(QString(".cache/thumbnails/large/t%1.png").arg(i, 4, 10, QChar('0')), 1000 + i);
        for (int i = 0; i < 850; ++i) write(QString("projects/repo/objects/o%1").arg(i, 3, 10, QChar('0')), 300);
        write(".local/share/Trash/files/old.iso", 300'000);
        write(".local/share/Trash/info/old.iso.trashinfo", 60);
        write(".cargo/registry/cache/crate.crate", 150'000);
        write(".var/app/org.example.App/cache/blob", 50'000);
        write("projects/repo/.git/objects/pack/pack.pack", 120'000);
        write("projects/repo/src/main.c", 2'000);
        write("Documents/report.pdf", 30'000);
        write("Documents/linked.bin", 64'000);
        ::link(native("Documents/linked.bin"), native("Documents/twin.bin"));
        ::link(native("Documents/linked.bin"), native(".cache/twin.bin"));
        ::link(native("Documents/linked.bin"), QFile::encodeName(outside.path() + "/third.bin").constData());
        scratch.makeDir("home/Downloads");
        // A 64 MB disk image with one page written: 4 KB allocated.
        const int fd = ::open(native("Downloads/disk.img"), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            const QByteArray page(4096, 'd');
            (void)::pwrite(fd, page.constData(), size_t(page.size()), 1 << 20);
            (void)::ftruncate(fd, 64 << 20);
            ::close(fd);
        }
        outside.writeFile("big/blob.bin", 5'000'000);
        ::symlink(QFile::encodeName(outside.path() + "/big").constData(), native("link-to-outside"));
        scratch.makeDir("home/.empty");
    }

    QString at(const QString& relative) const { return home + "/" + relative; }

private:
    void write(const QString& relative, qint64 bytes) { scratch.writeFile("home/" + relative, bytes); }
    const char* native(const QString& relative) {
        m_buffer = QFile::encodeName(at(relative));
        return m_buffer.constData();
    }
    QByteArray m_buffer;
};

// What a walk by path below a folder finds: the allocated bytes (st_blocks x 512) of everything but
// folders, each file once (by device and inode), never through a link, never into another device,
// and those folders' own blocks (the root's included): together, what `du -sxB1` counts. Walked
// with opendir and lstat, recursively, by the path's exact bytes.
struct ReferenceWalk {
    qint64 bytes = 0;
    qint64 folderBlocks = 0;
};
inline ReferenceWalk referenceWalk(const QByteArray& root) {
    struct Walker {
        std::set<std::pair<dev_t, ino_t>> seen;
        dev_t device = 0;
        ReferenceWalk found;
        void walk(const std::string& folder) {
            DIR* dir = ::opendir(folder.c_str());
            if (!dir) return;
            while (const dirent* d = ::readdir(dir)) {
                const std::string name = d->d_name;
                if (name == "." || name == "..") continue;
                const std::string path = folder + "/" + name;
                struct stat st {};
                if (::lstat(path.c_str(), &st) != 0) continue;
                if (S_ISDIR(st.st_mode)) {
                    if (st.st_dev != device) continue;
                    found.folderBlocks += qint64(st.st_blocks) * 512;
                    walk(path);
                    continue;
                }
                if (st.st_nlink > 1 && !seen.insert({st.st_dev, st.st_ino}).second) continue;
                found.bytes += qint64(st.st_blocks) * 512;
            }
            ::closedir(dir);
        }
    } walker;
    struct stat st {};
    const std::string start = root.toStdString();
    if (::lstat(start.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    walker.device = st.st_dev;
    walker.found.folderBlocks = qint64(st.st_blocks) * 512;
    walker.walk(start);
    return walker.found;
}
// A folder's total as du gives it: its own blocks and everything below it.
inline qint64 referenceAllocatedBytes(const QString& root) {
    const ReferenceWalk found = referenceWalk(QFile::encodeName(root));
    return found.bytes + found.folderBlocks;
}

// du's own figure for a folder (`du -sB1`, each inode once; `-x` with `oneVolume`). du is part of
// coreutils, which every Debian system has: where it is missing or fails the answer is -1, and the
// comparison fails rather than being passed over.
inline qint64 duBytes(const QString& folder, bool oneVolume = false) {
    QProcess du;
    du.start("/usr/bin/du", {oneVolume ? "-sxB1" : "-sB1", "--", folder});
    if (!du.waitForFinished(60000) || du.exitStatus() != QProcess::NormalExit || du.exitCode() != 0) return -1;
    return du.readAllStandardOutput().split('\t').value(0).trimmed().toLongLong();
}

}  // namespace testenv
