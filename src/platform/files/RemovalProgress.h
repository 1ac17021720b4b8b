// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Hears of what a removal takes while it goes, entry by entry (inside a folder too), so that a
// record of it can be kept that outlives a removal cut short.

#include <QtGlobal>

namespace platform {

class RemovalProgress {
public:
    virtual ~RemovalProgress() = default;
    // One entry went, freeing `bytes` (0 for a name of a file that keeps another). Called on the
    // removing thread right after the entry went; a clean's workers call it at once.
    virtual void took(qint64 bytes) = 0;
};

}  // namespace platform
