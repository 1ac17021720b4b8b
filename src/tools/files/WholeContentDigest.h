// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The digest of a file's whole content, read chunk by chunk from any reader with
// `qint64 read(char*, qint64)` (count read, 0 at the end, -1 on a failure), by any digest with
// reset(), update(data, length) and finish().

#include <QByteArray>
#include <functional>
#include <optional>


// None when a read fails part-way or the content is not `expectedLength` bytes long: a digest of
// part of a file, or of a file that changed while it was read, would group it wrongly. `onRead`,
// where given, is told each chunk's length as it is read.
template <class Reader, class Digest>
std::optional<QByteArray> wholeContentDigest(Reader& reader, qint64 expectedLength, Digest& sha,
                                             char* buffer, qint64 chunk,
                                             const std::function<void(qint64)>& onRead = {}) {
    sha.reset();
    qint64 total = 0;
    for (;;) {
        const qint64 n = reader.read(buffer, chunk);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        sha.update(buffer, size_t(n));
        total += n;
        if (onRead) onRead(n);
        if (total > expectedLength) return std::nullopt;
    }
    if (total != expectedLength) return std::nullopt;
    return sha.finish();
}
