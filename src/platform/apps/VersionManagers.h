// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What version managers and self-contained prefixes installed (nvm, pyenv, conda, Homebrew, gem and
// the like), read from their own folders without starting them, and what the session's PATH holds.

#include <QList>
#include <QString>
#include <QStringList>

#include "platform/apps/ChannelReading.h"

namespace platform::apps {

// One place a manager keeps what it installed, as a pattern of names below one of its roots: a
// name with a "*" stands for every entry it matches ("python*", "*.json"), and the names met at
// the last step are what it installed.
struct ManagedPattern {
    QString pattern;         // "versions/node/*/lib/node_modules/*"
    bool versioned = false;  // the names carry a version: "jekyll-4.3.2" is jekyll
};

struct VersionManager {
    QString name;        // "nvm", as a question names it
    QStringList roots;   // where it keeps its installs; a root that is not there holds none
    QList<ManagedPattern> patterns;
};

// The name before a version: "jekyll-4.3.2" -> "jekyll", "numpy-1.26.0-py311h_0.json" -> "numpy",
// "python-dateutil-2.8.2" -> "python-dateutil"; a name carrying none as it is.
QString nameBeforeVersion(const QString& entry);

// The names the managers given installed, each owned by its manager's name. A folder on the way
// that is there but cannot be listed is unread: the manager may have installed anything there.
ChannelReading readVersionManagers(const QList<VersionManager>& managers);

// What the session's PATH holds that no package put there: every program of a PATH folder inside
// `home` (the user's own bin folders, a manager's or prefix's bin put on the PATH), and in any PATH
// folder a link into a tarball unpacked in one of `optFolders` ("~/opt/<tool>/bin/tool",
// "/opt/<tool>-1.2/tool"), with that tarball's folder name, owned by the link's name. The system's
// own folders hold the packages' programs, which their packages claim.
ChannelReading readPathPrograms(const QStringList& pathFolders, const QString& home, const QStringList& optFolders);

}  // namespace platform::apps
