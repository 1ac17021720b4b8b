// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hears of what a removal takes while it goes, entry by entry (inside a folder too), so that a
// record of it can be kept that outlives a removal cut short.

#include <QtGlobal>
#include <memory>

namespace platform {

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
};

// Gives each item of a removal of many (a Trash's entries, a sweep's) a listener of its own, so
// that a record counts items as well as entries and bytes.
class RemovalItemsProgress {
public:
    virtual ~RemovalItemsProgress() = default;
    virtual std::unique_ptr<RemovalProgress> item() = 0;
};

}  // namespace platform
