// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The chooser of "Add Path..." in Safety & Rules: it picks one file or folder to ignore, or the
// folder it shows when nothing in it is picked.

#include "toolkit/PlacesPanel.h"

class IgnorePathDialog : public PlacesPanel {
    Q_OBJECT
public:
    explicit IgnorePathDialog(QWidget* parent = nullptr);
    // The chosen path, after the dialog was accepted.
    QString chosenPath() const;
};
