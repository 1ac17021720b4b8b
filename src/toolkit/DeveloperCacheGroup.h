// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The developer cleaner's tabs and one group of developer caches with the locations a scan found
// for it; the smart scan reads the groups too.

#include <QList>
#include <QString>
#include <optional>

#include "core/ScannedItem.h"

enum class DevTabCategory { all, xcodeAndApple, packageManagers, ideAndContainers };

namespace DevTabCategories {
const QList<DevTabCategory>& allCases();
QString rawValue(DevTabCategory category);  // also its `id`
std::optional<DevTabCategory> fromRawValue(const QString& raw);
QString title(DevTabCategory category);
QString iconName(DevTabCategory category);
}  // namespace DevTabCategories

struct DeveloperCacheGroup {
    QString id;
    QString title;
    QString subtitle;
    QString iconName;
    DevTabCategory categoryType = DevTabCategory::xcodeAndApple;
    QString whySafeExplanation;
    QList<ScannedItem> items;  // largest first

    // Bytes of the items, each byte once: an item inside another item of the group adds nothing,
    // nor does a kept item (listed, never cleaned).
    qint64 totalSize() const;
    QString formattedSize() const;
    // Whether its clean has anything to take: a group whose every item is kept has not.
    bool offersAnything() const;

    bool operator==(const DeveloperCacheGroup& other) const { return id == other.id; }
};

struct DeveloperScanOutput {
    QList<DeveloperCacheGroup> toolchainGroups;
    // Places left out because they hold a credential or a mounted folder, each with why ("~/.npm
    // holds a private key: server.key"): never removed whole.
    QStringList keptWhole{};
    // Places left out because the clean's own admission refuses them, each with its reason
    // ("~/.npm (it is on your ignore list)").
    QStringList refused{};
};

// Bytes of a list of items, each byte once: an item lying inside another listed item adds nothing.
qint64 distinctSize(const QList<ScannedItem>& items);
// What removing the items frees, each byte once: an item's `freedBytes()`, so a file whose data
// another name keeps adds nothing.
qint64 distinctFreedBytes(const QList<ScannedItem>& items);
