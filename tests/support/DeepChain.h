// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A chain of nested folders deeper than PATH_MAX, made and taken down relative to open folders
// (whole paths, as a scratch folder's own removal uses, cannot reach its bottom).

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace deepchain {

// Makes `levels` folders called `name`, each inside the one before, below `top` (made too);
// returns the deepest one open (O_PATH), or -1.
inline int make(const QString& top, const char* name, int levels) {
    if (!QDir().mkpath(top)) return -1;
    int fd = ::open(QFile::encodeName(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    for (int depth = 0; depth < levels && fd >= 0; ++depth) {
        const int next = ::mkdirat(fd, name, 0700) == 0 ? ::openat(fd, name, O_PATH | O_DIRECTORY | O_CLOEXEC) : -1;
        ::close(fd);
        fd = next;
    }
    return fd;
}

// The deepest folder of the chain of `name` folders below `top`, open (or -1), and how many
// levels down it lies.
inline int deepest(const QString& top, const char* name, int* depth) {
    int fd = ::open(QFile::encodeName(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    *depth = 0;
    while (fd >= 0) {
        const int next = ::openat(fd, name, O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (next < 0) break;
        ::close(fd);
        fd = next;
        ++*depth;
    }
    return fd;
}

// `top` followed by `levels` times "/name".
inline QString below(const QString& top, const char* name, int levels) {
    QString path = top;
    path.reserve(top.size() + levels * int(qstrlen(name) + 1));
    for (int i = 0; i < levels; ++i) path += QLatin1Char('/') + QLatin1String(name);
    return path;
}

// Removes everything below `top` (not `top` itself), however deep, without whole paths and
// without following a link.
inline void clear(const QString& top) {
    int fd = ::open(QFile::encodeName(top).constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int depth = 0;
    while (fd >= 0) {
        const int listing = ::openat(fd, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        DIR* folder = listing >= 0 ? ::fdopendir(listing) : nullptr;
        if (!folder && listing >= 0) ::close(listing);
        QByteArray inside;  // a sub-folder still to be emptied
        while (folder) {
            const dirent* entry = ::readdir(folder);
            if (!entry) break;
            if (qstrcmp(entry->d_name, ".") == 0 || qstrcmp(entry->d_name, "..") == 0) continue;
            if (::unlinkat(fd, entry->d_name, 0) == 0 || ::unlinkat(fd, entry->d_name, AT_REMOVEDIR) == 0) continue;
            inside = entry->d_name;
            break;
        }
        if (folder) ::closedir(folder);
        if (!inside.isEmpty()) {
            const int next = ::openat(fd, inside.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
            if (next < 0) break;
            ::close(fd);
            fd = next;
            ++depth;
            continue;
        }
        if (depth == 0) break;
        const int up = ::openat(fd, "..", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ::close(fd);
        fd = up;
        --depth;
    }
    if (fd >= 0) ::close(fd);
}

}  // namespace deepchain
