// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which files the duplicate finder may offer: the walk reads every entry, but a hidden file,
// anything inside a hidden folder (installed fonts, application data, browser profiles), and
// whatever the finders never offer (a Trash, a tree a tool made: FinderScope) is never a candidate.

#include <string>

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

    // Whether the file `name` in `folder` may be offered: no component below the walk's root
    // starts with a dot, and the finders' scope offers the files of its folder.
    bool admits(const platform::files::WalkedFolder& folder, const char* name) const;

private:
    FinderScope::Offers m_scope;
};

}  // namespace DuplicateCandidates
