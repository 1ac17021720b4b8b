// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TrashEmptiedNotice.h"

#include "core/PathText.h"
#include "toolkit/CleanSentences.h"
#include "style/Formatters.h"

// Empty input gives an empty string. Only the last path component of each entry is shown, and at
// most five: seven entries list five names, the last one followed by " and 2 more", with
// "has"/"have" and "is"/"are" matching the count.
QString unrecordedTrashNote(const QList<QByteArray>& entries) {
    if (entries.isEmpty()) return {};
    QStringList names;
    constexpr int kNamesShown = 5;  // the rest are counted
    for (const QByteArray& entry : entries.mid(0, kNamesShown))
        names << PathText::inSentence(entry.mid(entry.lastIndexOf('/') + 1));
    if (entries.size() > kNamesShown) names.last() += QStringLiteral(" and %1 more").arg(entries.size() - kNamesShown);
    return Formatters::counted(int(entries.size()), QStringLiteral("item"), QStringLiteral("items")) +
           QStringLiteral(" in the Trash folder ") + Formatters::nounFor(int(entries.size()), QStringLiteral("has"), QStringLiteral("have")) +
           QStringLiteral(" no Trash record and ") + Formatters::nounFor(int(entries.size()), QStringLiteral("is"), QStringLiteral("are")) +
           QStringLiteral(" left alone: ") + names.join(QStringLiteral(", ")) + QStringLiteral(".");
}

// The message starts from the freed bytes and any unrecorded entries; a complete emptying is the
// only success, every other case gets a failure title.
TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied) {
    QString message = QStringLiteral("Freed ") + Formatters::formatBytes(emptied.freedBytes) + QStringLiteral(" from Trash.");
    if (!emptied.unrecorded.isEmpty()) message = Formatters::withSentences(message, {unrecordedTrashNote(emptied.unrecorded)});
    if (emptied.isComplete()) return {QStringLiteral("Trash Emptied"), message, true};
    const QString unopened =
        Formatters::counted(emptied.unopenedCount, QStringLiteral("Trash folder"), QStringLiteral("Trash folders"));
    const QString inIt = Formatters::nounFor(emptied.unopenedCount, QStringLiteral("in it"), QStringLiteral("in them"));
    // Only unopened folders and nothing removed or failed: the message is replaced outright,
    // dropping the freed figure and the unrecorded note, e.g. one folder gives "The Trash could
    // not be opened …; nothing in it was removed."
    if (emptied.unopenedCount > 0 && emptied.removedCount == 0 && emptied.failedCount == 0)
        return {QStringLiteral("Trash Not Emptied"),
                (emptied.unopenedCount == 1 ? QStringLiteral("The Trash") : unopened) +
                    QStringLiteral(" could not be opened (it is reached through a link or cannot be read); nothing ") + inIt +
                    QStringLiteral(" was removed."),
                false};
    if (emptied.unopenedCount > 0)
        message = Formatters::withSentences(
            message, {unopened + QStringLiteral(" could not be opened; nothing ") + inIt + QStringLiteral(" was removed")});
    // Reached when the emptying is not complete but no item failed, e.g. some folders unopened
    // while others were emptied.
    if (emptied.failedCount == 0) return {QStringLiteral("Trash Not Fully Emptied"), message, false};
    // Each named with what kept it, as every clean says what it left.
    const QString named = namedWithCauses(emptied.stayed);
    message = Formatters::withSentences(
        message, {Formatters::counted(emptied.failedCount, QStringLiteral("item"), QStringLiteral("items")) +
                  " could not be removed and " +
                  Formatters::nounFor(emptied.failedCount, QStringLiteral("is"), QStringLiteral("are")) + " still in the Trash" +
                  (named.isEmpty() ? QString() : QStringLiteral(": ") + named)});
    return {QStringLiteral("Trash Not Fully Emptied"), message, false};
}
