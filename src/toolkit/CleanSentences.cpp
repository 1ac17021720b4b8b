// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CleanSentences.h"
#include "core/PathText.h"
#include "style/Formatters.h"

#include <QStringList>
#include <cerrno>

// Builds the toast's opening: the bytes the engine reported freed, with " of " and `what` when it
// is given, worded by the mode the clean ran in. With `what` "caches", a Trash clean reads "Moved
// <size> of caches to Trash." and any other mode reads "Permanently deleted <size> of caches.".
QString clearedSentence(const CleanOutcome& outcome, const QString& what) {
    const QString amount = Formatters::formatBytes(outcome.freedBytes) + (what.isEmpty() ? QString() : " of " + what);
    return outcome.mode == DeletionMode::moveToTrash ? "Moved " + amount + " to Trash."
                                                     : "Permanently deleted " + amount + ".";
}

namespace {

// What was left, in the order the clean met it: the safety rules' refusals, the changed, the failed.
QList<CleanItemResult> leftItems(const CleanOutcome& outcome, const QStringList& paths) {
    // Keeps the order of `paths`, so the caller decides which group comes first; each entry is
    // whatever the outcome recorded as left for that path.
    QList<CleanItemResult> items;
    for (const QString& path : paths) items << outcome.leftItem(path);
    return items;
}

// " ⁨a⁩ was kept: it holds a private key: server.pem." for one folder kept whole; for several, one
// sentence grouped by what they hold: " 3 folders were kept whole: ⁨a⁩ and ⁨b⁩, each because it
// holds a private key; ⁨c⁩ because it holds mail." (each row names its own file).
QString keptWholeSentence(const CleanOutcome& outcome) {
    // In the order the clean was given them.
    QStringList kept;
    // First the kept-whole paths in the order refused, changed, failed and ignored, each once, so
    // the sentence follows the clean's own order where it can.
    for (const QString& path : outcome.refused + outcome.changed + outcome.failed + outcome.ignored)
        if (outcome.keptWhole.contains(path) && !kept.contains(path)) kept << path;
    // Any kept-whole path found in none of those lists is still said, after the rest, in the order
    // the container gives it.
    for (auto it = outcome.keptWhole.cbegin(); it != outcome.keptWhole.cend(); ++it)
        if (!kept.contains(it.key())) kept << it.key();
    if (kept.isEmpty()) return {};
    if (kept.size() == 1)
        return " " + PathText::inSentence(PathText::lastComponent(kept[0])) + " was kept: it " + outcome.keptWhole.value(kept[0]) + ".";
    QList<KeptItem> items;
    for (const QString& path : kept) {
        // "holds a private key: server.pem" is grouped by "holds a private key".
        const QString held = outcome.keptWhole.value(path);
        // Cuts the note at its first ": ", so "holds a private key: server.pem" groups under "it
        // holds a private key". A note with no ": ", or one starting with it, is used whole as the
        // cause.
        const qsizetype detail = held.indexOf(QStringLiteral(": "));
        items << KeptItem(PathText::lastComponent(path), "it " + (detail > 0 ? held.left(detail) : held));
    }
    return " " + Formatters::counted(int(kept.size()), QStringLiteral("folder"), QStringLiteral("folders")) +
           " were kept whole: " + namedWithCauses(items) + ".";
}

}  // namespace

// Sentences for what stayed, each starting with a space so the caller can append them to
// clearedSentence. Ignored items are only counted, kept-whole folders go through
// keptWholeSentence, and every other left path is named with its cause.
QString leftBehindSentence(const CleanOutcome& outcome, LeftRows rows) {
    QString said;
    // What the ignore list keeps is the user's own choice, and a scan no longer lists it.
    const int ignored = int(outcome.ignored.size());
    if (ignored > 0)
        said += " " + Formatters::counted(ignored, QStringLiteral("item"), QStringLiteral("items")) + " on your ignore list " +
                Formatters::nounFor(ignored, QStringLiteral("was"), QStringLiteral("were")) + " kept.";
    // A folder holding a credential is kept whole: said with what it holds, one sentence for all.
    said += keptWholeSentence(outcome);
    QStringList others;
    // Ignored paths are left out here because the ignore-list sentence already counted them.
    // Kept-whole paths are left out so no folder is said twice.
    for (const QString& path : outcome.refused + outcome.changed + outcome.failed)
        if (!outcome.keptWhole.contains(path)) others << path;
    const int left = int(others.size());
    if (left > 0) {
        const QString named = namedWithCauses(leftItems(outcome, others));
        // With `LeftRows::kept` two refused items read "2 items could not be removed and stay
        // listed: …"; with any other value the listing clause is dropped.
        said += " " + Formatters::counted(left, QStringLiteral("item"), QStringLiteral("items")) + " could not be removed" +
                (rows == LeftRows::kept
                     ? " and " + Formatters::nounFor(left, QStringLiteral("stays"), QStringLiteral("stay")) + " listed"
                     : QString()) +
                (named.isEmpty() ? QString() : QStringLiteral(": ") + named) + u'.';
    }
    return said;
}

