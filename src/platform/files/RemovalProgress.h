// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hears of what a removal takes while it goes, entry by entry (inside a folder too), so that a
// record of it can be kept that outlives a removal cut short.

#include <QByteArray>
#include <QtGlobal>
#include <memory>

namespace platform {

// A file about to be overwritten in place, told before its first byte is written: what a record of
// the removal needs to name it should the program stop between the overwrite and the unlink.
struct FileOverwrite {
    QByteArray path;        // its exact bytes
    QByteArray hiddenName;  // the name it takes in its folder once emptied, just before it is unlinked
    quint64 device = 0;
    quint64 inode = 0;
    qint64 size = 0;  // its length before the overwrite
};

class RemovalProgress {
public:
    virtual ~RemovalProgress() = default;
    // One entry went, freeing `bytes` (0 for a name of a file that keeps another). Called on the
    // removing thread right after the entry went; a clean's workers call it at once.
    virtual void took(qint64 bytes) = 0;
    // Said before the first entry of a Trash entry goes that this program moved there itself: up
    // to `bytes` of what goes, and the item itself, were counted when it went in (its record's
    // mark), so the record counts only the rest.
    virtual void countedBefore(qint64 bytes) = 0;
    // Said just before a file's data is overwritten (only the shredder does): until the entry is
    // said to have gone, it may stand overwritten, whole or in part, under one of its names.
    virtual void overwriting(const FileOverwrite& file) { (void)file; }
};

// Gives each item of a removal of many (a Trash's entries, a sweep's) a listener of its own, so
// that a record counts items as well as entries and bytes.
class RemovalItemsProgress {
public:
    virtual ~RemovalItemsProgress() = default;
    virtual std::unique_ptr<RemovalProgress> item() = 0;
};

}  // namespace platform
