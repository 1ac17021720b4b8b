// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the disk lens's right panel reaches outside the view model (which gives each item's verdict,
// badge included): the disk figures, toasts, the file manager, the folder chooser, the
// confirmation dialog, the thumbnail cache and the user folders. The application uses standard(); tests give their own.

#include <QString>
#include <functional>

#include "monitoring/DiskSpace.h"
#include "shell/ToolServices.h"
#include "tools/disklens/InspectorRules.h"

struct RightPanelServices {
    std::function<DiskSpace()> diskFigures;  // the home volume, as every screen shows it
    ToolServices tool;  // toasts, the file manager
    // Asks for a folder to analyse; empty when the user cancels.
    std::function<QString(QWidget* parent)> chooseFolder;
    // Shows the confirmation (destructive button first, then Cancel); true when confirmed.
    std::function<bool(QWidget* parent, const InspectorRules::Confirmation&)> confirm;
    // The quick-win folders present on this machine.
    std::function<QList<InspectorRules::QuickWin>()> quickWins;
    QString thumbnailCacheHome;  // $XDG_CACHE_HOME

    static RightPanelServices standard();
};
