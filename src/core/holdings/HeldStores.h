// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a program keeps for its user, as tables of data: the stores known by their first bytes (a
// database's, a key store's), the files known by their name only where a program keeps its
// settings and data (notes and documents, a LevelDB's tables, a wallet), the stores a program
// rebuilds by itself, the words a database's tables and columns say sign-ins or the user's notes
// with, and the marks of a software package's tree, whose documents are the package's own. A new
// program's store is a row here; held_user_data asks these tables for its verdicts.

#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform::files {
struct WalkedFolder;
}

namespace held_stores {

// What a file's first bytes say it is where a program keeps its settings and data: "a database"
// (LMDB, Berkeley DB, GDBM, TDB, DuckDB, Realm, H2, Kyoto and Tokyo Cabinet, SQLite's journals) or
// "notes and documents" (a task list); null for none. SQLite's own files are read for their schema.
const char* storeOfHead(std::string_view head);
// What a note program's own text says wherever it lies: Tomboy's and Gnote's note XML.
const char* notesOfHead(std::string_view head);
// What a file's name says only where a program keeps its settings and data: a note or a document
// by its extension, a LevelDB's tables and descriptor, a key store or wallet by its name or its
// folder's; null for none. `folderName` is the name of the folder holding it.
const char* kindOfName(std::string_view name, std::string_view folderName);
// Whether the file is a store its program rebuilds by itself (a search index, a thumbnail
// database), by its name and the names of the folders it lies in (`folder` and those above it).
bool isRebuilt(std::string_view name, const platform::files::WalkedFolder* folder);
// A walked folder's own name (the last name of the walk's root's path).
std::string_view ownNameOf(const platform::files::WalkedFolder* folder);
// Whether the name marks the top of a software package's tree (a package.json, a Cargo.toml, a
// Python package's METADATA, an editor extension's manifest).
bool marksPackageTop(std::string_view name);

// What a SQLite schema's tables and columns say: a credential ("sign-ins": cookies, tokens,
// sessions, accounts, credentials, passwords, private or secret keys) or the user's data
// ("notes and documents": notes, annotations); null for none. `table` and `column` are names of
// the schema's CREATE TABLE statements: a table by any of its words, a column by its last (what
// it holds, not what it refers to: "account_id" is none).
const char* kindOfTableName(std::string_view table);
const char* kindOfColumnName(std::string_view column);

// The files a walk met that count only where a program keeps its settings and data, gathered on
// any of the walk's threads and judged once it is over: the first of each kind in each folder,
// those inside a software package's tree (below a manifest or a Git checkout's top) left out for
// documents.
class PlaceHoldings {
public:
    void note(const char* kind, const platform::files::WalkedFolder* folder, std::string_view name);
    void notePackageTop(const platform::files::WalkedFolder* folder);
    struct Held {
        const char* kind;
        const platform::files::WalkedFolder* folder;
        std::string name;
    };
    // Those whose folder `keepsSettings` (asked once a folder).
    std::vector<Held> found(const std::function<bool(const platform::files::WalkedFolder*)>& keepsSettings);

private:
    std::mutex m_lock;
    std::unordered_map<const platform::files::WalkedFolder*, std::vector<Held>> m_held;
    std::unordered_map<const platform::files::WalkedFolder*, bool> m_packageTops;
};

}  // namespace held_stores
