// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files the duplicate finder may offer: the walk reads every entry, but a hidden file,
// anything inside a hidden folder and anything in a Trash (installed fonts, application data,
// virtual environments, browser profiles, what was already thrown away) is never a candidate.

#include <QByteArray>
#include <QList>
#include <QString>
#include <string>

namespace platform::files {
struct WalkedFolder;
}

namespace DuplicateCandidates {

class Offered {
public:
    // Built once per scan: `trashFolders` are the Trash folders as the platform names them (each
    // is also taken with its links resolved, as the walk's root is).
    explicit Offered(const QStringList& trashFolders);
    // The Trash folders the platform names now.
    static Offered forThisSession();

    // Whether the file `name` in `folder` (whose path is `folderPath`) may be offered: no
    // component below the walk's root starts with a dot, and it lies in no Trash folder.
    bool admits(const platform::files::WalkedFolder& folder, const std::string& folderPath, const char* name) const;

private:
    QList<QByteArray> m_trashPrefixes;  // each Trash folder followed by "/"
};

}  // namespace DuplicateCandidates
