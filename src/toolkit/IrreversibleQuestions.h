// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words of the questions several screens ask through the irreversible gate, so emptying the
// Trash or quitting an application reads the same wherever it is asked.

#include <QString>

#include "toolkit/IrreversibleGate.h"

namespace IrreversibleQuestions {

// "Empty the Trash?": says what goes (as last measured; 0 = not measured yet) and the space that
// frees (a file with another name outside the Trash frees nothing), that the Trash folders of
// other drives go too when they hold anything (`itemsOnOtherDrives`), and that it cannot be undone.
IrreversibleGate::Question emptyTrash(qint64 bytes, qint64 freeableBytes, qint64 items, qint64 itemsOnOtherDrives = 0);

}  // namespace IrreversibleQuestions
