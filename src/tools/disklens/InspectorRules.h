// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every rule of the disk lens's right panel that decides a text, a symbol, a colour or whether
// something shows: the safety badge, the item's facts, the action dock, the confirmation texts,
// the capacity card and the quick-win folders. Plain functions, tested without widgets.

#include <QColor>
#include <QList>
#include <QString>
#include <functional>
#include <optional>

#include "core/DiskNode.h"
#include "core/SafetyEvaluation.h"
#include "monitoring/DiskSpace.h"

namespace InspectorRules {

// --- Inspector tab -------------------------------------------------------------------------
struct SafetyBadge {
    QString title;
    QString subtitle;
    QString icon;
    QColor color;
};
SafetyBadge safetyBadge(const SafetyEvaluation& evaluation);

// What the inspector shows of an item beyond its tree record: where a link leads (read when the
// item is inspected, DiskNode::linkTargetNow), and the home its paths are shown under ("~/...").
struct Seen {
    QString home;
    std::optional<QString> leadsTo;  // a symbolic link's target; none for anything else
    bool isLink() const { return leadsTo.has_value(); }
};
Seen seen(const DiskNode& node, const QString& home);
// A path as the panel's sentences show it: under the home as "~/...", else whole.
QString shownPath(const QString& path, const QString& home);

// The kind chip: the item's kind, or "LINK" for a link (which is neither its target's kind nor a file).
struct KindChip {
    QString icon;
    QString label;
    QColor color;
};
KindChip kindChip(const DiskNode& node, const Seen& seen);
QString typeText(const DiskNode& node, const Seen& seen = {});  // "Folder / Directory", "PDF File", "File", "Symbolic Link"
// The Leads To row of a link ("~/dotfiles/config"); empty for anything else.
QString leadsToText(const Seen& seen);
// The line under the size of a link or a mounted folder: the entry itself takes (almost) no room,
// and what it leads to or what is mounted on it is not counted; else the item's freedNote.
QString sizeNote(const DiskNode& node, const Seen& seen);
// Why removing the item frees less than its size, where it does: a file whose data has another
// name (whichever name the walk counted its bytes at), a folder holding files with names outside
// it. Empty when its removal frees all of its size. Reads the files' names now.
QString freedNote(const DiskNode& node);
QString contentsText(const DiskNode& node);  // "12 items (3 folders, 9 files)"
bool showsShareChip(const DiskNode& node);   // a parent whose size is above 0
QString shareText(const DiskNode& node);     // "37.5%"
// The first four loaded children (the largest, as the scanner keeps them).
QList<DiskNode::Ptr> largestInside(const DiskNode& node);
QString childCountText(const DiskNode& node);  // "7 total"
QString modifiedText(const DiskNode& node, const QDateTime& now = QDateTime::currentDateTime());  // empty when undated

// --- Action dock ---------------------------------------------------------------------------
enum class RemovalKind { notice, projectButton, trashButton, permanentButton };
struct RemovalAction {
    RemovalKind kind;
    QString icon;
    QString text;
    QColor background;  // the notice's grey is the screen's own
};
RemovalAction removalAction(SafetyTier tier, bool permanent, qint64 size);
// Why the lens keeps an item, as the rule that keeps it decides.
enum class KeptReason {
    locked,          // a place the guard or the lens never removes
    hidden,          // the search or the kind filter hides it
    alreadyInTrash,  // an entry of a Trash, offered a move into the Trash
    theTrash,        // a Trash or a part of one, freed only by emptying it
    otherDrive,      // a mount point: another volume's, or a folder bound there
    holdsCredential, // a folder holding a private key or another secret: never removed whole
    holdsUnreadFile, // a folder holding a file whose content could not be read: never removed whole
    holdsUserData,   // a folder holding the user's data (a database, notes, mail): never removed whole
    holdsMount,      // a folder with another volume or a bind mount inside: never removed, whole or in part
    beingChecked,    // a folder whose files are still read for a secret they may be: not yet offered
};
// The notice in the button's place for an item the lens keeps: it names the rule that keeps it.
RemovalAction keptNotice(KeptReason why);
// The title of the message that says why an act on a kept item did nothing.
QString keptTitle(KeptReason why);

struct Confirmation {
    QString title;
    QString destructiveButton;
    QString message;
};
// The question before a removal. Its title names the item (and may be cut by the window); its
// body names what goes in full: the path, a folder with everything in it, a link without what it
// leads to. `seen.home` is where the applications a Trash question promises to keep are looked for.
Confirmation confirmation(const SafetyEvaluation& evaluation, bool permanent, const DiskNode& node, const Seen& seen);

struct StageToggle {
    QString icon;
    QString text;
};
StageToggle stageToggle(bool staged);

// --- Storage tab ---------------------------------------------------------------------------
struct Capacity {
    bool available = false;  // false when the disk's size could not be read
    int usedPercent = 0;     // df's Use%: of used + free, rounded up
    double fraction = 0;
    QString header;          // "63% Used", or "Unavailable"
    QString used, free, total;
};
Capacity capacity(const DiskSpace& disk);

struct QuickWin {
    QString title;
    QString subtitle;
    QString icon;
    QString colorHex;
    QString path;
};
// The quick-win folders that exist on this machine, in display order, at their Linux places.
QList<QuickWin> quickWins(const QString& home, const QString& downloads, const QString& documents,
                          const QString& movies, const QString& cacheHome,
                          const std::function<bool(const QString&)>& isFolder);

}  // namespace InspectorRules
