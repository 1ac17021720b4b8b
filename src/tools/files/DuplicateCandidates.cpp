// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateCandidates.h"

#include "platform/files/TreeWalk.h"

namespace DuplicateCandidates {

Offered::Offered(FinderScope::Offers scope) : m_scope(std::move(scope)) {}

Offered Offered::forHome(const QString& home) { return Offered(FinderScope::Offers::forHome(home)); }

bool Offered::admits(const platform::files::WalkedFolder& folder, const char* name) const {
    if (name[0] == '.') return false;
    // The root's name is its whole path, which the user chose: only the folders below it count.
    for (const platform::files::WalkedFolder* f = &folder; f && f->parent; f = f->parent)
        if (!f->name.empty() && f->name[0] == '.') return false;
    return m_scope.offersFilesIn(folder);
}

}  // namespace DuplicateCandidates
