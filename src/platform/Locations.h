// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where things live on this machine: the home folder, the user folders, the application's data
// folder and the Trash folders, answered in the terms the rest of the system asks for.

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace platform {

enum class UserFolder { Downloads, Documents, Desktop, Pictures, Movies, Music };

// The user's home folder ($HOME), without a trailing slash.
QString homeDirectory();

// The folder that holds per-user application data; callers add their own "Harborstead" folder.
QString applicationSupportDirectory();

// The folder of the user's own kind (Downloads, Documents, ...). Empty when the user has none:
// `xdg-user-dirs` marks a folder unused by setting it to the home folder, so a user folder that
// resolves (links followed) to the home folder or to a folder holding it is no such folder, and
// callers never list, search or clean inside it.
QString userFolder(UserFolder folder);

// Every folder of the user's own below or beside `home`: each folder `user-dirs.dirs` names
// (Templates and Public as much as Documents, and any other key it holds) and each folder of the
// desktop's usual names below home, as configured (links not resolved); a folder set to the home
// folder or above it is none.
QStringList everyUserFolder(const QString& home);

// The folder `folder` as the text of `user-dirs.dirs` names it (`XDG_DOWNLOAD_DIR="$HOME/Downloads"`,
// "$HOME" replaced by `home`), lexically cleaned; empty when the text does not name it, or names
// it with neither "$HOME/" nor "/" at its start.
QString userFolderFromUserDirs(const QByteArray& text, UserFolder folder, const QString& home);

// Whether `path` resolves (links followed) to `home` or to a folder holding it: such a place is
// never a user folder.
bool isHomeOrAboveIt(const QString& path, const QString& home);

// When the user's settings set the folder of that kind to a folder holding the home folder (such
// as "/" or "$HOME/.."), that folder as set; empty otherwise (the home folder itself included).
QString userFolderSetAboveHome(UserFolder folder);

// The folder's name as the desktop shows it ("Downloads", "Videos").
QString userFolderName(UserFolder folder);

// The folder for short-lived scratch files.
QString temporaryDirectory();

// The user's own Trash on the home file system: the folder holding `files/` and `info/`.
QString userTrashDirectory();
QString userTrashFilesDirectory();
QString userTrashInfoDirectory();

// The Trash folders the freedesktop rules allow on a mount whose top folder is `mountTop`
// (`$top/.Trash/$uid` and `$top/.Trash-$uid`), whether or not they exist.
QStringList trashDirectoriesOnMount(const QString& mountTop);

// The per-user base folders of the XDG base-directory rules: where applications keep caches,
// settings, data and state. Each is absolute and without a trailing slash. This is the one reading
// of the desktop's folder variables (`HOME`, `XDG_*_HOME`, `XDG_*_DIRS`, `XDG_RUNTIME_DIR`): every
// other part of the program asks here (scripts/check-base-folders keeps it so).
struct BaseFolders {
    QString home;
    QString cache;   // $XDG_CACHE_HOME, else ~/.cache
    QString config;  // $XDG_CONFIG_HOME, else ~/.config
    QString data;    // $XDG_DATA_HOME, else ~/.local/share
    QString state;   // $XDG_STATE_HOME, else ~/.local/state (empty: that default)

    // The default layout below `home`, whatever the environment says.
    static BaseFolders under(const QString& home);

    // A home-relative place as this layout keeps it: ".cache/x" below the cache folder, ".config/x"
    // below the config folder, ".local/share/x" below the data folder, ".local/state/x" below the
    // state folder, anything else below home.
    QString place(const QString& homeRelative) const;

    bool operator==(const BaseFolders&) const = default;
};

// The base folders read from the environment now, with `home` for the defaults. A value that is
// unset, empty or relative is ignored (as the XDG rules say), and so is one that is the home folder,
// "/" or a folder holding the home folder (such a value would make the whole home a cache), and
// one that names an entry that is not a folder (a file, a FIFO): the default is used instead. So is
// a cache value naming a folder that holds the user's own data by its marks at any depth (a mail
// or browser profile, a virtual machine's disks, game saves, documents or photos:
// files::userDataIn), or that could not be read through within the judgement's bound of entries
// and time before a mark was met; the notice "Folder Setting Not Followed" says why, once.
BaseFolders baseFolders(const QString& home);
BaseFolders baseFolders();  // for the user's home folder

// The system's data folders, most important first: the absolute entries of $XDG_DATA_DIRS, else
// /usr/local/share and /usr/share.
QStringList systemDataFolders();

// The system's configuration folders, most important first: the absolute entries of
// $XDG_CONFIG_DIRS, else /etc/xdg.
QStringList systemConfigFolders();

// The desktop's folder variables as the programs this one starts must read them: each of
// XDG_CACHE_HOME, XDG_CONFIG_HOME, XDG_DATA_HOME, XDG_STATE_HOME, XDG_DATA_DIRS and XDG_CONFIG_DIRS
// that is set (empty included), with the value baseFolders(), systemDataFolders() and
// systemConfigFolders() take instead, so a value the rules ignore (an empty XDG_CONFIG_HOME) never
// reaches a child that would read it otherwise. One that is unset stays so: its default is the
// value taken.
QList<QPair<QByteArray, QByteArray>> baseFolderVariablesForChildren();

// The folder for this session's sockets and locks: $XDG_RUNTIME_DIR when it names a folder of this
// user's that no one else may enter (mode 0700, as Qt requires; and none of the values baseFolders
// ignores), else "runtime-<user>" in the temporary folder, made (or made private) with mode 0700.
// Empty when neither is this user's alone. Nothing is printed either way.
QString runtimeDirectory();

// Makes $XDG_RUNTIME_DIR name runtimeDirectory() for this process and what it starts when it is
// unset or unusable, so that Qt and the libraries it loads (which look for it while the platform
// starts) find that same folder and print no warning of their own. Called once, before Qt starts;
// the value it replaced is kept for runtimeDirectoryAsSet().
void settleRuntimeDirectory();

// $XDG_RUNTIME_DIR as the session set it (empty when unset), before settleRuntimeDirectory()
// replaced it: the session's own runtime folder, for naming the sockets other programs open by
// that value (a Wayland compositor's). The program's own files go to runtimeDirectory().
QString runtimeDirectoryAsSet();

// The configuration folder as a library that reads $XDG_CONFIG_HOME by itself takes it (fontconfig):
// the value whenever it is set and not empty, else ~/.config. The program's own files follow
// baseFolders(); this is for looking at what such a library is about to open.
QString configFolderAsLibrariesReadIt(const QString& home);

// Expands a leading "~" or "~/" to the home folder; other texts are returned unchanged.
QString expandTilde(const QString& path);

}  // namespace platform
