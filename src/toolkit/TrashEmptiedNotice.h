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
