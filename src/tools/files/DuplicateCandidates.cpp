// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateCandidates.h"

#include "platform/files/TreeWalk.h"

namespace DuplicateCandidates {
namespace {

constexpr int kOffered = 1;
constexpr int kNotOffered = 2;

}  // namespace

Offered::Offered(FinderScope::Offers scope) : m_scope(std::move(scope)) {}

Offered Offered::forHome(const QString& home) { return Offered(FinderScope::Offers::forHome(home)); }

void Offered::judge(platform::files::WalkedFolder& folder, int fd) const {
    // The root's name is its whole path, which the user chose: only the folders below it count.
    const bool parentOffers = !folder.parent || folder.parent->note == kOffered;
    const bool hidden = folder.parent && !folder.name.empty() && folder.name[0] == '.';
    folder.note = !hidden && m_scope.offersFilesIn(folder, fd, parentOffers) ? kOffered : kNotOffered;
}

bool Offered::admits(const platform::files::WalkedFolder& folder, const char* name) const {
    return name[0] != '.' && folder.note == kOffered;
}

}  // namespace DuplicateCandidates
