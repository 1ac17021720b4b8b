// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builders for the records the tests hand to view models and engines, with the fields a test
// rarely cares about set to plain values.

#include <QList>
#include <QString>

#include "core/ScannedItem.h"

namespace testenv {

// A listed folder (or file, with `isDirectory` false) with no date, judged safe.
inline ScannedItem scanned(const QString& path, qint64 size, ScanCategoryID category, bool selected = false,
                           bool isDirectory = true, std::optional<QString> note = std::nullopt) {
    return ScannedItem(path, size, isDirectory, std::nullopt, category, SafetyLevel::safe, selected, std::move(note));
}

}  // namespace testenv
