// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files the duplicate finder may offer: the walk reads every entry, but a hidden file,
// anything inside a hidden folder (installed fonts, application data, browser profiles), and
// whatever the finders never offer (a Trash, a tree a tool made: FinderScope) is never a candidate.
// Each folder is judged once, as the walk opens it; each file then only by its own name.

#include "tools/files/FinderScope.h"

namespace platform::files {
struct WalkedFolder;
}

namespace DuplicateCandidates {

class Offered {
public:
    explicit Offered(FinderScope::Offers scope);
    // For the home folder `home` (FinderScope::Offers::forHome).
    static Offered forHome(const QString& home);

    // Judges the walked `folder`, open as `fd`, once as the walk opens it (after its parent), and
    // keeps the verdict in the folder's note: no folder below the walk's root on its way starts
    // with a dot, and the finders' scope offers its files.
    void judge(platform::files::WalkedFolder& folder, int fd) const;
    // Whether the file `name` in the judged `folder` may be offered: its name does not start with
    // a dot and its folder's verdict lets it.
    bool admits(const platform::files::WalkedFolder& folder, const char* name) const;

private:
    FinderScope::Offers m_scope;
};

}  // namespace DuplicateCandidates
