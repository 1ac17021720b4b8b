// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Shows a file or folder selected in the desktop's file manager.

#include <QString>

namespace platform {

// Asks the file manager (freedesktop FileManager1 on the session bus) to show `path` selected;
// without one, opens the folder that holds it. Returns at once; never fails.
void revealInFileManager(const QString& path);

}  // namespace platform
