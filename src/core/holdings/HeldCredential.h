// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What a folder holds that must not go with it: a credential (a private key, a .env file, a key
// store, a token file) or the user's own data (mail, messages, calendars and contacts, files not yet
// uploaded; core/HeldUserData) met by the walk that sizes the folder, judged by what each file is,
// or a folder mounted below it (another volume, a bind mount), which no removal enters.

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/holdings/HeldStores.h"
#include "core/holdings/HeldUserData.h"
#include "core/holdings/SecretSignatures.h"
#include "platform/DescriptorBudget.h"
#include "platform/files/HeadsAhead.h"

namespace platform::files {
enum class RemovalMark : unsigned char;
struct WalkedEntry;
struct WalkedFolder;
}

struct HeldCredential {
    // "a private key", "a .env file", "a key store", "a token file", "a file that could not be read
    // (no permission)" (or another reason it was not read), "a mounted folder"; or the user's data:
    // "mail", "messages", "calendars or contacts", "files not yet uploaded", "a mail or browser
    // profile", ...
    QString kind;
    QByteArray relative;  // its path below the folder, exact bytes; empty: the entry itself is one

    // "holds a private key: server.pem", or for a file that is one, "is a private key"
    QString reason() const;
    bool isTheEntryItself() const { return relative.isEmpty(); }
    // A folder mounted below: the folder is kept whole in every mode, as a credential keeps it.
    bool isMountedFolder() const;
    // A file whose content, or a folder whose entries, could not be read: kept as a credential
    // keeps it, since it may be or hold one.
    bool isUnread() const;
    // The user's own data ("holds mail: Mail/Local Folders/Inbox"): kept whole as a credential
    // keeps it, by every cleaner and search; only a removal the user was asked about names it.
    bool isUserData() const;
    static HeldCredential mountedFolder(const QByteArray& relative);
    // A file or folder marked immutable or append-only (chattr): no removal takes it, and one that
    // went to the Trash with it would stay there for good, so what holds it is kept whole in every
    // mode ("holds a file marked immutable: cache/lock"). Where the entry itself is one, only a
    // user who may not take the mark off keeps it ("is a file marked immutable").
    bool isRemovalMark() const;
    static HeldCredential removalMark(platform::files::RemovalMark mark, bool folder, const QByteArray& relative = {});
    // The entry's own mark, where it keeps the entry: only from a user who may not take it off.
    static std::optional<HeldCredential> ownRemovalMark(platform::files::RemovalMark mark, bool folder);
    // A folder a walk could not read for `why`, the entry itself or the folder `relative` below it:
    // what it holds is not known, so it is kept as one holding a credential is. None for a folder
    // that is not there to read.
    static std::optional<HeldCredential> unreadFolder(platform::files::HeadFailure why, const QByteArray& relative = {});

    bool operator==(const HeldCredential&) const = default;
};

