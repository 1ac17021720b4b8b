// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/LargeFileSearch.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QSet>
#include <algorithm>

#include "core/holdings/HeldCredential.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "platform/files/LargeFileWalk.h"
#include "platform/files/PathResolution.h"
#include "platform/files/WalkedPlace.h"
#include "style/Formatters.h"
#include "tools/files/FinderScope.h"
#include "tools/files/LargeFileKinds.h"

namespace {

bool isInside(const QString& path, const QString& folder) {
    return path == folder || path.startsWith(folder.endsWith('/') ? folder : folder + '/');
}

// Whether the file at `native` is a credential, or may be one since its bytes could not be read:
// the judgement the deletion engine makes of it just before it goes, so what is listed is what
// the removal takes.
bool isCredentialFile(const QByteArray& native, qint64 logicalBytes) {
    return held_credential::kindOfFileAtPath(native, logicalBytes) != nullptr;
}

QString grouped(qint64 value) {
    QLocale c = QLocale::c();
    c.setNumberOptions({});
    return c.toString(value);
}

}  // namespace

QStringList largeFileSearchRoots(const QString& home, const QStringList& userFolders) {
    QStringList roots;
    const QString realHome = platform::resolvedPath(home);
    if (!realHome.isEmpty()) roots << realHome;
    for (const QString& folder : userFolders) {
        const QString real = platform::resolvedPath(folder);
        if (real.isEmpty() || !QFileInfo(real).isDir()) continue;
        bool covered = false;
        for (const QString& root : roots) covered = covered || isInside(real, root);
        if (!covered) roots << real;
    }
    return roots;
}

