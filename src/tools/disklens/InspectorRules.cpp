// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/disklens/InspectorRules.h"

#include "core/PathText.h"
#include "core/ProtectedFamilies.h"
#include "platform/Symbols.h"
#include "style/Color.h"
#include "style/Formatters.h"
#include "tools/disklens/DiskTreeEdits.h"

namespace InspectorRules {

namespace {

// What the Trash question promises stays: the applications the guard protects that the user has.
QString trashPromise(const QString& home) {
    const QString applications = SafetyRules::protectedApplicationsIn(home);
    // Without any protected applications present, the Trash message gets no extra sentence.
    if (applications.isEmpty()) return {};
    return QStringLiteral(" Projects and configs in ") + applications + QStringLiteral(" remain fully intact.");
}

// The sentence that names what a removal takes: the item by its path, a folder with all it holds,
// a link as a link, and where the link leads left as it is. `freesItsSize`: whether the removal frees
// what it is shown at, so the sentence promises space only where the act frees it.
QString whatGoes(const DiskNode& node, const Seen& seen, bool permanent, bool freesItsSize) {
    // The path is shown with the home prefix as "~".
    const QString path = PathText::inSentence(shownPath(node.url, seen.home));
    QString subject = path;
    // The link test comes first, so a link is named as a link even when the node is a directory.
    if (seen.isLink()) subject = QStringLiteral("The link ") + path;
    else if (node.isDirectory) subject = QStringLiteral("The folder ") + path + QStringLiteral(" and everything in it");
    const QString act = permanent ? QStringLiteral(" will be permanently deleted immediately")
                                  : QStringLiteral(" will be safely moved to the Trash");
    // Space is promised only for a permanent delete of a non-link whose removal frees its shown
    // size. A move to the Trash promises none.
    const QString freed = permanent && !seen.isLink() && freesItsSize ? QStringLiteral(" to free disk space") : QString();
    // Only a link adds where it leads, and says that place is left alone.
    const QString stays = seen.isLink() ? QStringLiteral("; ") + PathText::inSentence(shownPath(*seen.leadsTo, seen.home)) +
                                              QStringLiteral(", where it leads, stays as it is")
                                        : QString();
    return subject + act + freed + stays + u'.';
}

}  // namespace

QString shownPath(const QString& path, const QString& home) {
    const QString h = PathText::standardized(home);
    const QString p = PathText::standardized(path);
    // The home prefix becomes "~" only when the path lies strictly inside home, followed by "/".
    // With home /Users/a, /Users/a/Movies becomes ~/Movies, while /Users/ab/x and /Users/a itself
    // stay as they are. An empty home or "/" never abbreviates.
    return !h.isEmpty() && h != QStringLiteral("/") && p.startsWith(h + u'/') ? QStringLiteral("~") + p.mid(h.size()) : p;
}

// The link target is read at this moment, not taken from the walk.
Seen seen(const DiskNode& node, const QString& home) { return {home, node.linkTargetNow()}; }

KindChip kindChip(const DiskNode& node, const Seen& seen) {
    if (seen.isLink())
        return {"link"_sym, QStringLiteral("LINK"), DiskFileTypes::badgeColor(DiskFileType::other)};
    const DiskFileType kind = node.fileType();
    return {DiskFileTypes::iconName(kind), DiskFileTypes::label(kind).toUpper(), DiskFileTypes::badgeColor(kind)};
}

QString leadsToText(const Seen& seen) {
    return seen.isLink() ? PathText::visibleName(shownPath(*seen.leadsTo, seen.home)) : QString();
}

QString sizeNote(const DiskNode& node, const Seen& seen) {
    // A link, then a mount point, each get their own note, so the freed-space measure is never run
    // for either.
    if (seen.isLink()) return QStringLiteral("The link itself: what it leads to is not counted here.");
    if (node.isMountPoint) return QStringLiteral("The folder itself: what is mounted on it is not counted here.");
    return freedNote(node);
}

QString freedNote(const DiskNode& node) {
    // Without a tree, or with an index past the tree's entry slots, there is nothing to measure
    // and so no note.
    if (!node.tree || node.index >= node.tree->entrySlots()) return {};
    // A folder's measure looks for such files itself, in one pass over what it holds.
    if (!node.isDirectory && !node.tree->holdsFileOfSeveralNames(node.index)) return {};
    const qint64 freed = DiskTreeEdits::freedSize(node);
    if (!node.isDirectory) {
        // A file whose freed size covers its own size needs no note. A positive size means another
        // name keeps the data; a size of 0 means the tree counted the data at another name.
        if (node.size > 0 && freed >= node.size) return {};
        return node.size > 0 ? QStringLiteral("Another name keeps its data: removing this name frees nothing.")
                             : QStringLiteral("Its data is counted under another name: removing this name frees nothing.");
    }
    // A folder gets a note only when it frees less than its size. For example, a 5 GB folder with
    // 2 GB in files that also have names outside it frees 3 GB, and the note names that figure.
    if (freed >= node.size) return {};
    return QStringLiteral("Removing it frees ") + Formatters::formatBytes(freed) +
           QStringLiteral(": files inside keep other names outside it.");
}

SafetyBadge safetyBadge(const SafetyEvaluation& e) {
    switch (e.tier) {
        // Each tier gives a headline, a line of reason, an icon and a colour. Project work is red
        // for project source and orange otherwise, and user documents show their risk summary. A
        // tier value the switch does not name gives an empty badge.
        case SafetyTier::systemLocked: return {e.headline, e.whyItIsSafe, "lock.shield.fill"_sym, Color::appRed()};
        case SafetyTier::projectWork:
            return {e.headline, e.whyItIsSafe, "exclamationmark.octagon.fill"_sym,
                    e.status == SafetyStatusCategory::projectSource ? Color::appRed() : Color::hex(u"FF9500")};
        case SafetyTier::userDocument:
            return {e.headline, e.riskSummary, "doc.badge.gearshape.fill"_sym, Color::hex(u"0A84FF")};
        case SafetyTier::verifiedCache:
            return {e.headline, e.whyItIsSafe, "checkmark.shield.fill"_sym, Color::appGreen()};
    }
    return {};
}

QString typeText(const DiskNode& node, const Seen& seen) {
    if (seen.isLink()) return QStringLiteral("Symbolic Link");
    if (node.isDirectory) return QStringLiteral("Folder / Directory");
    const QString ext = node.displayExtension();
    return ext.isEmpty() ? QStringLiteral("File") : ext + QStringLiteral(" File");
}

QString contentsText(const DiskNode& node) {
    if (node.isMountPoint) return QStringLiteral("Mounted here, not read");
    // The folder's own counts, from the walk that read it: the rows made for it are only its
    // largest entries.
    const qint64 all = node.entryCount();
    const qint64 folders = node.folderEntryCount();
    using Formatters::counted;
    return counted(all, QStringLiteral("item"), QStringLiteral("items")) + QStringLiteral(" (") +
           counted(folders, QStringLiteral("folder"), QStringLiteral("folders")) + QStringLiteral(", ") +
           counted(all - folders, QStringLiteral("file"), QStringLiteral("files")) + QStringLiteral(")");
}

bool showsShareChip(const DiskNode& node) {
    const auto parent = node.parent.lock();
    // The share chip shows only under a parent of positive size, so a share is never taken of
    // zero.
    return parent && parent->size > 0;
}

QString shareText(const DiskNode& node) { return Formatters::shareText(node.percentageOfParent(), 1); }

QList<DiskNode::Ptr> largestInside(const DiskNode& node) {
    QList<DiskNode::Ptr> rows;
    // The first four children in their stored order are returned, or fewer when there are fewer.
    for (size_t i = 0; i < node.children.size() && i < 4; ++i) rows << node.children[i];
    return rows;
}

QString childCountText(const DiskNode& node) { return QString::number(node.entryCount()) + QStringLiteral(" total"); }

QString modifiedText(const DiskNode& node, const QDateTime& now) {
    const auto date = node.dateModified();
    // A node without a modification date gets empty text.
    if (!date) return {};
    return Formatters::formatRelativeDate(*date, now);
}

RemovalAction removalAction(SafetyTier tier, bool permanent, qint64 size) {
    // The size text is formatted once and used in whichever button label is chosen.
    const QString sizeText = Formatters::formatBytes(size);
    switch (tier) {
        // System-locked items get the locked notice instead of a button.
        case SafetyTier::systemLocked: return keptNotice(KeptReason::locked);
        case SafetyTier::projectWork:
            // The button says where the project item goes: the Trash, or away for good.
            return {RemovalKind::projectButton, "exclamationmark.triangle.fill"_sym,
                    (permanent ? QStringLiteral("Delete Project File (") : QStringLiteral("Move Project File to Trash (")) +
                        sizeText + QStringLiteral(")..."),
                    Color::hex(u"D9381E")};
        default: break;
    }
    // All other tiers get the permanent or the Trash button, both in the app's red.
    if (permanent)
        return {RemovalKind::permanentButton, "bolt.slash.fill"_sym, QStringLiteral("Permanent Delete (") + sizeText + u')',
                Color::appRed()};
    return {RemovalKind::trashButton, "trash.fill"_sym, QStringLiteral("Move to Trash (") + sizeText + u')',
            Color::appRed()};
}

RemovalAction keptNotice(KeptReason why) {
    switch (why) {
        case KeptReason::hidden:
            // Notices carry no colour.
            return {RemovalKind::notice, "eye.slash.circle.fill"_sym, QStringLiteral("Hidden by the Filter (Show It to Act)"), {}};
        case KeptReason::alreadyInTrash:
            return {RemovalKind::notice, "trash.circle.fill"_sym, QStringLiteral("Already in the Trash (Empty the Trash to Free It)"), {}};
        case KeptReason::theTrash:
            return {RemovalKind::notice, "trash.circle.fill"_sym, QStringLiteral("Part of the Trash (Empty the Trash to Free It)"), {}};
        case KeptReason::otherDrive:
            return {RemovalKind::notice, "externaldrive.fill"_sym, QStringLiteral("Mounted Folder (Never Deleted or Moved)"), {}};
        case KeptReason::holdsCredential:
            return {RemovalKind::notice, "key.fill"_sym, QStringLiteral("Holds a Credential (Never Removed Whole)"), {}};
        case KeptReason::holdsUnreadFile:
            return {RemovalKind::notice, "key.fill"_sym, QStringLiteral("Holds What Could Not Be Read (Never Removed Whole)"), {}};
        case KeptReason::holdsUserData:
            return {RemovalKind::notice, "lock.shield.fill"_sym, QStringLiteral("Holds Your Data (Never Removed Whole)"), {}};
        case KeptReason::holdsMount:
            return {RemovalKind::notice, "externaldrive.fill"_sym, QStringLiteral("Holds a Mounted Folder (Never Removed)"), {}};
        case KeptReason::beingChecked:
            return {RemovalKind::notice, "clock.fill"_sym, QStringLiteral("Being Checked for Keys (a Moment)"), {}};
        // The locked reason, and any value not named above, falls to the system-protected notice.
        case KeptReason::locked: break;
    }
    return {RemovalKind::notice, "lock.shield.fill"_sym, QStringLiteral("System Protected (Deletion Blocked)"), {}};
}

QString keptTitle(KeptReason why) {
    switch (why) {
        case KeptReason::hidden: return QStringLiteral("Hidden Item");
        case KeptReason::alreadyInTrash: return QStringLiteral("Already in the Trash");
        case KeptReason::theTrash: return QStringLiteral("Part of the Trash");
        case KeptReason::otherDrive: return QStringLiteral("Mounted Folder");
        case KeptReason::holdsCredential: return QStringLiteral("Holds a Credential");
        case KeptReason::holdsUnreadFile: return QStringLiteral("Holds What Could Not Be Read");
        case KeptReason::holdsUserData: return QStringLiteral("Holds Your Data");
        case KeptReason::holdsMount: return QStringLiteral("Holds a Mounted Folder");
        case KeptReason::beingChecked: return QStringLiteral("Still Being Checked");
        // The locked reason, and any value not named, gets the system-protected title.
        case KeptReason::locked: break;
    }
    return QStringLiteral("System Protected");
}

Confirmation confirmation(const SafetyEvaluation& e, bool permanent, const DiskNode& node, const Seen& seen) {
    const QString name = PathText::inSentence(node.displayName());
    // What the act frees, which a file whose data keeps another name does not.
    const QString sizeText = Formatters::formatBytes(DiskTreeEdits::freedSize(node));
    const QString note = seen.isLink() ? QString() : freedNote(node);
    // A link gets no freed note. When there is a note, whatGoes promises no space and the note is
    // appended after it.
    const QString goes = whatGoes(node, seen, permanent, note.isEmpty()) + (note.isEmpty() ? QString() : u' ' + note);
    if (e.tier == SafetyTier::projectWork) {
        // The warning names the act: a move to the Trash, or a delete for good.
        const QString message = goes + QStringLiteral("\n\n") + e.headline + QStringLiteral("\n\n\u26A0\uFE0F ") +
                                e.whyItIsSafe + QStringLiteral("\n\n\U0001F6A8 ") + e.recreationBehavior;
        if (!permanent)
            return {QStringLiteral("Warning: Move Critical Project Item '") + name + QStringLiteral("' to Trash?"),
                    QStringLiteral("Move to Trash Anyway (") + sizeText + u')', message};
        return {QStringLiteral("Warning: Delete Critical Project Item '") + name + QStringLiteral("'?"),
                QStringLiteral("Delete Anyway (") + sizeText + u')', message};
    }
    if (permanent) {
        return {QStringLiteral("Permanently Delete '") + name + QStringLiteral("'?"),
                QStringLiteral("Delete Permanently (") + sizeText + u')',
                goes + QStringLiteral(" Developer configs and projects remain safe.")};
    }
    return {QStringLiteral("Move '") + name + QStringLiteral("' to Trash?"),
            QStringLiteral("Move to Trash (") + sizeText + u')', goes + trashPromise(seen.home)};
}

StageToggle stageToggle(bool staged) {
    return staged ? StageToggle{"checkmark.circle.fill"_sym, QStringLiteral("Remove from Cleanup Selection")}
                  : StageToggle{"plus.circle.fill"_sym, QStringLiteral("Add to Cleanup Selection")};
}

Capacity capacity(const DiskSpace& disk) {
    Capacity c;
    // An unknown disk sets every text to "Unavailable", leaves available unset, and returns before
    // any figure is read.
    if (!disk.known()) {
        // A disk whose size could not be read shows that, not figures of zero.
        c.header = QStringLiteral("Unavailable");
        c.used = c.free = c.total = QStringLiteral("Unavailable");
        return c;
    }
    c.available = true;
    c.fraction = disk.usedShare();
    c.usedPercent = disk.usedPercent();
    // The header is the whole-number percentage used, followed by "% Used".
    c.header = QString::number(c.usedPercent) + QStringLiteral("% Used");
    c.used = Formatters::formatBytes(disk.usedBytes);
    c.free = Formatters::formatBytes(disk.freeBytes);
    c.total = Formatters::formatBytes(disk.totalBytes);
    return c;
}

QList<QuickWin> quickWins(const QString& home, const QString& downloads, const QString& documents,
                          const QString& movies, const QString& cacheHome,
                          const std::function<bool(const QString&)>& isFolder) {
    auto shown = [&](const QString& path) { return shownPath(path, home); };
    // Five candidates in fixed order. The DerivedData path is always built from home, and its
    // subtitle is fixed text, not a path.
    const QList<QuickWin> all{
        {QStringLiteral("Downloads"), shown(downloads), "arrow.down.circle.fill"_sym, "0A84FF", downloads},
        {QStringLiteral("Caches & Logs"), shown(cacheHome), "archivebox.fill"_sym, "34C759", cacheHome},
        {QStringLiteral("Xcode DerivedData"), QStringLiteral("Build artifacts & caches"), "hammer.fill"_sym, "AF52DE",
         home + QStringLiteral("/Library/Developer/Xcode/DerivedData")},
        {QStringLiteral("Documents"), shown(documents), "doc.text.fill"_sym, "FF9500", documents},
        {QStringLiteral("Videos & Media"), shown(movies), "film.fill"_sym, "FF453A", movies},
    };
    QList<QuickWin> present;
    for (const auto& win : all)
        if (!win.path.isEmpty() && isFolder(win.path)) present << win;
    return present;
}

}  // namespace InspectorRules
