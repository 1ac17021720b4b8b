// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IgnorePathDialog.h"

IgnorePathDialog::IgnorePathDialog(QWidget* parent)
    : PlacesPanel(Count::one, QStringLiteral("Add Path to Ignore"), QStringLiteral("Ignore Path"), parent) {
    // A folder opened by typing its path is ignored with one press of "Ignore Path".
    answerFolderShownWhenNothingPicked();
}

QString IgnorePathDialog::chosenPath() const {
    const QStringList chosen = chosenPaths();
    return chosen.isEmpty() ? QString() : chosen.first();
}
