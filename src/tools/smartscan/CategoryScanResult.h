// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One category of smart-scan results: its items in display order with their total and selected
// sizes. Sizes count every byte once: an item lying inside another item of the list adds nothing.

#include <QList>
#include <QString>

#include "core/ScannedItem.h"

struct CategoryScanResult {
    ScanCategoryID id = ScanCategoryID::systemJunk;
    QList<ScannedItem> items;
    QString note{};  // what the scan left alone in this category and why; empty when nothing

    qint64 totalSize() const;  // of the offered items
    qint64 selectedSize() const;
    QString formattedTotalSize() const;
    QString formattedSelectedSize() const;
    // What cleaning all the offered items frees: less than `totalSize()` when some of their data
    // keeps another name (a Trash entry whose file is also named outside the Trash).
    qint64 freedSize() const;
    QString formattedFreedSize() const;

    bool operator==(const CategoryScanResult& other) const { return id == other.id && items == other.items; }
};

// The selected items of a list.
QList<ScannedItem> selectedItems(const QList<ScannedItem>& items);
// The items of a list that a clean may take: all but those listed as kept (a folder kept whole for
// the credential it holds, a leftover the removal's admission keeps), shown with why and counted in
// no figure.
QList<ScannedItem> offeredItems(const QList<ScannedItem>& items);