// An empty string when nothing was left, so the caller can append the result without checking.
QString leftInPlaceSentence(const CleanOutcome& outcome) {
    const QString named = namedLeft(outcome);
    return named.isEmpty() ? QString() : QStringLiteral(" Left in place: ") + named + u'.';
}

namespace {

// Names grouped by cause, in the order the causes were first met; each group names its first two
// items and counts the rest, and the causes past the first few are counted too. A name with no
// cause (empty) is named alone.
QString groupedByCause(const QList<std::pair<QString, QString>>& named) {
    // Three causes are named at most, and each names at most two items before it counts the rest.
    constexpr int kNamesPerCause = 2;
    constexpr int kCausesNamed = 3;
    QStringList causes;
    QHash<QString, QStringList> names;
    // Collects names under their cause in the order the causes are first met. Items with an empty
    // cause share one group, which names them without a "because".
    for (const auto& [name, cause] : named) {
        if (!names.contains(cause)) causes << cause;
        names[cause] << name;
    }
    QStringList said;
    int otherwise = 0;
    for (const QString& cause : causes) {
        const QStringList& these = names[cause];
        // After three groups, every later cause only adds its names to the count. For example, a
        // fourth and fifth cause with one name each give "2 more for other reasons".
        if (said.size() == kCausesNamed) {
            otherwise += int(these.size());
            continue;
        }
        const qsizetype more = these.size() - kNamesPerCause;
        // For a cause X with names a, b, c, d this gives "a, b and 2 more, each because X". Two
        // names give "a and b, each because X"; one gives "a because X". The list can never be
        // empty, since a cause is only recorded together with its first name.
        QString group = more > 0 ? these.mid(0, kNamesPerCause).join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(more)
                        : these.size() == 2 ? these.join(QStringLiteral(" and "))
                                            : these.constFirst();
        if (!cause.isEmpty()) group += (these.size() > 1 ? QStringLiteral(", each because ") : QStringLiteral(" because ")) + cause;
        said << group;
    }
    if (otherwise > 0) said << QStringLiteral("%1 more for other reasons").arg(otherwise);
    // Groups are joined with "; ", and no items give an empty string.
    return said.join(QStringLiteral("; "));
}

}  // namespace

QString namedWithCauses(const QList<CleanItemResult>& items) {
    QList<std::pair<QString, QString>> named;
    // Each item is named by its last path component, passed through exactBytes and inSentence
    // before display. An item with nothing to say gets an empty cause, so it is named without a
    // "because".
    for (const CleanItemResult& item : items)
        named.append({PathText::inSentence(PathText::exactBytes(PathText::lastComponent(item.path))),
                      saysWhy(item) ? keptBecause(item) : QString()});
    return groupedByCause(named);
}

QString namedWithCauses(const QList<KeptItem>& items) {
    QList<std::pair<QString, QString>> named;
    for (const KeptItem& item : items) named.append({PathText::inSentence(PathText::exactBytes(item.name())), item.cause()});
    return groupedByCause(named);
}

QString namedLeft(const CleanOutcome& outcome) {
    // The order is ignored, refused, changed, then failed, and that order sets which causes come
    // first and so which are named before the count of three is reached.
    return namedWithCauses(leftItems(outcome, outcome.ignored + outcome.refused + outcome.changed + outcome.failed));
}

KeptItem keptItemOf(const CleanItemResult& item) {
    return KeptItem(PathText::lastComponent(item.path), saysWhy(item) ? keptBecause(item) : QString());
}

// The fixed clause for each reason. `invalidPath` and `nameNotExact` share one clause, and `none`
// and `error` fall through to the generic "it could not be removed".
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
        case CleanItemReason::trashNotWritable: return QStringLiteral("the Trash of its disk cannot be written to");
        case CleanItemReason::none:
        case CleanItemReason::error: break;
    }
    return QStringLiteral("it could not be removed");
}

// Turns an errno from a failed removal into a clause. 0 gives an empty string, common codes get
// fixed wording, and any other code gets the system's own message through systemAnswered.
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
    return systemAnswered(error);
}

QString systemAnswered(int error) {
    // The system's own words, as a clause.
    QString words = qt_error_string(error);
    // Lowercases the first letter so the message reads as part of the sentence after "the system
    // answered: ".
    if (!words.isEmpty()) words[0] = words[0].toLower();
    return QStringLiteral("the system answered: ") + words;
}

