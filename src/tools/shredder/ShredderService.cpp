// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/shredder/ShredderService.h"

#include <QFile>
#include <QFileInfo>
#include <memory>
#include <optional>

#include "core/PathText.h"
#include "core/RemovalAnnouncer.h"
#include "core/RemovalJournal.h"
#include "core/SafetyGuard.h"
#include "platform/Locations.h"
#include "platform/shred/ChosenPath.h"
#include "platform/shred/SecureOverwrite.h"
#include "tools/shredder/ShredRun.h"

namespace {

// What a shred took off the disk, by exact bytes: the item when nothing is left at its place,
// else each entry inside it that went.
QList<QByteArray> goneEntries(const QByteArray& item, bool stillPresent, const std::vector<platform::ShredReport>& reports) {
    // With no reports, nothing is announced, even if the path has gone meanwhile.
    if (reports.empty()) return {};
    // When nothing remains at the path, the item is announced as a single entry instead of each
    // inner entry.
    if (!stillPresent) return {item};
    QList<QByteArray> gone;
    // Only outcomes that took an entry off the disk are listed. Refused and failed entries stay,
    // and alreadyGone entries were not removed by this shred.
    for (const platform::ShredReport& r : reports) {
        switch (r.outcome) {
            case platform::ShredOutcome::overwritten:
            case platform::ShredOutcome::linkRemoved:
            case platform::ShredOutcome::folderRemoved:
            case platform::ShredOutcome::removedWithoutOverwrite:
            case platform::ShredOutcome::otherNameRemoved:
            case platform::ShredOutcome::specialRemoved: gone << r.path; break;
            case platform::ShredOutcome::refused:
            case platform::ShredOutcome::failed:
            case platform::ShredOutcome::alreadyGone: break;
        }
    }
    return gone;
}

}  // namespace

// The function-local static is built once, on the first call, with the constructor's default
// arguments.
ShredderService& ShredderService::shared() {
    static ShredderService service;
    return service;
}

ShredderService::ShredderService(Admit admit, qint64 chunkBytes)
    : m_admit(std::move(admit)), m_chunkBytes(chunkBytes) {}

// The call goes through exact bytes, and the caller's own text is then written back into
// result.path.
ShredItemResult ShredderService::shredURL(const QString& path, ShredMethod method, const platform::Consent& yes,
                                          const Progress& progress) const {
    ShredItemResult result = shredNative(PathText::exactBytes(path), method, yes, progress);
    result.path = path;
    return result;
}

