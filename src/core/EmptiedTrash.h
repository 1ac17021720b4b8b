// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What emptying the Trash really did: the bytes and entries that went and the entries that stayed.

#include <QByteArray>
#include <QList>
#include <QtGlobal>

#include "core/CleanResult.h"

struct EmptiedTrash {
    qint64 freedBytes = 0;  // allocated bytes that really went
    int removedCount = 0;   // Trash entries removed with their records
    int failedCount = 0;    // Trash entries that stayed, in whole or in part
    int unopenedCount = 0;  // Trash folders that are there but could not be opened: nothing in them went
    // Entries of a Trash's files/ without a record: not the Trash's, so left in place (exact bytes).
    QList<QByteArray> unrecorded = {};
    // The entries that stayed, each with why (path as PathText::exactText of its bytes): what the
    // notice names.
    QList<CleanItemResult> stayed = {};
    // Of what went, the entries this program had moved there itself and the part of freedBytes it
    // counted when they went in: the ledger holds them already.
    int countedBeforeCount = 0;
    qint64 countedBeforeBytes = 0;

    // Everything that was in the Trash went.
    bool isComplete() const { return failedCount == 0 && unopenedCount == 0; }

    EmptiedTrash& operator+=(const EmptiedTrash& other) {
        freedBytes += other.freedBytes;
        removedCount += other.removedCount;
        failedCount += other.failedCount;
        unopenedCount += other.unopenedCount;
        unrecorded += other.unrecorded;
        stayed += other.stayed;
        countedBeforeCount += other.countedBeforeCount;
        countedBeforeBytes += other.countedBeforeBytes;
        return *this;
    }
    bool operator==(const EmptiedTrash&) const = default;
};