// 0 here means no usable Trash was found at all, as distinct from an errno. Codes not handled here
// are explained through failureCause after a fixed lead-in.
QString trashRefusal(int error) {
    switch (error) {
        case 0:
            return QStringLiteral("its disk has no Trash you may use (none could be made there, or the one there "
                                  "belongs to another user)");
        case EACCES:
        case EPERM:
            return QStringLiteral("you may not write to the Trash of its disk (it belongs to another user, or its "
                                  "permissions keep you out)");
        case EROFS: return QStringLiteral("the Trash of its disk is on a disk mounted read-only");
        default: break;
    }
    return QStringLiteral("the Trash of its disk could not take it: ") + failureCause(error);
}

// Unlike trashRefusal, any unhandled code goes straight to the system's words, so EBUSY or EIO do
// not get failureCause's wording here.
QString trashEmptyingRefusal(int error) {
    switch (error) {
        case EROFS: return QStringLiteral("this Trash is on a disk mounted read-only");
        case EACCES:
            return QStringLiteral("you may not take entries out of this Trash (it belongs to another user, or its "
                                  "permissions keep you out)");
        case EPERM: return QStringLiteral("this Trash's folders are marked immutable or append-only (chattr)");
        default: break;
    }
    return QStringLiteral("this Trash cannot be emptied: ") + systemAnswered(error);
}

// Checks in order of precedence: a held credential or other held thing always wins, then a Trash
// that cannot be written (explained by its errno), then a plain error with an errno. For
// partlyRemoved with EACCES it gives "only part of it could be removed: you do not have permission
// to remove it or something it holds".
QString keptBecause(const CleanItemResult& item) {
    // A folder kept whole is said with what it holds (a secret, the user's data, a mount).
    if (!item.heldCredential.isEmpty()) return QStringLiteral("it ") + item.heldCredential;
    if (item.reason == CleanItemReason::trashNotWritable) return trashRefusal(item.error);
    if ((item.reason == CleanItemReason::error || item.reason == CleanItemReason::none) && item.error != 0)
        return failureCause(item.error);
    // What kept the rest, where the system said.
    if (item.reason == CleanItemReason::partlyRemoved && item.error != 0)
        return keptBecause(item.reason) + QStringLiteral(": ") + failureCause(item.error);
    return keptBecause(item.reason);
}

// False only when the reason is `none` or `error`, the errno is 0 and nothing is held. In that
// case keptBecause could give nothing more than the generic clause.
bool saysWhy(const CleanItemResult& item) {
    return (item.reason != CleanItemReason::error && item.reason != CleanItemReason::none) || item.error != 0 ||
           !item.heldCredential.isEmpty();
}

// One clause for each path the outcome refused for good. A path whose record says nothing specific
// is given the safety rules' clause, so every kept row still says why.
QHash<QString, QString> keptReasons(const CleanOutcome& outcome) {
    QHash<QString, QString> why;
    for (const QString& path : outcome.refusedForGood()) {
        const CleanItemResult item = outcome.leftItem(path);
        why.insert(path, saysWhy(item) ? keptBecause(item) : keptBecause(CleanItemReason::notAdmitted));
    }
    return why;
}

QHash<QString, QString> keptReasons(const CleanResult& result) {
    QHash<QString, QString> why;
    // Refusals, and failures the outcome's own rule treats as lasting, are kept. A passing failure
    // is skipped, so its row stays ticked and can be tried again.
    for (const CleanItemResult& item : result.itemResults) {
        const bool forGood = item.status == CleanItemStatus::refused ||
                             (item.status == CleanItemStatus::failed && CleanOutcome::failedForGood(item.reason, item.error));
        if (!forGood) continue;
        why.insert(item.path, keptBecause(item));
    }
    // Paths refused without an item record get the safety rules' clause, and a path that already
    // has a per-item reason keeps that reason.
    for (const QString& path : result.refusedItems)
        if (!why.contains(path)) why.insert(path, keptBecause(CleanItemReason::notAdmitted));
    return why;
}

// With subject "Caches" and done "Cleaned", nothing left gives "Caches Cleaned". If some items
// went and some stayed it gives "Caches Partly Cleaned", and if none went it gives "Caches Not
// Cleaned".
QString outcomeTitle(const QString& subject, const QString& done, qsizetype went, qsizetype left) {
    if (left <= 0) return subject + QLatin1Char(' ') + done;
    return subject + (went > 0 ? QStringLiteral(" Partly ") : QStringLiteral(" Not ")) + done;
}

QString outcomeTitle(const QString& subject, const QString& done, const CleanOutcome& outcome) {
    // Items that went with a removed folder count as gone, so a clean that removed only an outer
    // folder still counts its nested rows among what went.
    return outcomeTitle(subject, done, outcome.clearedCount() + outcome.goneWithFolder.size(), outcome.leftCount());
}
