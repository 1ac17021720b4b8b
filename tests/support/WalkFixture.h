// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small trees the folder walkers are tested on (the ordered walk, the parallel tree walk and
// the size scanner over them): one folder nobody but its owner may read, links that point out of
// the walked tree, a file with several names. Each kind is built in one place, so every walker is
// checked against the same tree, and what a tree locks is unlocked when it goes away, whatever
// the test did.

#include <QFile>
#include <QString>
#include <sys/stat.h>
#include <unistd.h>

#include "support/FileChecks.h"
#include "support/TestEnvironment.h"

namespace testenv {

inline bool makeSymlink(const QString& target, const QString& link) {
    return ::symlink(QFile::encodeName(target).constData(), QFile::encodeName(link).constData()) == 0;
}

inline bool makeHardLink(const QString& existing, const QString& name) {
    return ::link(QFile::encodeName(existing).constData(), QFile::encodeName(name).constData()) == 0;
}

// root/open/file (10,000 bytes) and root/locked/file (50,000 bytes), "locked" at mode 0: an
// unprivileged walker reads the first and not the second (see runUnprivileged).
struct LockedFolderTree {
    ScratchDir dir;
    QString root;
    QString openFile;
    QString locked;
    bool ready = false;  // the modes could be set

    LockedFolderTree() {
        root = dir.path();
        openFile = dir.writeFile("open/file", 10'000);
        dir.writeFile("locked/file", 50'000);
        locked = dir / "locked";
        ready = ::chmod(QFile::encodeName(root).constData(), 0755) == 0 &&
                ::chmod(QFile::encodeName(locked).constData(), 0) == 0;
    }
    ~LockedFolderTree() { unlock(); }
    void unlock() const { ::chmod(QFile::encodeName(locked).constData(), 0755); }
    LockedFolderTree(const LockedFolderTree&) = delete;
    LockedFolderTree& operator=(const LockedFolderTree&) = delete;

    // What a walker that cannot enter "locked" finds: the folders' own blocks ("locked" is still
    // described from its parent) and the file it can reach.
    qint64 readableBytes() const {
        return allocatedBytes(root) + allocatedBytes(root + "/open") + allocatedBytes(locked) + allocatedBytes(openFile);
    }
};

// root/tree/own.bin (10,000 bytes) beside root/tree/to-file and root/tree/to-folder, links to a
// 500,000-byte file and to a folder holding 500,000 bytes outside the root, and root/root-link,
// a link to that folder given as a root of its own. Following any link adds 500,000 bytes.
struct LinksOutTree {
    ScratchDir dir;
    ScratchDir outside;
    QString tree;
    QString ownFile;
    QString bigFile;
    QString bigFolder;
    QString rootLink;
    bool ready = false;  // the links could be made

    LinksOutTree() {
        bigFile = outside.writeFile("big.bin", 500'000);
        bigFolder = outside.makeDir("folder");
        outside.writeFile("folder/inner.bin", 500'000);
        ownFile = dir.writeFile("tree/own.bin", 10'000);
        tree = dir / "tree";
        rootLink = dir / "root-link";
        ready = makeSymlink(bigFile, tree + "/to-file") && makeSymlink(bigFolder, tree + "/to-folder") &&
                makeSymlink(bigFolder, rootLink);
    }
};

// root/a/original.bin (300,000 bytes) with two more names, root/b/second-name and root/third-name,
// and root/b/other.bin (5,000 bytes): a walk of the root counts the linked file once.
struct HardLinkedTree {
    ScratchDir dir;
    QString root;
    QString original;
    QString other;
    bool ready = false;  // the names could be made

    HardLinkedTree() {
        root = dir.path();
        original = dir.writeFile("a/original.bin", 300'000);
        other = dir.writeFile("b/other.bin", 5'000);
        ready = makeHardLink(original, dir / "b/second-name") && makeHardLink(original, dir / "third-name");
    }

    // The root's total: each file once, and the three folders' own blocks.
    qint64 totalBytes() const {
        return allocatedBytes(root) + allocatedBytes(root + "/a") + allocatedBytes(root + "/b") + allocatedBytes(original) +
               allocatedBytes(other);
    }
};

}  // namespace testenv
