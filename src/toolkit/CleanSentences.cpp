// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/CleanSentences.h"
#include "core/PathText.h"
#include "style/Formatters.h"

#include <QStringList>

QString clearedSentence(const CleanOutcome& outcome, const QString& what) {
    const QString amount = Formatters::formatBytes(outcome.freedBytes) + (what.isEmpty() ? QString() : " of " + what);
    return outcome.mode == DeletionMode::moveToTrash ? "Moved " + amount + " to Trash."
                                                     : "Permanently deleted " + amount + ".";
}

QString leftBehindSentence(const CleanOutcome& outcome) {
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
        said += " " + Formatters::counted(left, QStringLiteral("item"), QStringLiteral("items")) +
                " could not be removed and " + Formatters::nounFor(left, QStringLiteral("stays"), QStringLiteral("stay")) +
                " listed.";
    return said;
}

QString leftInPlaceSentence(const CleanOutcome& outcome) {
    QStringList reasons;
    if (!outcome.changed.isEmpty()) reasons << QString("%1 changed since the scan").arg(outcome.changed.size());
    if (!outcome.ignored.isEmpty()) reasons << QString("%1 on your ignore list").arg(outcome.ignored.size());
    if (!outcome.refused.isEmpty()) reasons << QString("%1 refused by the safety rules").arg(outcome.refused.size());
    if (!outcome.failed.isEmpty()) reasons << QString("%1 could not be removed").arg(outcome.failed.size());
    if (reasons.isEmpty()) return {};
    return " Left in place: " + reasons.join(", ") + ".";
}

QString outcomeTitle(const QString& subject, const QString& done, qsizetype went, qsizetype left) {
    if (left <= 0) return subject + QLatin1Char(' ') + done;
    return subject + (went > 0 ? QStringLiteral(" Partly ") : QStringLiteral(" Not ")) + done;
}

QString outcomeTitle(const QString& subject, const QString& done, const CleanOutcome& outcome) {
    return outcomeTitle(subject, done, outcome.clearedCount() + outcome.goneWithFolder.size(), outcome.leftCount());
}
