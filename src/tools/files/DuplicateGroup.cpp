// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateGroup.h"

// Adds freedBytes of the ticked copies only, so a group with nothing ticked, or with no files,
// gives 0.
qint64 DuplicateGroup::reclaimableBytes() const {
    qint64 selected = 0;
    for (const ScannedItem& file : files)
        if (file.isSelected) selected += file.freedBytes();
    return selected;
}
