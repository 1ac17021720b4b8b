// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home whose Trash is a link to the user's own Documents folder, the acceptance home of every
// tool that lists or empties a Trash: HOME and XDG_DATA_HOME point into it while it lives. The
// tests put their own files (shaped like a Trash's files/ and info/ or not) into Documents.

#include <QFile>
#include <QString>

#include "support/TestEnvironment.h"

namespace testenv {

struct LinkedTrashHome {
    ScratchDir scratch;
    QString home = scratch.makeDir("home/me");
    QString documents = scratch.makeDir("home/me/Documents");
    QString trash = scratch.makeDir("home/me/.local/share") + "/Trash";
    VariableOverride homeVariable{"HOME", QFile::encodeName(home)};
    VariableOverride dataVariable{"XDG_DATA_HOME", QFile::encodeName(home + "/.local/share")};
    bool linked = QFile::link(documents, trash);

    // Writes `size` bytes at `relative` (below the home) and answers its path.
    QString write(const QString& relative, qint64 size) { return scratch.writeFile("home/me/" + relative, size); }
};

}  // namespace testenv