namespace held_credential {

// A file is a credential by what it is: by its name where the name decides (secret_names: an SSH
// identity's or a ".env" file's, a key store's extension, ".pgpass"), else by what its bytes hold
// (secret_signatures: a private key in any of its text or binary forms and encodings, a key store,
// a kubeconfig's user key or token, a service account's "private_key", an ".npmrc" token line, a
// credential URL). Bytes are read only where a name cannot decide (or says to read, as ".pem",
// ".der", ".asc" and ".gpg" do, whatever their size), in reads the signatures bound; a name that
// says what else the file is (a picture, an archive, code) is not read.
// A file whose bytes should decide but could not be read (no permission, no descriptor left after a
// bounded wait for one, a read error) may be any of these: it is "a file that could not be read",
// with why, and keeps its folder as a credential does (one whose name says it may be a key is taken
// for "a private key"). A file that went, or is no regular file now, holds nothing.
// Every walk that judges what a folder holds asks this, on the folder it has open.
//
// What the regular file `name` in the open folder `folderFd`, `logicalBytes` long, is, as the
// spotter judges a file its walk met: a credential ("a private key", "a key store", "a token file",
// "a .env file", or a file that could not be read, with why), or the user's data (`userData`: what
// held_user_data::judgeName said of its name and place while its folder was walked; the user's
// data its name alone says is the caller's to note), read from the same bytes; null for any other.
// Where a program keeps its settings and data (secret_places), a random literal under a key that
// names a key, password, secret or token is a token file too, and any database is the user's:
// `folderKeepsSettings` says whether the file's folder is such a place, asked only when that
// decides. Half of an encrypted message store counts alone only as what it is in such a place;
// `storeHalf`, when given, says which half the file is (held_user_data::kEncryptedDatabase or
// kDatabaseKey; null for none), for the caller to pair.
// The head is read through the bounded reader: no link followed, no FIFO or device opened.
const char* kindOfWalkedFileAt(int folderFd, const char* name, qint64 logicalBytes,
                               const held_user_data::NameVerdict& userData,
                               const std::function<bool()>& folderKeepsSettings, const char** storeHalf = nullptr);
// The same for the file at `path` (exact bytes, any length), `logicalBytes` long.
const char* kindOfFileAtPath(const QByteArray& path, qint64 logicalBytes);
// The same judged from `head`, the first bytes of the file a reader already holds (all of them when
// the file is no longer), the file not opened again; none where the judgement needs bytes past
// them (a file long enough that may carry its secret further on), which kindOfFileAtPath reads.
std::optional<const char*> kindOfFileAtPathFromHead(const QByteArray& path, qint64 logicalBytes,
                                                     const QByteArray& head);

// What the name alone says of a file `logicalBytes` long: a kind, or how many of its first bytes
// tell (0: nothing to read, no credential). `unreadableIsKey`: a file of this name that cannot be
// read is taken for a private key, since it may be one.
struct NameVerdict {
    const char* kind = nullptr;
    qint64 headBytes = 0;
    bool unreadableIsKey = false;
    // The kind a name says only where a program keeps its settings and data ("passwd", "key").
    const char* inSettings = nullptr;
    // A database, read for the sign-ins its schema keeps: one that cannot be read keeps nothing,
    // so a cache's databases stay cleanable.
    bool unreadKeepsNothing = false;
    // A file named for its credential (secret_names::structureNamed): the kind it is when its
    // bytes hold `structure`.
    const char* structureKind = nullptr;
    bool (*structure)(std::string_view bytes, qint64 fileBytes) = nullptr;
};
NameVerdict judgeName(const char* name, qint64 logicalBytes);
// Whether a file named `name` that could not be read keeps nothing (a database, read only for the
// sign-ins its schema keeps).
bool unreadKeepsNothing(const char* name);
// The kind of credential a file whose bytes are `head`, all of them, holds, or null.
const char* kindOfHead(const QByteArray& head);
// What a file starting with `head` (`fileBytes` long; without it, just as long as `head`) is
// wherever it lies, and in a program's settings or data folder.
secret_signatures::Kinds kindsOfHead(const QByteArray& head, qint64 fileBytes = -1);

// The kind of a folder a reading could not open for `why` ("a folder that could not be read (no
// permission)", or for no descriptor left, or a read error); null for one not there to read. A
// folder named so is kept whole as one holding a credential is.
const char* kindOfUnreadFolder(platform::files::HeadFailure why);
bool isUnreadFolderKind(const char* kind);

// Calls `attemptStillShort` again while it answers that no descriptor is left, after pauses growing
// from 1 ms to 100 ms, for 3 s at most: the walks' threads and the spotter's reader close the files
// they hold as they read them, so one comes free soon. False when the shortage outlasted that.
bool waitOutDescriptorShortage(const std::function<bool()>& attemptStillShort);

// Which of two credentials a folder holding both is named by: a private key first, a .env file
// last of those known, then the user's data (mail first), then a file that could not be read, then
// by path. The same one is named
// whatever order a walk meets them in.
bool namedBefore(const HeldCredential& a, const HeldCredential& b);

// Collects, from a walk's entries (on any of its threads), the credential a folder holds. Entries
// inside a tree a tool made and keeps for itself below the folder (a package's test keys in
// node_modules, a Git checkout in a build tool's cache, a virtual environment) are that tool's
// content, not the user's credentials. The files whose bytes decide are asked of the disk as the
// walk meets them and read some entries later (a bounded number held open per walk thread),
// so their reads overlap; `found` reads the last ones once the walk is over. Once one walk thread
// meets a wide run of such files (a flat folder of small ones), a reader thread of the spotter's
// own asks for and reads what the walk threads open: asking is itself a wait on a cold disk, and
// the walk's thread then waits only for the folder's own entries.
class Spotter {
public:
    // `documentsCount` false: a file is not the user's document or photo by its extension alone
    // (held_user_data::judgeName).
    explicit Spotter(bool documentsCount = true);
    ~Spotter();
    Spotter(const Spotter&) = delete;
    Spotter& operator=(const Spotter&) = delete;

