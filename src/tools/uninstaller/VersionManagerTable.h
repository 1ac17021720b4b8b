// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where each version manager and self-contained prefix keeps what it installed on Linux: one row a
// manager, its roots (moved by its own variable where it has one) and the patterns of its installs.

#include <QList>
#include <QString>
#include <functional>

#include "platform/Locations.h"
#include "platform/apps/VersionManagers.h"

// `folders`: the home and its base folders as the session sets them. `variable(name)`: the tool's own variable as the session sets it, empty when unset.
QList<platform::apps::VersionManager> versionManagerTable(const platform::BaseFolders& folders,
                                                          const std::function<QString(const char*)>& variable);
