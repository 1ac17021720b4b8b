// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the names of the sub-databases an LMDB environment (`data.mdb`) holds: the newer of its two
// meta pages gives the main database's root page, whose tree (branch pages down to leaves, wherever
// each lies in the file) holds a record with a sub-database's descriptor under each name.

#include <functional>
#include <string_view>

class StorePages;

namespace lmdb_names {

// Whether `bytes` start with an LMDB meta page (a 64-bit environment's).
bool isLmdb(std::string_view bytes);

// Calls `name` with each sub-database's name the main database's tree holds, its pages read where
// they lie through `pages` (as many as its bound on reads lets), until it answers true; true then.
bool anyName(StorePages& pages, const std::function<bool(std::string_view)>& name);

}  // namespace lmdb_names
