// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/smartscan/TrashCardNote.h"

#include <QFile>

#include "core/PathText.h"
#include "platform/files/PathResolution.h"
#include "platform/files/TrashContents.h"
#include "style/Formatters.h"
#include "toolkit/TrashEmptiedNotice.h"

namespace smartscan {

// Returns an empty string when the refusal is none, and trashCardNote takes empty as "no note";
// every other refusal builds one sentence naming the placed path and where it leads.
QString unusedTrashNote(const platform::TrashFolder& userTrash) {
    const QString given = PathText::visibleName(userTrash.path);
    // The resolved target is shown only for the two refusals that name a folder; the placed path
    // `given` is what the sentence starts from.
    const QString target = PathText::visibleName(platform::resolvedPath(userTrash.path));
    QString why;
    switch (userTrash.refusal) {
        case platform::TrashRefusal::none: return {};
        case platform::TrashRefusal::leadsToHome: why = QStringLiteral("your home folder"); break;
        case platform::TrashRefusal::leadsToUserFolder:
            why = target + QStringLiteral(", a folder of your own files");
            break;
        case platform::TrashRefusal::leadsToNonTrash:
            why = target + QStringLiteral(", which holds files that are not in a Trash");
            break;
        case platform::TrashRefusal::leadsNowhere: why = QStringLiteral("nothing"); break;
    }
    return QStringLiteral("Your Trash is not used: ") + given + QStringLiteral(" leads to ") + why +
           QStringLiteral(". Nothing there is listed, emptied or moved into it.");
}

QString trashCardNote(const platform::TrashFolder& userTrash, const QList<platform::TrashFolder>& listed) {
    QStringList notes;
    // The user's Trash note goes first, so the card speaks of the user's own Trash before the
    // listed ones.
    if (const QString unused = unusedTrashNote(userTrash); !unused.isEmpty()) notes << unused;
    QList<QByteArray> unrecorded;
    for (const platform::TrashFolder& trash : listed) {
        // Each unrecorded entry is named by exact bytes below the Trash's files folder, e.g. a
        // Trash at /x/Trash with entry "a.txt" gives "/x/Trash/files/a.txt".
        const QByteArray files = PathText::exactBytes(trash.path) + "/files/";
        for (const QByteArray& name : platform::unrecordedTrashEntries(trash.path)) unrecorded << files + name;
    }
    // Entries from every listed Trash are gathered first, so they make one note together rather
    // than one per Trash; no note is added when none has any.
    if (!unrecorded.isEmpty()) notes << unrecordedTrashNote(unrecorded);
    return Formatters::sentences(notes);
}

}  // namespace smartscan
