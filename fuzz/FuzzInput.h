// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What every fuzz target shares: the input as Qt bytes and text, and a scratch root folder made
// once per process, where readers that take a root folder find the input written as a file.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <unistd.h>

namespace fuzz {

inline QByteArray bytes(const uint8_t* data, size_t size) {
    return QByteArray(reinterpret_cast<const char*>(data), qsizetype(size));
}

inline QString text(const uint8_t* data, size_t size) { return QString::fromUtf8(bytes(data, size)); }

// A fresh folder under the temporary folder, removed when the process ends normally.
inline const QString& scratchRoot() {
    static const QString root = [] {
        QByteArray pattern = QDir::tempPath().toUtf8() + "/harborstead-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) std::abort();
        const QString path = QString::fromUtf8(pattern);
        std::atexit([] { QDir(scratchRoot()).removeRecursively(); });
        return path;
    }();
    return root;
}

// Writes `contents` at `absolute` inside the scratch root ("/proc/meminfo" → <root>/proc/meminfo).
inline void put(const QString& absolute, const QByteArray& contents) {
    const QString path = scratchRoot() + absolute;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(contents);
}

inline void makeFolder(const QString& absolute) { QDir().mkpath(scratchRoot() + absolute); }

}  // namespace fuzz
