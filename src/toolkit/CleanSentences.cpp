// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CleanSentences.h"
#include "core/PathText.h"
#include "style/Formatters.h"

#include <QStringList>
#include <cerrno>

QString clearedSentence(const CleanOutcome& outcome, const QString& what) {
    const QString amount = Formatters::formatBytes(outcome.freedBytes) + (what.isEmpty() ? QString() : " of " + what);
    return outcome.mode == DeletionMode::moveToTrash ? "Moved " + amount + " to Trash."
                                                     : "Permanently deleted " + amount + ".";
}

QString leftBehindSentence(const CleanOutcome& outcome, LeftRows rows) {
    QString said;
    // What the ignore list keeps is the user's own choice, and a scan no longer lists it.
    const int ignored = int(outcome.ignored.size());
    if (ignored > 0)
        said += " " + Formatters::counted(ignored, QStringLiteral("item"), QStringLiteral("items")) + " on your ignore list " +
                Formatters::nounFor(ignored, QStringLiteral("was"), QStringLiteral("were")) + " kept.";
    // A folder holding a credential is kept whole: said with what it holds.
    for (auto it = outcome.keptWhole.cbegin(); it != outcome.keptWhole.cend(); ++it)
        said += " " + PathText::inSentence(PathText::lastComponent(it.key())) + " was kept: it " + it.value() + ".";
    const int left = outcome.leftCount() - ignored - int(outcome.keptWhole.size());
    if (left > 0)
        said += " " + Formatters::counted(left, QStringLiteral("item"), QStringLiteral("items")) + " could not be removed" +
                (rows == LeftRows::kept
                     ? " and " + Formatters::nounFor(left, QStringLiteral("stays"), QStringLiteral("stay")) + " listed."
                     : QStringLiteral("."));
    return said + keptReasonsSentence(outcome);
}

QString keptReasonsSentence(const CleanOutcome& outcome) {
    // The first few named with their reason; the ignore list's are said above.
    constexpr int kNamed = 3;
    QStringList named;
    int more = 0;
    for (const QString& path : outcome.refused + outcome.changed + outcome.failed) {
        // A folder kept whole is said with what it holds, once.
        if (outcome.keptWhole.contains(path)) continue;
        const QString why = CleanOutcome::reasonPhrase(outcome.reasons.value(path, CleanItemReason::none));
        if (why.isEmpty()) continue;
        if (named.size() == kNamed) {
            ++more;
            continue;
        }
        named << PathText::inSentence(PathText::lastComponent(path)) + u' ' + why;
    }
    if (named.isEmpty()) return {};
    if (more > 0) named << Formatters::counted(more, QStringLiteral("other"), QStringLiteral("others")) + QStringLiteral(" likewise");
    return QStringLiteral(" Kept: ") + named.join(QStringLiteral("; ")) + u'.';
}

QString leftInPlaceSentence(const CleanOutcome& outcome) {
    QStringList reasons;
    if (!outcome.changed.isEmpty()) reasons << QString("%1 changed since the scan").arg(outcome.changed.size());
    if (!outcome.ignored.isEmpty()) reasons << QString("%1 on your ignore list").arg(outcome.ignored.size());
    if (!outcome.refused.isEmpty()) reasons << QString("%1 refused by the safety rules").arg(outcome.refused.size());
    if (!outcome.failed.isEmpty()) reasons << QString("%1 could not be removed").arg(outcome.failed.size());
    if (reasons.isEmpty()) return {};
    return " Left in place: " + reasons.join(", ") + "." + keptReasonsSentence(outcome);
}