ShredItemResult ShredderService::shredNative(const QByteArray& nativePath, ShredMethod method,
                                             const platform::Consent& yes, const Progress& progress,
                                             ShredRunPlace inRun) const {
    const QString path = PathText::exactText(nativePath);
    // Consent is checked before any disk access. Without it, one refusal is counted and the item
    // is marked still present.
    if (!yes.covers(platform::IrreversibleAct::shred)) {
        ShredItemResult refused;
        refused.refused = 1;
        refused.stillPresent = true;
        refused.problems << KeptItem(PathText::lastComponent(path), QStringLiteral("shredding it was not confirmed"));
        return refused;
    }
    // Empty native bytes are refused in the same way, before any request is built.
    if (nativePath.isEmpty()) {
        ShredItemResult refused;
        refused.refused = 1;
        refused.stillPresent = true;
        refused.problems << KeptItem(PathText::lastComponent(path),
                                     QStringLiteral("its name cannot be told apart from another file's name"));
        return refused;
    }
    platform::ShredRequest request;
    request.passes = ShredMethods::passes(method);
    request.chunkBytes = m_chunkBytes;
    request.trustedRoot =
        platform::reachRootFor(nativePath, PathText::exactBytes(platform::homeDirectory()), platform::mountPointBytes());
    // An admit function given to the constructor replaces the SafetyGuard check entirely.
    if (m_admit) {
        request.admit = [this](const QByteArray& entry) { return m_admit(PathText::exactText(entry)); };
    } else {
        // Every entry of a folder is judged again; one snapshot of the guard's context serves the
        // whole item instead of re-reading it per entry.
        const SafetyGuard& guard = SafetyGuard::shared();
        request.admit = [&guard, context = guard.snapshot()](const QByteArray& entry) {
            return !guard.isProtectedSystemPath(PathText::exactText(entry), context);
        };
    }
    request.progress = progress;
    // Each entry that goes is written down as it goes, so a shred cut short (the program ended or
    // killed) is still recorded: in the record of the removal this shred is part of (which ends
    // once the ledger holds its result), else in one of its own.
    std::optional<RemovalJournal::Clean> ownJournal;
    // An open removal journal is reused when one exists. Otherwise a journal at the default path
    // lives in ownJournal until this call returns.
    RemovalJournal::Clean* journal = RemovalJournal::Clean::current();
    if (!journal) journal = &ownJournal.emplace(RemovalJournal::defaultPath());
    // went stays owned here while the request holds only its raw pointer. It outlives shredItem
    // because it lives until return.
    const std::unique_ptr<platform::RemovalProgress> went = journal->item();
    request.removed = went.get();

    ShredItemResult result;
    result.path = path;
    result.nativePath = nativePath;
    result.oldBlocks = platform::machine::oldBlockKeepingOfPath(QFileInfo(path).path());
    const std::vector<platform::ShredReport> reports = platform::shredItem(nativePath, request);
    // The run, when one is given, receives the raw reports before they are tallied below.
    if (inRun.run) inRun.run->took(inRun.item, reports);
    bool itemGone = false;
    for (const platform::ShredReport& r : reports) {
        // erasedBytes counts only overwritten files, while freedBytes counts every removal that
        // reports bytes. alreadyGone adds nothing to either.
        switch (r.outcome) {
            case platform::ShredOutcome::overwritten:
                ++result.overwrittenFiles;
                result.erasedBytes += r.bytes;
                result.freedBytes += r.bytes;
                break;
            case platform::ShredOutcome::linkRemoved:
            case platform::ShredOutcome::otherNameRemoved:
            case platform::ShredOutcome::folderRemoved: result.freedBytes += r.bytes; break;
            case platform::ShredOutcome::alreadyGone: break;
            case platform::ShredOutcome::specialRemoved:
                ++result.specialFilesRemoved;
                result.freedBytes += r.bytes;
                break;
            case platform::ShredOutcome::removedWithoutOverwrite:
                ++result.removedWithoutOverwrite;
                if (r.file.inode != 0) ++result.withOtherNames;  // its data stays with the file's other names
                result.freedBytes += r.bytes;
                result.problems << shredProblem(r);
                break;
            case platform::ShredOutcome::refused:
                ++result.refused;
                result.problems << shredProblem(r);
                break;
            case platform::ShredOutcome::failed:
                ++result.failed;
                result.problems << shredProblem(r);
                break;
        }
    }
    // Whether the item went is judged from the final report's outcome alone.
    if (!reports.empty()) {
        const platform::ShredOutcome last = reports.back().outcome;
        itemGone = last == platform::ShredOutcome::overwritten || last == platform::ShredOutcome::linkRemoved ||
                   last == platform::ShredOutcome::folderRemoved || last == platform::ShredOutcome::specialRemoved;
    }
    // Presence is read from the disk after the shred, independent of what the reports say.
    result.stillPresent = platform::entryExists(nativePath);
    // For example, in a folder whose files were all overwritten but one entry was refused, the
    // folder may be removed and yet the item is still not erased.
    result.erased = itemGone && result.removedWithoutOverwrite == 0 && result.refused == 0 && result.failed == 0;
    // The announcement happens before the journal is closed, and it is empty when shredItem
    // returned no reports.
    RemovalAnnouncer::shared().announce(goneEntries(nativePath, result.stillPresent, reports));
    // Only a journal opened by this call is marked recorded. A journal borrowed from the current
    // removal is left as it is.
    if (ownJournal) ownJournal->recorded();
    return result;
}
