// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The attribute flags a Linux file system keeps beside the permissions (`chattr`, `lsattr`): an
// immutable or append-only entry cannot be removed or renamed, by its owner or by root.

#include <QByteArray>
#include <QString>
#include <optional>

namespace platform {

// The flags as the kernel reports them (FS_IOC_GETFLAGS), read from the regular file or folder at
// the absolute `path` without following a link and without blocking; nothing where they cannot be
// read (a link, a device, a FIFO, a file system that keeps none, an entry this user cannot open).
std::optional<unsigned> fileAttributeFlags(const QString& path);
// The same for a path given by its exact bytes (a name that is not UTF-8 included).
std::optional<unsigned> fileAttributeFlagsAt(const QByteArray& nativePath);

// What the flags say of the entry, read from their kernel values.
bool isImmutable(unsigned flags);
bool isAppendOnly(unsigned flags);

// Whether this process may take a removal mark off (it holds CAP_LINUX_IMMUTABLE, as root does):
// one that may not keeps every marked entry where it is.
bool mayTakeOffRemovalMarks();

}  // namespace platform
