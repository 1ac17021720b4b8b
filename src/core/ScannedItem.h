// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One file or folder a scan found: its size, kind, category, risk tag and selection. A plain value
// whose identity is its path.

#include <QByteArray>
#include <QDateTime>
#include <QHash>
#include <QIcon>
#include <QString>
#include <functional>
#include <optional>

#include "core/ScanCategory.h"
#include "platform/files/WalkedPlace.h"

struct ScannedItem {
    ScannedItem(const QString& url, qint64 size, bool isDirectory, std::optional<QDateTime> dateModified,
                ScanCategoryID category, SafetyLevel safetyLevel, bool isSelected,
                std::optional<QString> detailNote = std::nullopt);

    QString id;     // the path; identity of the item
    QString url;    // the location exactly as the producer gave it
    QString name;   // last path component
    QString path;
    qint64 size = 0;
    bool isDirectory = false;
    std::optional<QDateTime> dateModified;
    ScanCategoryID category = ScanCategoryID::systemJunk;
    SafetyLevel safetyLevel = SafetyLevel::safe;  // may change
    bool isSelected = false;                      // may change
    std::optional<QString> detailNote;            // may change
    // The path's exact bytes when its producer read it from the file system (a name that is not
    // valid UTF-8 does not survive `path`); empty means `path` itself names it. The deletion
    // engine acts on these bytes.
    QByteArray nativePath;
    // Of `size`, what removing it frees, where that is less: a file that keeps another name
    // outside what is removed (a hard link elsewhere, a Trash entry's name outside the Trash)
    // frees nothing. None: all of `size`.
    std::optional<qint64> freeableBytes;
    // Where a walk found it (the walked folder and the entry's device and inode); none for items
    // a catalogue names. The deletion engine reaches such an item again from that folder and acts
    // only while it is still the entry the walk saw.
    std::optional<platform::WalkedPlace> walked;
    // Why it is never removed whole, when the walk that sized it met a credential inside
    // ("holds a private key: server.pem"); none when it holds none.
    std::optional<QString> heldCredential;
    // What it holds by kind, in one line, from the walk that sized it ("A database and settings:
    // 2 files, largest notes.db (1.2 MB)"); empty where nobody walked it for that.
    QString contents;
    // Why the act's own admission keeps it, for an item listed to say so ("it is on your ignore
    // list"); none when that admission lets it go.
    std::optional<QString> keptBecause;
    // Listed but never removed: never ticked, counted in no figure, its note saying why.
    bool isKept() const { return heldCredential || keptBecause; }
    // What the file is when it is a store of the user's own that looks like any other big file
    // ("A database", "A disk image"), said on its row; empty for none.
    QString heldKind;
    // Such a file is picked knowingly, by hand: Select All and a category's toggle leave it.
    bool leftForHandPick() const { return !heldKind.isEmpty(); }
    // The user picked this very entry by hand where it is shown by its own name (the disk lens):
    // a file that is itself a credential then goes as they chose. An entry a tool found and ticked
    // for them (a duplicate copy, a leftover, a log) is held to what it is.
    bool pickedByHand = false;

    // What removing it frees, the figure every total of a selection counts: `freeableBytes`, else
    // its size.
    qint64 freedBytes() const { return freeableBytes.value_or(size); }
    // Records that the file has `links` names and its removal takes this one alone: with another
    // name left, its data stays and its removal frees nothing.
    void takeLinkCount(quint64 links);
    // Why the row's size is more than its removal frees ("Frees nothing: another name keeps its
    // data"); empty when it frees all of it.
    QString freedNote() const;

    // The exact bytes of its path: `nativePath`, or `path` as the file system names it.
    QByteArray exactPath() const;

    QString formattedSize() const;
    // The desktop's icon for the item; drawn by its name and kind when it cannot be looked at now
    // (gone since, or a path longer than the kernel accepts).
    QIcon icon() const;

    bool operator==(const ScannedItem& other) const { return id == other.id; }
};

inline size_t qHash(const ScannedItem& item, size_t seed = 0) { return qHash(item.id, seed); }

template <>
struct std::hash<ScannedItem> {
    size_t operator()(const ScannedItem& item) const noexcept { return qHash(item.id); }
};
