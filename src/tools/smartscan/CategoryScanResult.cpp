// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/CategoryScanResult.h"

#include "style/Formatters.h"
#include "toolkit/DeveloperCacheGroup.h"

// Copies the items whose isSelected flag is set, keeping their order; an empty input gives an
// empty list.
QList<ScannedItem> selectedItems(const QList<ScannedItem>& items) {
    QList<ScannedItem> selected;
    for (const ScannedItem& item : items)
        if (item.isSelected) selected << item;
    return selected;
}

// Leaves out every item whose isKept() holds, so kept rows never reach a figure that starts from
// this list.
QList<ScannedItem> offeredItems(const QList<ScannedItem>& items) {
    QList<ScannedItem> offered;
    for (const ScannedItem& item : items)
        if (!item.isKept()) offered << item;
    return offered;
}

// totalSize and freedSize both start from offeredItems, so they count the same items; freedSize
// goes through distinctFreedBytes instead of distinctSize. selectedSize starts from selectedItems
// over the whole list.
qint64 CategoryScanResult::totalSize() const { return distinctSize(offeredItems(items)); }
qint64 CategoryScanResult::selectedSize() const { return distinctSize(selectedItems(items)); }
QString CategoryScanResult::formattedTotalSize() const { return Formatters::formatBytes(totalSize()); }
QString CategoryScanResult::formattedSelectedSize() const { return Formatters::formatBytes(selectedSize()); }
qint64 CategoryScanResult::freedSize() const { return distinctFreedBytes(offeredItems(items)); }
QString CategoryScanResult::formattedFreedSize() const { return Formatters::formatBytes(freedSize()); }
