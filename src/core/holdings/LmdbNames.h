// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the names of the sub-databases an LMDB environment (`data.mdb`) holds from its first
// pages: the newer of its two meta pages gives the main database's root page, whose records with
// a sub-database's descriptor are named by their keys.

#include <functional>
#include <string_view>

namespace lmdb_names {

// Whether `bytes` start with an LMDB meta page (a 64-bit environment's).
bool isLmdb(std::string_view bytes);

// How many of the first bytes of an environment `fileBytes` long hold its main database's pages:
// to the end of its root page, and `bound` where the root is a branch (its children lie anywhere)
// or where `head` holds only the first meta page (the newer may name another root).
// 0 for bytes that are no environment's, one without a main database, or a root past `bound`.
long long bytesToRead(std::string_view head, long long fileBytes, long long bound);

// Calls `name` with each sub-database's name the main database's pages within `bytes` hold, until
// it answers true; true then.
bool anyName(std::string_view bytes, const std::function<bool(std::string_view)>& name);

}  // namespace lmdb_names
