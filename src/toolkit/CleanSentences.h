// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The sentences a tool's toast adds about what a clean left in place.

#include <QString>

#include "core/CleanOutcome.h"

// " 2 items could not be removed and stay listed." (the cleaners' form); empty when nothing was left.
QString leftBehindSentence(const CleanOutcome& outcome);

// " Left in place: 1 changed since the scan, 2 refused by the safety rules." with only the reasons
// that occurred (the file tools' form); empty when nothing was left.
QString leftInPlaceSentence(const CleanOutcome& outcome);
