// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A gzip-compressed file this program did not write (a rotated log), read through the bounded
// reader and unpacked in memory by zlib, never by a shell or a child process, to at most a limit:
// a file that unpacks to more is not read at all.

#include <QByteArray>
#include <QString>
#include <optional>

#include "platform/files/OutsideFile.h"

namespace platform::files {

// The bytes `compressed` (one gzip member or several, as gzip and logrotate write them) unpack
// to; nothing when they are no gzip data, are cut short, or unpack to more than `most` bytes.
std::optional<QByteArray> gunzipBounded(const QByteArray& compressed, qint64 most);

// The gzip file at `path` read as readOutsideFile reads a file of `kind` and unpacked to at most
// that kind's limit.
std::optional<QByteArray> readOutsideGzipFile(const QString& path, OutsideKind kind);

}  // namespace platform::files
