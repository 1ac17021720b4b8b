// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One file or folder in the shredder's list, identified by its path, with the size measured when
// it was listed; and the record of a completed shred run.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "core/KeptItem.h"
#include "platform/machine/Volumes.h"
#include "tools/shredder/ShredMethod.h"

// A file with several names (hard links) met in a listed item: how many names it has and how
// many of them the item holds. Overwriting it would destroy what its other names show, so a file
// whose names are not all shredded is only unlinked.
struct ShredLinkedFile {
    quint64 device = 0;
    quint64 inode = 0;
    qint64 links = 0;
    qint64 namesMet = 0;

    bool operator==(const ShredLinkedFile&) const = default;
};

struct ShredItem {
    QString id;        // the item's path; its exact bytes percent-encoded when they are not UTF-8
    QString path;      // the path as shown
    // The exact bytes the item is shredded by, its folders resolved when it was chosen; empty when
    // the name given could not be told apart from another (it is then never acted on).
    QByteArray nativePath;
    QString name;      // the last path component
    qint64 size = 0;   // bytes, measured when the item was listed
    qint64 fileCount = 0;  // the files it is or holds, counted when it was listed
    QList<ShredLinkedFile> linkedFiles{};  // of them, those with several names, as last measured
    bool isDirectory = false;

    QString formattedSize() const;
    bool operator==(const ShredItem& other) const { return id == other.id; }
};

// What a listed item takes: its allocated bytes (a folder's with all it holds) and its files.
struct ShredMeasure {
    qint64 bytes = 0;
    qint64 files = 0;
    QList<ShredLinkedFile> linkedFiles{};  // its files with several names
};

// How many files of `items` have a name outside them (a hard link elsewhere): those are only
// unlinked, their data left to that name.
qint64 filesNamedElsewhere(const QList<ShredItem>& items);

struct ShredCompletionSummary {
    int itemsCount = 0;     // items erased completely
    // The allocated bytes the run freed, as du counts them (folders' own blocks included).
    qint64 bytesFreed = 0;
    qint64 bytesOverwritten = 0;      // the part of them that was overwritten (the files' data)
    int attemptedCount = 0;           // items the run was asked to shred
    int overwrittenFiles = 0;         // files overwritten before they were removed
    int removedWithoutOverwrite = 0;  // files removed whose data could not be overwritten
    int withOtherNames = 0;           // of them, names of files with other names (hard links), only unlinked
    int specialFilesRemoved = 0;      // pipes, sockets and device nodes removed (they hold no data)
    int leftCount = 0;                // items still in place after the run and still listed
    QStringList leftIds;              // their rows (one the user removes from the list goes here too)
    QList<KeptItem> notErased;        // every entry of the run that was not erased, with why
    ShredMethod method = ShredMethod::dod5220;
    // What on the shredded items' volumes may keep their earlier contents, over every item.
    platform::machine::OldBlockKeeping oldBlocks;
    QDateTime timestamp;
};