    void look(const platform::files::WalkedEntry& entry);
    // Whether a regular file of this name is read when it is long enough: a walk that asks opens
    // it to describe it (TreeWalkOptions::opensToRead) and `look` reads it through that descriptor.
    static bool reads(const char* name);
    // A folder the walk opened below its root (the walk's onFolder): its own mark, read by the
    // statx that described it, keeps the walked folder whole.
    void lookAtFolder(const platform::files::WalkedFolder& folder);
    // Asked once the walk is over, while its tree (the folders of the entries) is still held.
    std::optional<HeldCredential> found();

private:
    struct Waiting {
        platform::files::HeadAhead file;
        const platform::files::WalkedFolder* folder;
        std::string name;
        qint64 logicalBytes;
        NameVerdict verdict;
        held_user_data::NameVerdict userData;  // how much of it tells what of the user's data it is
        platform::KeptDescriptors kept;         // its descriptor, of the budget, while it waits

        qint64 askedBytes() const { return std::max(verdict.headBytes, userData.headBytes); }
    };
    struct Reader;
    // The kinds of credential a file waiting to be read is (null for none), read now.
    static secret_signatures::Kinds kindsOfWaiting(const Waiting& waiting);
    void judgeFirst(std::deque<Waiting>& waiting);
    struct Noted {
        const char* kind;
        const platform::files::WalkedFolder* folder;
        std::string name;
    };
    void note(const char* kind, const platform::files::WalkedFolder* folder, const char* name);
    void noteKinds(const secret_signatures::Kinds& kinds, const platform::files::WalkedFolder* folder, const char* name);
    // The credential the folder is named by among those noted, those inside a tool's tree left out.
    static std::optional<HeldCredential> namedFrom(std::vector<Noted> noted);
    void startReader();

    std::once_flag m_readerOnce;
    std::unique_ptr<Reader> m_readerHeld;
    std::atomic<Reader*> m_reader{nullptr};  // set once its thread runs

    std::vector<std::deque<Waiting>> m_waiting;  // one per walk thread, touched by that thread only
    mutable std::mutex m_lock;
    std::atomic<bool> m_any{false};
    std::atomic<bool> m_descriptorsRanOut{false};  // a wait for a descriptor ran out
    platform::files::FileSystemsSeen m_fileSystems;  // those the walk's files lie on, asked about once each
    std::unordered_map<const platform::files::WalkedFolder*, Noted> m_noted;  // the first of each folder
    std::vector<Noted> m_inSettings;  // secrets only where a program keeps its settings, place not yet read
    std::vector<Noted> m_halfSecrets;  // message stores' keys that are secrets where a program keeps its settings
    // The halves of encrypted message stores met (their databases and their keys), paired once the
    // walk is over.
    std::vector<Noted> m_halves;
    // What counts only where a program keeps its settings and data by its name (a note, a LevelDB's
    // table, a wallet), and the tops of the software packages met, judged once the walk is over.
    held_stores::PlaceHoldings m_placeHoldings;
    const bool m_documentsCount;
    // The marked entry that comes first by its path below the root: rarer than any credential,
    // named only where the folder holds none, and kept whatever tool's tree it lies in.
    std::optional<HeldCredential> m_marked;
    void noteMark(platform::files::RemovalMark mark, bool folder, const platform::files::WalkedFolder* in,
                  const char* name);
    // The store a database and a key in its folder or one above it make, the database named.
    static std::optional<HeldCredential> pairedFrom(const std::vector<Noted>& halves);
};

}  // namespace held_credential
