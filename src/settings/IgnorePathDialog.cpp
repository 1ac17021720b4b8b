// SPDX-License-Identifier: GPL-3.0-or-later
#include "settings/IgnorePathDialog.h"

IgnorePathDialog::IgnorePathDialog(QWidget* parent)
    : PlacesPanel(Count::one, QStringLiteral("Add Path to Ignore"), QStringLiteral("Ignore Path"), parent) {}

QString IgnorePathDialog::chosenPath() const {
    const QStringList chosen = chosenPaths();
    return chosen.isEmpty() ? QString() : chosen.first();
}
