// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/TrashEmptiedNotice.h"

#include "style/Formatters.h"

TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied) {
    QString message = QStringLiteral("Freed ") + Formatters::formatBytes(emptied.freedBytes) + QStringLiteral(" from Trash.");
    if (emptied.isComplete()) return {QStringLiteral("Trash Emptied"), message, true};
    const QString unopened =
        Formatters::counted(emptied.unopenedCount, QStringLiteral("Trash folder"), QStringLiteral("Trash folders"));
    const QString inIt = Formatters::nounFor(emptied.unopenedCount, QStringLiteral("in it"), QStringLiteral("in them"));
    if (emptied.unopenedCount > 0 && emptied.removedCount == 0 && emptied.failedCount == 0)
        return {QStringLiteral("Trash Not Emptied"),
                (emptied.unopenedCount == 1 ? QStringLiteral("The Trash") : unopened) +
                    QStringLiteral(" could not be opened (it is reached through a link or cannot be read); nothing ") + inIt +
                    QStringLiteral(" was removed."),
                false};
    if (emptied.unopenedCount > 0)
        message += " " + unopened + QStringLiteral(" could not be opened; nothing ") + inIt + QStringLiteral(" was removed.");
    if (emptied.failedCount == 0) return {QStringLiteral("Trash Not Fully Emptied"), message, false};
    message += " " + Formatters::counted(emptied.failedCount, QStringLiteral("item"), QStringLiteral("items")) +
               " could not be removed and " +
               Formatters::nounFor(emptied.failedCount, QStringLiteral("is"), QStringLiteral("are")) + " still in the Trash.";
    return {QStringLiteral("Trash Not Fully Emptied"), message, false};
}
