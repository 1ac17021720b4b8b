// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One browser cache folder a scan found, with the browser it belongs to and its selection.

#include <QString>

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

    bool operator==(const BrowserItem& other) const { return id == other.id; }
};
