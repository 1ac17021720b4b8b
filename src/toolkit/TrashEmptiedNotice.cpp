#include "toolkit/TrashEmptiedNotice.h"

#include "style/Formatters.h"

TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied) {
    QString message = QStringLiteral("Freed ") + Formatters::formatBytes(emptied.freedBytes) + QStringLiteral(" from Trash.");
    if (emptied.isComplete()) return {QStringLiteral("Trash Emptied"), message, true};
    message += emptied.failedCount == 1
                   ? QStringLiteral(" 1 item could not be removed and is still in the Trash.")
                   : QStringLiteral(" %1 items could not be removed and are still in the Trash.").arg(emptied.failedCount);
    return {QStringLiteral("Trash Not Fully Emptied"), message, false};
}
