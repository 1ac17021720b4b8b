// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the bytes of one regular file for hashing: opened without following a link at its last
// component, checked to be the very file a walk saw (device, inode, size), read in order or at an
// offset. Every failure is an answer, never an exception.

#include <QString>
#include <sys/types.h>

#include "platform/files/WalkedPlace.h"

namespace platform::files {

class ContentReader {
public:
    // Opens `path` for reading; isOpen() is false when it is missing, a link, not a regular file,
    // or unreadable. Access times are left alone where the file system allows it.
    explicit ContentReader(const QString& path);
    // Opens the file a walk saw at `path` (exact bytes), reached again from the walked root
    // without links or mounts and checked to be that very file (see openWalkedFile).
    ContentReader(const QByteArray& path, const WalkedPlace& place);
    ~ContentReader();
    ContentReader(const ContentReader&) = delete;
    ContentReader& operator=(const ContentReader&) = delete;

    bool isOpen() const { return m_fd >= 0; }
    // True when the open file is the one identified by device and inode and has this length;
    // `modifiedMs`, where given, is then set to the file's modification time as this check saw it.
    bool isSameFile(dev_t device, ino_t inode, qint64 length, qint64* modifiedMs = nullptr) const;
    // Hints that the file will be read from start to end once.
    void adviseSequential() const;

    // Reads up to `capacity` bytes at the current position (retrying interruptions). Returns the
    // count read, 0 at the end, -1 on a failure.
    qint64 read(char* buffer, qint64 capacity);
    // Reads until `capacity` bytes are in or the file ends (short reads retried); the count read,
    // -1 on a failure.
    qint64 readFull(char* buffer, qint64 capacity);
    // Reads up to `capacity` bytes at `offset` without moving the position; as read() otherwise.
    qint64 readAt(char* buffer, qint64 capacity, qint64 offset);

private:
    int m_fd = -1;
};

// Whether two regular files (neither reached through a link at its last component) hold the same
// bytes now, read side by side to the end of both. A file that cannot be opened or read is not
// the same.
bool holdSameBytes(const QString& first, const QString& second);
// The same for two files a walk saw, each reached again as the walk saw it: a file that is not
// that file any more is not the same.
bool holdSameBytes(const QByteArray& first, const WalkedPlace& firstPlace, const QByteArray& second,
                   const WalkedPlace& secondPlace);

}  // namespace platform::files
