// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file a walk saw, held open while something reads it later (a preview, a decoder in another
// library): reached again as the walk saw it, and known from then on by a path that names the
// open file itself rather than its place, so a link or a mount placed on the way since changes
// nothing that is read.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <memory>
#include <optional>

#include "platform/files/WalkedPlace.h"

namespace platform::files {

class HeldFile {
public:
    // The regular file the walk saw at `path` (exact bytes), reached from the walked root without
    // links or mounts and checked to be that file; without a place, the regular file at `path`
    // opened without following a final link. None for anything else (missing, changed, a FIFO,
    // a device, a folder), and then nothing is read.
    static std::shared_ptr<HeldFile> open(const QByteArray& path, const std::optional<WalkedPlace>& place);
    ~HeldFile();
    HeldFile(const HeldFile&) = delete;
    HeldFile& operator=(const HeldFile&) = delete;

    // A path that opens this very file for as long as it is held, for readers that take a path.
    QString readablePath() const;
    // At most the first `bytes` bytes; none when reading fails.
    std::optional<QByteArray> head(qint64 bytes) const;
    // Its modification time now.
    std::optional<QDateTime> modified() const;

private:
    explicit HeldFile(int fd) : m_fd(fd) {}
    int m_fd = -1;
};

}  // namespace platform::files
