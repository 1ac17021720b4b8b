#include "toolkit/TrashEmptiedNotice.h"

#include "style/Formatters.h"

TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied) {
    QString message = QStringLiteral("Freed ") + Formatters::formatBytes(emptied.freedBytes) + QStringLiteral(" from Trash.");
    if (emptied.isComplete()) return {QStringLiteral("Trash Emptied"), message, true};
    message += " " + Formatters::counted(emptied.failedCount, QStringLiteral("item"), QStringLiteral("items")) +
               " could not be removed and " +
               Formatters::nounFor(emptied.failedCount, QStringLiteral("is"), QStringLiteral("are")) + " still in the Trash.";
    return {QStringLiteral("Trash Not Fully Emptied"), message, false};
}
