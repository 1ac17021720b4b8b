#include "toolkit/TrashEmptiedNotice.h"

#include "style/Formatters.h"

TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied) {
    QString message = QStringLiteral("Freed ") + Formatters::formatBytes(emptied.freedBytes) + QStringLiteral(" from Trash.");
    if (emptied.isComplete()) return {QStringLiteral("Trash Emptied"), message, true};
    if (emptied.unopenedCount > 0 && emptied.removedCount == 0 && emptied.failedCount == 0)
        return {QStringLiteral("Trash Not Emptied"),
                emptied.unopenedCount == 1
                    ? QStringLiteral("The Trash could not be opened (it is reached through a link or cannot be read); "
                                     "nothing in it was removed.")
                    : QStringLiteral("%1 Trash folders could not be opened (each is reached through a link or cannot be "
                                     "read); nothing in them was removed.")
                          .arg(emptied.unopenedCount),
                false};
    if (emptied.unopenedCount > 0)
        message += emptied.unopenedCount == 1
                       ? QStringLiteral(" 1 Trash folder could not be opened; nothing in it was removed.")
                       : QStringLiteral(" %1 Trash folders could not be opened; nothing in them was removed.")
                             .arg(emptied.unopenedCount);
    if (emptied.failedCount == 0) return {QStringLiteral("Trash Not Fully Emptied"), message, false};
    message += emptied.failedCount == 1
                   ? QStringLiteral(" 1 item could not be removed and is still in the Trash.")
                   : QStringLiteral(" %1 items could not be removed and are still in the Trash.").arg(emptied.failedCount);
    return {QStringLiteral("Trash Not Fully Emptied"), message, false};
}
