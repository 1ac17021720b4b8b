// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One browser cache folder a scan found, with the browser it belongs to and its selection.

#include <QString>
#include <optional>

struct BrowserItem {
    BrowserItem(QString browserName, QString category, QString path, qint64 size, bool isSelected,
                QString iconSystemName);

    QString id;  // equal to path
    QString browserName;
    QString category;
    QString path;
    qint64 size = 0;
    bool isSelected = true;
    QString iconSystemName;

    QString formattedSize() const;

    // Why the clean's own admission keeps it now (the ignore list changed since the scan): listed,
    // never ticked, counted in no figure. None: offered.
    std::optional<QString> keptBecause;
    bool isKept() const { return keptBecause.has_value(); }

    bool operator==(const BrowserItem& other) const { return id == other.id; }
};
