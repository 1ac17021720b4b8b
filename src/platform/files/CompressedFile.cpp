// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/files/CompressedFile.h"

#include <algorithm>
#include <zlib.h>

namespace platform::files {

std::optional<QByteArray> gunzipBounded(const QByteArray& compressed, qint64 most) {
    if (compressed.isEmpty() || most < 0) return std::nullopt;
    z_stream stream{};
    // 16 + the largest window: gzip's header and trailer, checked.
    if (::inflateInit2(&stream, 16 + MAX_WBITS) != Z_OK) return std::nullopt;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(compressed.constData()));
    stream.avail_in = uInt(compressed.size());
    QByteArray out;
    qint64 filled = 0;
    int status = Z_OK;
    for (;;) {
        if (filled == out.size()) {
            // One byte past the limit tells a file that unpacks to more.
            if (filled > most) break;
            out.resize(qsizetype(std::min<qint64>(most + 1, std::max<qint64>(filled * 2, 64 << 10))));
        }
        stream.next_out = reinterpret_cast<Bytef*>(out.data() + filled);
        stream.avail_out = uInt(out.size() - filled);
        status = ::inflate(&stream, Z_NO_FLUSH);
        filled = out.size() - qint64(stream.avail_out);
        if (status == Z_STREAM_END) {
            // gzip writes one member after another when appending: each is unpacked in turn.
            if (stream.avail_in == 0) break;
            if (::inflateReset(&stream) != Z_OK) break;
            status = Z_OK;
            continue;
        }
        if (status != Z_OK && !(status == Z_BUF_ERROR && stream.avail_out == 0)) break;
        if (stream.avail_in == 0 && stream.avail_out != 0) break;  // cut short
    }
    ::inflateEnd(&stream);
    if (status != Z_STREAM_END || filled > most) return std::nullopt;
    out.truncate(qsizetype(filled));
    return out;
}

std::optional<QByteArray> readOutsideGzipFile(const QString& path, OutsideKind kind) {
    const std::optional<QByteArray> compressed = readOutsideFile(path, kind);
    if (!compressed) return std::nullopt;
    return gunzipBounded(*compressed, outsideFileLimit(kind));
}

}  // namespace platform::files
