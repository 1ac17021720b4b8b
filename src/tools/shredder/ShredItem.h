#pragma once
// One file or folder in the shredder's list, identified by its path, with the size measured when
// it was listed; and the record of a completed shred run.

#include <QDateTime>
#include <QString>

#include "tools/shredder/ShredMethod.h"

struct ShredItem {
    QString id;        // the item's path
    QString path;
    QString name;      // the last path component
    qint64 size = 0;   // bytes, measured when the item was listed
    bool isDirectory = false;

    QString formattedSize() const;
    bool operator==(const ShredItem& other) const { return id == other.id; }
};

struct ShredCompletionSummary {
    int itemsCount = 0;     // items erased completely
    qint64 bytesFreed = 0;  // bytes really overwritten
    ShredMethod method = ShredMethod::dod5220;
    QDateTime timestamp;
};
