// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredItem.h"

#include "style/Formatters.h"

// The space the item takes on disk, the measure the run reports as overwritten: a 26-byte file
// takes a whole block, and the row says which measure it shows.
QString ShredItem::formattedSize() const { return Formatters::formatBytes(size) + QStringLiteral(" on disk"); }
