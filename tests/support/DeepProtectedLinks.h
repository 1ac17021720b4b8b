// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A home whose protected places hold links far below them and after thousands of entries (an SSH
// key four levels down, a host's settings five, a keyring's trust database after 2,500 files, an
// editor's snippet after 2,100 history entries), each leading out to a file of the home: the
// fixture of every test that the guard follows every link of a protected place.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <vector>

namespace testenv {

struct LinkLeadingOut {
    const char* link;    // below the home, inside a protected place
    const char* target;  // below the home, where it leads
};

inline const std::vector<LinkLeadingOut>& deepProtectedLinks() {
    static const std::vector<LinkLeadingOut> links{
        {".ssh/config.d/work/keys/id_work", "keys/deepkey"},
        {".ssh/hosts/work/eu/config", "dotfiles/ssh-eu/config"},
        {".gnupg/zzz/trustdb.gpg", "vault/trust.bin"},
        {".config/Code/User/snippets/go.json", "dotfiles/code/go.json"},
    };
    return links;
}

// Fills the places with the entries read before the links (empty files) and makes the links;
// the caller writes the targets with the content it needs. True when every link was made.
inline bool layDeepProtectedLinks(const QString& home) {
    const auto fill = [&](const QString& folder, int count) {
        QDir().mkpath(home + "/" + folder);
        for (int i = 0; i < count; ++i) {
            QFile file(QString("%1/%2/entry-%3").arg(home, folder).arg(i, 5, 10, QChar('0')));
            if (!file.open(QIODevice::WriteOnly)) return false;
        }
        return true;
    };
    if (!fill(".gnupg/aaa", 2500) || !fill(".config/Code/User/History", 2100)) return false;
    for (const LinkLeadingOut& link : deepProtectedLinks()) {
        const QString at = home + "/" + link.link;
        if (!QDir().mkpath(QFileInfo(at).path()) || !QFile::link(home + "/" + link.target, at)) return false;
    }
    return true;
}

}  // namespace testenv
