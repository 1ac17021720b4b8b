// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The notice shown once the Trash was emptied, from what the engine says really happened: the
// success look only when nothing stayed behind.

#include <QString>

#include "core/EmptiedTrash.h"

struct TrashEmptiedNotice {
    QString title;
    QString message;
    bool isSuccess = false;
};

TrashEmptiedNotice trashEmptiedNotice(const EmptiedTrash& emptied);

// "2 items in the Trash folder have no Trash record and are left alone: a, b." for the
// entries of a Trash's files/ (exact bytes) that it does not record; empty for none.
QString unrecordedTrashNote(const QList<QByteArray>& entries);
