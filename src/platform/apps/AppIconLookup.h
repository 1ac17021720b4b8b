#pragma once
// The picture of an installed application from its desktop entry's Icon key: an absolute file, a
// name in the current icon theme, or a file of that name in the hicolor theme or the pixmaps
// folder. Answers are cached per key; use from the main thread.

#include <QIcon>
#include <QString>
#include <QStringList>

namespace platform::apps {

// The icon for `iconKey`; a null icon when nothing of that name exists.
QIcon applicationIconForKey(const QString& iconKey);

// The files a theme-less lookup tries for `iconName` under the given data folders, best first.
QStringList iconFileCandidates(const QString& iconName, const QStringList& dataFolders);

}  // namespace platform::apps
