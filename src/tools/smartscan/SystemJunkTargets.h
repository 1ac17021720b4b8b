// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the smart scan looks for system junk and the Trash: the eight junk targets, each with its
// literal macOS place and the places the same kind of disposable data has on a Linux desktop, and
// the scans that turn those places into sized, selected items.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <limits>
#include <optional>

#include "core/holdings/HeldCredential.h"
#include "core/ScannedItem.h"
#include "platform/Locations.h"
#include "platform/files/TrashContents.h"
#include "platform/files/TrashFolders.h"
#include "toolkit/AdmissionVerdict.h"
#include "toolkit/CatalogueSupport.h"

namespace smartscan {

// How a Linux place yields items.
enum class PlaceKind {
    folderEntries,  // each top-level entry of the folder is an item
    logFiles,       // every "*.log" file anywhere below the folder is an item
    ownEntries,     // the top-level entries of the folder that belong to the user
};

struct JunkPlace {
    QString path;  // relative to the home folder, or absolute when it starts with "/"
    PlaceKind kind = PlaceKind::folderEntries;
    QStringList excludedNames;  // entries left to another target, or never junk ("*" patterns)
};

struct SystemJunkTarget {
    QString macPlace;  // relative to the home folder, or absolute; found on a Mac only
    qint64 minimumBytes = 0;
    QString label;
    QList<JunkPlace> linuxPlaces;  // empty where Linux keeps no such data for the user
};

// The eight targets, in scan order.
const QList<SystemJunkTarget>& systemJunkTargets();

// Entries examined per listed junk folder (every one: the largest are listed whatever their
// names). A log folder is walked whole.
constexpr qint64 kEntriesPerJunkFolder = std::numeric_limits<qint64>::max();

struct JunkScanContext {
    QString home;
    // Where ".cache", ".config" and ".local/share" places are (the XDG folders, read once per
    // scan); none means the default layout below `home`.
    std::optional<platform::BaseFolders> baseFolders;
    QString systemRoot = "/";  // prefixed to the absolute places (a fixture root in tests)
    uint owner = 0;            // the user id whose entries `ownEntries` keeps
    // The size scanner's folder listing (guard-checked, sized, largest first); a folder that is there
    // but could not be listed sets `unlisted` to why, and an entry `leftOut` names is neither judged
    // nor measured (SizeScanner::scanDirectoryNow).
    std::function<QList<ScannedItem>(const QString& folder, ScanCategoryID category, qint64 minimumBytes,
                                      qint64 maxItems, std::optional<HeldCredential>* unlisted,
                                      const std::function<bool(const QString& path)>& leftOut)>
        scanDirectory;
    catalogue::Admission admits;  // the deletion engine's admission for a catalogue clean
    // Places other catalogues list (AI model stores, developer caches), as paths: they are left to
    // those catalogues, so an entry that is one of them, lies inside one or holds one is no junk.
    QStringList placesListedElsewhere;
};

// Whether `path` is, lies inside or holds one of `places`.
bool overlapsAny(const QString& path, const QStringList& places);

// The place a target's path names in this context.
QString resolvePlace(const JunkScanContext& context, const QString& place);

// Items of every target in table order; each item carries its target's label as its note. An
// entry the clean's own admission (`context.admits`) would refuse is never listed: when
// `leftOut` is given, it receives those this home's setup keeps (the ignore list, a link or a
// mount on the way), each once, named below home with why (catalogue::RefusedPlaces), then the
// places whose listing could not be made ("~/.cache is a folder that could not be read (no
// permission)"): nothing of them is offered, and that is said.
// Blocks while it measures: call it from a worker thread.
QList<ScannedItem> scanSystemJunk(const JunkScanContext& context, QStringList* leftOut = nullptr);

// The "*.log" files below `folder` of at least `minimumBytes`, largest first, that the guard admits.
// A folder there (`folder` or one below it) that could not be listed goes to `unlisted`, when
// given, with why: its logs were not looked for, which is said.
QList<ScannedItem> scanLogFiles(const QString& folder, qint64 minimumBytes, const catalogue::Admission& admits,
                                catalogue::KeptWholePlaces* unlisted = nullptr);

// What keeps a Trash entry in the Trash when it is emptied, said as a kept row says it: a file or
// folder in it marked immutable or append-only ("holds a file marked immutable: a/lock"), or its
// own mark when this user may not take it off; none when nothing does.
std::optional<HeldCredential> trashEntryMark(const platform::TrashEntry& entry);

// Every entry of each Trash's files/ folder (dot-named ones included, whatever its size), largest
// first, named by the original name its record keeps and sized as the tree walk sizes it; those
// the clean's admission refuses (the ignore list, the link search's bound) are left out, and when
// `leftOut` is given it receives those this home's setup keeps, as scanSystemJunk's. An entry the
// emptying would refuse (one holding a marked file, every entry of a Trash this user may not take
// entries out of) is listed kept with why, and the Trash named once in `leftOut`.
QList<ScannedItem> scanTrashFolders(const QList<platform::TrashFolder>& trashes, const JunkScanContext& context,
                                    QStringList* leftOut = nullptr);

}  // namespace smartscan
