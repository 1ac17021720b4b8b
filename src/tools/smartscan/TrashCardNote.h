// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the Trash card says it leaves alone, and why: a user's Trash that leads somewhere that is
// no Trash, and entries of a Trash that the Trash does not record.

#include <QList>
#include <QString>

#include "platform/files/TrashFolders.h"

namespace smartscan {

// Why the user's Trash `userTrash` (as platform::homeTrashFolder places it) is not used; empty
// when it is used.
QString unusedTrashNote(const platform::TrashFolder& userTrash);

// The card's note for the user's Trash and the Trash folders listed: why the user's Trash is not
// used, and what each listed Trash holds without a record. Reads one folder per Trash.
QString trashCardNote(const platform::TrashFolder& userTrash, const QList<platform::TrashFolder>& listed);

}  // namespace smartscan
