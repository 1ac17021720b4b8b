#pragma once
// Where things live on this machine: the home folder, the user folders, the application's data
// folder and the Trash folders, answered in the terms the rest of the system asks for.

#include <QString>
#include <QStringList>

namespace platform {

enum class UserFolder { Downloads, Documents, Desktop, Pictures, Movies, Music };

// The user's home folder ($HOME), without a trailing slash.
QString homeDirectory();

// The folder that holds per-user application data; callers add their own "Harborstead" folder.
QString applicationSupportDirectory();

// The folder of the user's own kind (Downloads, Documents, ...).
QString userFolder(UserFolder folder);

// The folder for short-lived scratch files.
QString temporaryDirectory();

// The user's own Trash on the home file system: the folder holding `files/` and `info/`.
QString userTrashDirectory();
QString userTrashFilesDirectory();
QString userTrashInfoDirectory();

// The Trash folders the freedesktop rules allow on a mount whose top folder is `mountTop`
// (`$top/.Trash/$uid` and `$top/.Trash-$uid`), whether or not they exist.
QStringList trashDirectoriesOnMount(const QString& mountTop);

// Expands a leading "~" or "~/" to the home folder; other texts are returned unchanged.
QString expandTilde(const QString& path);

}  // namespace platform
