// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small helpers for reading the kernel's text files (/proc, /sys) cheaply and without throwing.

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>

namespace platform::machine {

// The whole content of a small text file, or nothing when it cannot be read. Reads at most `limit`
// bytes (the kernel produces these files as they are read, so a short read is also cheap).
std::optional<QByteArray> readKernelFile(const QString& path, qsizetype limit = 1 << 20);

// A file of the kernel's own that is never replaced (/proc/stat, /proc/meminfo...) below `root`.
// On the real machine (root "/") the file stays open and is read again from its start with pread,
// as the kernel allows for these files; below a fixture root it is opened and read each time.
std::optional<QByteArray> readProcFile(const QString& root, const char* absolute, qsizetype limit = 1 << 20);

// The first line of such a file, trimmed; nothing when unreadable or empty.
std::optional<QByteArray> readProcFirstLine(const QString& root, const char* absolute);

// The first line of a file, trimmed; nothing when unreadable or empty.
std::optional<QByteArray> readFirstLine(const QString& path);

// A file holding one decimal integer (as sysfs writes them); nothing when absent or not a number.
std::optional<qint64> readIntegerFile(const QString& path);

// The names in a folder, without "." and ".."; empty when the folder cannot be listed.
QList<QByteArray> listFolder(const QString& path);

// A path below `root` ("/" or a fixture tree): joinRoot("/tmp/x", "/proc/stat") = "/tmp/x/proc/stat".
QString joinRoot(const QString& root, const char* absolute);
QString joinRoot(const QString& root, const QString& absolute);

// The unsigned decimal number the characters from `begin` to `end` hold, all of them; nothing
// when they hold anything else, nothing at all, or a number past 64 bits.
std::optional<quint64> parseDecimal(const char* begin, const char* end);

// Splits at runs of blanks and tabs.
QList<QByteArray> splitFields(const QByteArray& line);

}  // namespace platform::machine
