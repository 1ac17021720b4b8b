/*
 * Builds the sentence, with its leading space, that tells how many items failed or were refused;
 * empty when none.
 */
#include "tools/cleaners/CleanerEnvironment.h"

QString leftBehindSentence(const CleanOutcome& outcome) {
    const int left = outcome.leftCount();
    if (left == 0) return {};
    if (left == 1) return " 1 item could not be removed and stays listed.";
    return QString(" %1 items could not be removed and stay listed.").arg(left);
}
