// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Which folders hold the user's own data, known by the marks such data carries (one table): a mail
// or browser profile's files, a virtual machine's disks and settings, a game's saves, documents and
// photos. Read at any depth, through the one tree walk (no link followed, no other volume entered),
// bounded by entries and time, so a folder a variable names is judged by what it holds.

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>
#include <string_view>

namespace platform::files {

struct UserDataFound {
    QString what;      // "a mail or browser profile", "a virtual machine's disks", ...
    QByteArray entry;  // the entry carrying the mark, below the folder ("k3x.default/prefs.js")

    bool operator==(const UserDataFound&) const = default;
};

// What a judgement of a folder found.
struct UserDataJudgement {
    std::optional<UserDataFound> found;  // the user's data it holds: the first row of the table met
    // The bound the reading reached before any mark was met, as a sentence names it ("200,000
    // entries", "2 seconds"): the folder was not read through, and what was left may hold the
    // user's data. Empty when it was read through or a mark was met.
    QString unreadPast;

    // Neither found nor cleared: it must be taken as holding the user's data.
    bool undecided() const { return !found && !unreadPast.isEmpty(); }
};

// The user's data the folder at `path` (its links resolved first: a variable may name a link to
// the folder) holds by the marks of its files and folders at any depth: the first row of the table
// met, the same whatever order the walk reads in. Nothing found when it holds none, or is no folder
// that can be read; undecided when the reading's bound came before it was read through.
UserDataJudgement userDataIn(const QString& path);

// What the marks say of one entry met by another walk, by its name alone: what a regular file of
// this name marks ("a mail or browser profile", "documents or photos", ...), or null; the same for a
// folder. The first row of the table it carries, as userDataIn names it. `documents` false leaves
// out the rows of documents and photos, known by an extension alone, which a cache's thumbnails, a
// package's pictures and a model store's files also carry.
const char* userDataMarkOfFile(std::string_view name, bool documents = true);
const char* userDataMarkOfFolder(std::string_view name);
// Where the marks' kind `what` comes in the table (its first row, so a profile before documents);
// -1 for a kind the table does not name.
int userDataMarkRank(std::string_view what);

// How far a judgement reads: at most this many entries, for at most this long (a cold disk, a
// network folder).
struct UserDataReading {
    qint64 maxEntries = 200'000;
    std::chrono::milliseconds maxTime{2'000};
};
// Sets the bound every judgement reads by from now on; gives the previous one. For tests, whose
// trees are small.
UserDataReading setUserDataReading(UserDataReading bound);

}  // namespace platform::files
