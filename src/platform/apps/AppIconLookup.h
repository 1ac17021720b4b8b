// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The picture of an installed application from its desktop entry's Icon key: an absolute file, a
// name in the desktop's icon theme (or a theme it inherits, then hicolor), or a file of that name
// in a pixmaps folder. Finding the file is plain file-system work, callable from any thread;
// only turning it into a QIcon belongs to the main thread.

#include <QIcon>
#include <QImage>
#include <QString>
#include <QStringList>

namespace platform::apps {

// Where icon files are looked for.
struct IconSearch {
    QString theme;            // the desktop's icon theme; empty for none (hicolor is always tried)
    QStringList themeFolders; // folders holding icon themes (~/.icons, each data folder's icons)
    QStringList dataFolders;  // XDG data folders, for their pixmaps folder

    // The desktop's: asks Qt for the theme, so call it on the main thread and hand it to workers.
    static IconSearch current();
};

// The readable picture file for `iconKey`, biggest bitmap first; empty when there is none.
// Uncached, any thread.
QString iconFileForKey(const QString& iconKey, const IconSearch& search);

// As iconFileForKey, remembered by key for the life of the process; any thread. Every screen that
// shows application icons shares these answers.
QString cachedIconFileForKey(const QString& iconKey, const IconSearch& search);

// The picture in `file` at most `size` pixels wide and high, decoded and scaled here: any thread,
// so that the main thread only turns it into an icon. A null image when it cannot be read.
QImage iconImage(const QString& file, int size);

// The icon for `iconKey`, built once per key; a null icon when nothing of that name exists. Main
// thread: on a key no screen has resolved yet it does the file-system work there.
QIcon applicationIconForKey(const QString& iconKey);

// The files a theme-less lookup tries for `iconName` under the given data folders, best first.
QStringList iconFileCandidates(const QString& iconName, const QStringList& dataFolders);

}  // namespace platform::apps