LargeFilesFound searchLargeFiles(const QStringList& roots, const LargeFileSearchLimits& limits,
                                 const SafetyGuard& guard) {
    LargeFilesFound found;
    const SafetyContext context = guard.snapshot();
    std::vector<std::pair<quint64, quint64>> seen;
    qint64 budget = limits.entryBudget;
    bool stopped = false;
    // A Trash and the trees tools made are read, never offered (one rule with the duplicate finder).
    int leftOut = 0;
    int protectedOut = 0;
    int ignoredOut = 0;  // kept out by the user's ignore list, said in its own words
    QStringList mountsOut;  // folders another volume is mounted on: never entered, so never searched
    const FinderScope::Offers scope = FinderScope::Offers::forHome(guard.homeDirectory());
    for (const QString& root : roots) {
        if (budget <= 0) {
            stopped = true;
            break;
        }
        const QByteArray rootBytes = PathText::exactBytes(root);
        const platform::files::LargeFileWalkResult walk = platform::files::findLargeFiles(
            rootBytes, limits.minimumBytes, budget, &seen,
            [&scope](const platform::files::WalkedFolder& folder, int fd, bool parentOffers) {
                return scope.offersFilesIn(folder, fd, parentOffers);
            });
        budget -= walk.entriesSeen;
        stopped = stopped || walk.stoppedAtBudget;
        leftOut += walk.leftOut;
        for (const QByteArray& mount : walk.mountPoints)
            mountsOut << PathText::inSentence(PathText::belowHome(PathText::exactText(mount), guard.homeDirectory()));
        for (const platform::files::LargeFileHit& hit : walk.files) {
            // Listed under the first of its names the guard lists and that is no credential by
            // what it holds; what the removal of the user's pick would refuse is not offered, and
            // is counted.
            QList<QByteArray> names{hit.nativePath};
            for (const QByteArray& other : hit.otherNames) names << other;
            const auto listedName = std::find_if(names.begin(), names.end(), [&](const QByteArray& name) {
                return guard.isUserScannableFile(PathText::exactText(name), context) &&
                       !isCredentialFile(name, hit.logicalSize);
            });
            if (listedName == names.end()) {
                ++(guard.isOnIgnoreList(hit.path, context) ? ignoredOut : protectedOut);
                continue;
            }
            const QByteArray native = *listedName;
            names.erase(listedName);
            // The name keeps its exact bytes to the deletion; its text only tells it apart and draws.
            ScannedItem item(PathText::exactText(native), hit.allocatedSize, false, hit.modified,
                             ScanCategoryID::largeFiles, SafetyLevel::caution, false);
            item.nativePath = native;
            item.walked = platform::WalkedPlace{rootBytes, {hit.device, hit.inode}};
            // Its removal takes the listed name alone: with another name left it frees nothing.
            item.takeLinkCount(hit.links);
            // A file marked immutable or append-only that this user may not unmark cannot go: listed,
            // never ticked, saying why from the first listing on.
            if (const std::optional<HeldCredential> kept = HeldCredential::ownRemovalMark(hit.mark, false))
                item.heldCredential = kept->reason();
            if (!names.isEmpty()) found.otherNames.insert(native, names);
            found.items << item;
        }
    }
    std::stable_sort(found.items.begin(), found.items.end(),
                     [](const ScannedItem& a, const ScannedItem& b) { return a.size > b.size; });
    QStringList notes;
    if (limits.maximumItems > 0 && found.items.size() > limits.maximumItems) {
        notes << QStringLiteral("Showing the %1 largest of %2 files found.")  // always plural
                     .arg(grouped(limits.maximumItems), grouped(found.items.size()));
        found.items.erase(found.items.begin() + limits.maximumItems, found.items.end());
    }
    if (leftOut > 0)
        notes << QStringLiteral("%1 in the Trash or in folders that software keeps for itself (virtual environments, "
                                "node_modules, SDKs) %2 not listed.")
                     .arg(Formatters::counted(leftOut, QStringLiteral("large file"), QStringLiteral("large files")),
                          leftOut == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (protectedOut > 0)
        notes << QStringLiteral("%1 in protected places (installed toolchains, settings, keys) %2 not listed.")
                     .arg(Formatters::counted(protectedOut, QStringLiteral("large file"), QStringLiteral("large files")),
                          protectedOut == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (ignoredOut > 0)
        notes << QStringLiteral("%1 on your ignore list %2 not listed.")
                     .arg(Formatters::counted(ignoredOut, QStringLiteral("large file"), QStringLiteral("large files")),
                          ignoredOut == 1 ? QStringLiteral("is") : QStringLiteral("are"));
    if (mountsOut.size() == 1)
        notes << QStringLiteral("Files in the mounted folder %1 are not listed: another volume is mounted there.")
                     .arg(mountsOut.first());
    else if (mountsOut.size() > 1)
        notes << QStringLiteral("Files in %1 are not listed: another volume is mounted on each (%2).")
                     .arg(Formatters::counted(mountsOut.size(), QStringLiteral("mounted folder"), QStringLiteral("mounted folders")),
                          mountsOut.join(QStringLiteral(", ")));
    if (!context.linksUnread.isEmpty()) notes << SafetyGuard::whyLinksUnread(context);
    if (stopped)
        notes << QStringLiteral("The search stopped after %1 entries; files beyond them are not listed.")  // always plural
                     .arg(grouped(limits.entryBudget));
    found.partialNote = Formatters::sentences(notes);
    // What a listed file is when it is the user's own store, read for the rows listed alone.
    for (ScannedItem& item : found.items) item.heldKind = large_file_kinds::sentence(large_file_kinds::ofFile(item.path));
    if (limits.maximumItems > 0) {
        // Only the rows listed keep their other names.
        QSet<QByteArray> listed;
        for (const ScannedItem& item : found.items) listed.insert(item.nativePath);
        found.otherNames.removeIf([&](const auto& entry) { return !listed.contains(entry.key()); });
    }
    return found;
}

std::optional<ScannedItem> survivingName(const ScannedItem& gone, const QList<QByteArray>& otherNames,
                                         const SafetyGuard& guard) {
    if (!gone.walked) return std::nullopt;
    const SafetyContext context = guard.snapshot();
    for (const QByteArray& name : otherNames) {
        const std::optional<platform::EntryNow> now = platform::walkedEntryNow(name, *gone.walked);
        if (!now || !now->isRegularFile) continue;
        if (!guard.isUserScannableFile(PathText::exactText(name), context)) continue;
        if (isCredentialFile(name, now->logicalSize)) continue;
        // Unticked: the user chose the name that went, not this one.
        ScannedItem item(PathText::exactText(name), now->allocatedSize, false, now->modified, gone.category,
                         gone.safetyLevel, false);
        item.nativePath = name;
        item.walked = gone.walked;
        item.takeLinkCount(now->links);
        item.heldKind = gone.heldKind;  // the same file, whatever its other name says
        return item;
    }
    return std::nullopt;
}
