// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule every screen's "free and reclaimable" memory figure follows: what is left of the total
// once used memory (total less available) is taken, so the two figures add up to the total.

#include <QtGlobal>

namespace memory_figures {

// Free memory and everything the kernel hands back under pressure (the page cache, reclaimable
// kernel caches): the total less what is used, never below 0.
constexpr quint64 freeOrReclaimable(quint64 total, quint64 used) { return used >= total ? 0 : total - used; }

}  // namespace memory_figures
