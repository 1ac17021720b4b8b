// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredItem.h"

#include "style/Formatters.h"

QString ShredItem::formattedSize() const { return Formatters::formatBytes(size); }