QString keptBecause(CleanItemReason reason) {
    switch (reason) {
        case CleanItemReason::notAdmitted: return QStringLiteral("the safety rules keep it or something it holds");
        case CleanItemReason::onIgnoreList: return QStringLiteral("it is on your ignore list");
        case CleanItemReason::throughLink: return QStringLiteral("it is reached through a symbolic link");
        case CleanItemReason::mountPoint: return QStringLiteral("it is a mounted folder or lies beyond one");
        case CleanItemReason::holdsMount: return QStringLiteral("a folder is mounted inside it");
        case CleanItemReason::changedSinceScan: return QStringLiteral("it changed since it was listed");
        case CleanItemReason::partlyRemoved: return QStringLiteral("only part of it could be removed");
        case CleanItemReason::noUsableTrash: return QStringLiteral("your Trash leads to a folder that is no Trash");
        case CleanItemReason::noRoomInTrash:
            return QStringLiteral("its disk is full, with no room for the Trash's record of it");
        case CleanItemReason::invalidPath:
        case CleanItemReason::nameNotExact: return QStringLiteral("its name cannot be reached exactly");
        case CleanItemReason::notConfirmed: return QStringLiteral("the removal was not confirmed");
        case CleanItemReason::holdsCredential: return QStringLiteral("it holds a private key or another secret");
        case CleanItemReason::holdsUserData: return QStringLiteral("it holds your own data");
        case CleanItemReason::linksUnread:
            return QStringLiteral("the links of a protected place could not all be read, so it might be where one leads");
        case CleanItemReason::markedImmutable:
            return QStringLiteral("it is marked immutable or append-only (chattr), a mark only an administrator can take off");
        case CleanItemReason::none:
        case CleanItemReason::error: break;
    }
    return QStringLiteral("it could not be removed");
}

QString failureCause(int error) {
    switch (error) {
        case 0: return {};
        case EACCES: return QStringLiteral("you do not have permission to remove it or something it holds");
        case EPERM:
            return QStringLiteral("the system does not permit removing it (a folder holding it is marked immutable or "
                                  "append-only, or keeps it for its owner)");
        case EROFS: return QStringLiteral("its disk is mounted read-only");
        case EBUSY:
        case ETXTBSY: return QStringLiteral("it is in use");
        case EIO: return QStringLiteral("the disk reported an error while removing it");
        default: break;
    }
    // The system's own words for the rest, as a clause.
    QString words = qt_error_string(error);
    if (!words.isEmpty()) words[0] = words[0].toLower();
    return QStringLiteral("the system answered: ") + words;
}

QString keptBecause(const CleanItemResult& item) {
    if ((item.reason == CleanItemReason::holdsCredential || item.reason == CleanItemReason::holdsUserData) &&
        !item.heldCredential.isEmpty())
        return QStringLiteral("it ") + item.heldCredential;
    if ((item.reason == CleanItemReason::error || item.reason == CleanItemReason::none) && item.error != 0)
        return failureCause(item.error);
    return keptBecause(item.reason);
}

bool saysWhy(const CleanItemResult& item) {
    return (item.reason != CleanItemReason::error && item.reason != CleanItemReason::none) || item.error != 0 ||
           !item.heldCredential.isEmpty();
}

QHash<QString, QString> keptReasons(const CleanOutcome& outcome) {
    QHash<QString, QString> why;
    for (const QString& path : outcome.refusedForGood()) {
        if (const auto held = outcome.keptWhole.constFind(path); held != outcome.keptWhole.constEnd())
            why.insert(path, QStringLiteral("it ") + *held);
        else if (const auto reason = outcome.reasons.constFind(path); reason != outcome.reasons.constEnd())
            why.insert(path, keptBecause(*reason));
        else if (outcome.ignored.contains(path))
            why.insert(path, keptBecause(CleanItemReason::onIgnoreList));
        else if (outcome.changed.contains(path))
            why.insert(path, keptBecause(CleanItemReason::changedSinceScan));
        else
            why.insert(path, keptBecause(CleanItemReason::notAdmitted));
    }
    return why;
}

QHash<QString, QString> keptReasons(const CleanResult& result) {
    QHash<QString, QString> why;
    for (const CleanItemResult& item : result.itemResults) {
        const bool forGood = item.status == CleanItemStatus::refused ||
                             (item.status == CleanItemStatus::failed && CleanOutcome::failedForGood(item.reason));
        if (!forGood) continue;
        why.insert(item.path, item.heldCredential.isEmpty() ? keptBecause(item) : QStringLiteral("it ") + item.heldCredential);
    }
    for (const QString& path : result.refusedItems)
        if (!why.contains(path)) why.insert(path, keptBecause(CleanItemReason::notAdmitted));
    return why;
}

QString outcomeTitle(const QString& subject, const QString& done, qsizetype went, qsizetype left) {
    if (left <= 0) return subject + QLatin1Char(' ') + done;
    return subject + (went > 0 ? QStringLiteral(" Partly ") : QStringLiteral(" Not ")) + done;
}

QString outcomeTitle(const QString& subject, const QString& done, const CleanOutcome& outcome) {
    return outcomeTitle(subject, done, outcome.clearedCount() + outcome.goneWithFolder.size(), outcome.leftCount());
}
