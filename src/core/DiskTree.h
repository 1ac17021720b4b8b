// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every entry one walk of a folder met, held compactly: entries in one array addressed by index,
// names as their exact bytes in one arena, a path made from the parent chain when asked. The disk
// lens's sizes live here, so a removal anywhere lowers every folder above it at once, and opening
// a folder lists it from here without reading the disk again.
// Built on any thread; once handed over, read and changed on the thread that owns it.

#include <QByteArray>
#include <QtGlobal>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/holdings/HeldCredential.h"
#include "platform/LargeArrays.h"
#include "platform/files/OwnedFd.h"

class DiskTree {
public:
    using Index = quint32;
    static constexpr Index kNone = 0xffffffffu;
    static constexpr Index kRoot = 0;

    // Walks everything below `rootPath` (exact bytes) once, on every core: hidden entries
    // included, no link followed, other volumes shown as mount points of size 0 and never entered,
    // each file of several names counted once. None when the folder cannot be read.
    static std::shared_ptr<DiskTree> walk(const QByteArray& rootPath);

    const QByteArray& rootPath() const { return m_rootPath; }
    // Entries held, those removed since included (an index stays valid for the tree's life).
    size_t entrySlots() const { return m_entries.size(); }
    // Bytes the tree takes in memory.
    size_t memoryBytes() const;

    // The entry's name as the file system gives it; the root's is its whole path.
    std::string_view name(Index i) const;
    QByteArray nameBytes(Index i) const;
    // The entry's whole path in bytes, made from the parent chain.
    QByteArray path(Index i) const;
    // Allocated bytes: a file's own (0 at the names of a file counted at another), a folder's
    // everything below it; never the folders' own blocks.
    qint64 size(Index i) const { return m_entries[i].size; }
    bool isDirectory(Index i) const { return m_entries[i].flags & kFolder; }
    // The root of another volume: shown, never entered or counted.
    bool isMountPoint(Index i) const { return m_entries[i].flags & kMount; }
    // /proc, /sys or /dev met inside: shown, never entered.
    bool isVirtualSystem(Index i) const { return m_entries[i].flags & kVirtual; }
    // Something below could not be read: the size is a lower bound.
    bool isPartial(Index i) const { return m_entries[i].flags & kPartial; }
    // A regular file (not a link, a socket, a folder...).
    bool isRegularFile(Index i) const { return m_entries[i].flags & kRegular; }
    // Taken out by a removal.
    bool isGone(Index i) const { return m_entries[i].flags & kGone; }
    // The entry, or something below it, is a file with other names (hard links): its data may
    // be counted at one of its names only, so removing one name can move bytes to another.
    bool holdsFileOfSeveralNames(Index i) const;
    Index parent(Index i) const { return m_entries[i].parent; }
    int depth(Index i) const;
    // The entry's device and inode as the walk recorded them (0 where it read none): what a later
    // act on the entry checks it still meets.
    quint64 device(Index i) const { return m_devices[m_entries[i].deviceSlot]; }
    quint64 inode(Index i) const { return m_entries[i].inode; }
    // A file's modification time as walked; a folder's is read now (reached from the root without
    // links), as only the few drawn are asked. Milliseconds since the epoch; none when unknown.
    std::optional<qint64> modifiedMsecs(Index i) const;

    // The entries of a folder that are still there, in no particular order.
    std::vector<Index> children(Index i) const;
    qint64 childCount(Index i) const;
    // The entry at `path` (exact bytes, standard form), or kNone.
    Index find(const QByteArray& path) const;
    // The entry `name` directly in folder `i`, or kNone.
    Index childNamed(Index i, std::string_view name) const;

    // Takes the entry and everything below it out; every folder above falls by its size at once.
    // Returns the bytes it held. The root is never removed.
    qint64 remove(Index i);
    // What `fresh`, a new walk of the folder at `path` inside this tree, found takes the place of
    // what this tree held there, folders missing on the way made (holding nothing of their own);
    // every folder above changes by the difference. Returns the folder's entry, or kNone when
    // `path` is not inside the tree.
    Index graft(const QByteArray& path, const DiskTree& fresh);

    // The credential (a private key, a .env file, a key store, a token file) or the user's data (a
    // database, notes, a mail store: held_user_data) the folder `i` holds, named first as the
    // removal's walk names it, judged as a walk of that folder just before its removal judges it
    // (held_credential::Spotter):
    // the tree's own walk judged every file by its name; a file whose name cannot decide has its
    // head read here, before the first verdict below it is given, each file once. The file is
    // reached as the walk saw it, through its open folder by its exact bytes, at any depth; for the
    // few credentials found, the tool-tree marks on the way and the file's kind are read from the
    // disk when first asked.
    // None for a file, or a folder that holds none. A folder with another volume or a bind mount
    // below it holds that (HeldCredential::mountedFolder) when it holds no credential: the
    // removal's walk keeps it whole too.
    std::optional<HeldCredential> heldCredential(Index i) const;
    // How many files still wait for their head to be read (what the next verdicts read first).
    size_t unjudgedFiles() const { return m_unjudged.size(); }

    // The files below `folder` still waiting for their head to be read, by the folder holding them:
    // what a worker reads (readHeads) while the tree is shown, so that the first verdicts find them
    // read. Taken back on the tree's own thread (takeHeads), unless the tree changed meanwhile.
    struct HeadFile {
        Index index;
        quint64 inode;
        QByteArray name;
        held_user_data::NameVerdict userData;  // what its name and place said, as walked
    };
    // A folder of the reading: one holding files to read, or one on the way to such a folder from
    // the root (which comes first). Each comes after the folder holding it.
    struct HeadFolder {
        Index index;
        size_t parent;  // its place in `folders`; the root's is its own
        int depth;
        QByteArray name;  // the root's: the tree's root path
        quint64 device;
        quint64 inode;
        std::vector<HeadFile> files;
    };
    struct HeadReading {
        QByteArray root;
        quint64 generation = 0;
        std::vector<HeadFolder> folders;
    };
    struct HeadsRead {
        quint64 generation = 0;
        std::vector<Index> read;         // every file read (or that could not be reached as walked)
        std::vector<Index> credentials;  // those whose head shows a credential
        // Those whose head shows half of an encrypted message store, and which half.
        std::vector<std::pair<Index, const char*>> storeHalves;
    };
    HeadReading headsToRead(Index folder = kRoot) const;
    // Reads the heads on several threads, each folder opened once as the walk saw it; any thread.
    static HeadsRead readHeads(const HeadReading& reading);
    // False (nothing taken) when the tree changed since `headsToRead`: its next verdicts read again.
    bool takeHeads(const HeadsRead& read) { return applyHeads(read); }

    // Counts every change, so holders of the tree's figures can tell they are behind.
    quint64 generation() const { return m_generation; }

private:
    enum Flag : quint8 {
        kFolder = 1,
        kMount = 2,
        kVirtual = 4,
        kPartial = 8,
        kGone = 16,
        kRegular = 32,
        kSeveralNames = 64,
        kCredentialName = 128,  // a regular file the credential rules called a credential when walked
    };
    // A plain record (made with `{}`, which zeroes it): the array of them grows without being
    // written, and the walk's fillers write every field.
    struct Entry {
        qint64 size;
        qint64 modifiedMs;  // files only
        quint64 inode;
        quint32 nameOffset;
        Index parent;
        Index firstChild;
        Index nextSibling;
        quint16 deviceSlot;
        quint8 nameLength;
        quint8 flags;
        // A folder's: why the walk could not read its own entries, as it failed then (1 +
        // HeadFailure); 0 where it read them or recorded no cause. In the record's padding.
        quint8 unread;
    };
    friend struct DiskTreeAssembly;

    quint16 deviceSlotFor(quint64 device);
    // Takes what readHeads read: the files read leave the list, the credentials join the few a
    // verdict looks through.
    bool applyHeads(const HeadsRead& read) const;
    Index append(Index parent, std::string_view name, const Entry& facts);
    void changeUpwards(Index from, qint64 delta);

    QByteArray m_rootPath;
    std::vector<Entry, platform::LargeArrayAllocator<Entry>> m_entries;
    std::vector<char, platform::LargeArrayAllocator<char>> m_names;
    std::vector<quint64> m_devices;
    quint64 m_generation = 0;
    // Every entry that was ever given kCredentialName (some may be gone or changed since): few, so
    // a folder's verdict looks through them rather than through everything below it.
    std::vector<Index> m_credentialNames;
    // The regular files whose name could not decide, still to have their head read (a verdict
    // reads those below its folder first), and those their head showed to be a credential.
    mutable std::vector<Index> m_unjudged;
    mutable std::vector<Index> m_headCredentials;
    // What the walk's names said of the user's data: the files their name and place make it (a mark
    // of a program's store; where a program keeps its settings and data, a note, a wallet, a
    // LevelDB) and the folders their shape makes it (a Maildir), with the kind; and, for the few
    // files read for it, what their name said that the reading needs. Judged as the removal's walk
    // judges them (held_user_data, held_stores).
    std::unordered_map<Index, const char*> m_userDataNames;
    std::unordered_map<Index, held_user_data::NameVerdict> m_userDataReads;
    held_user_data::NameVerdict userDataReadOf(Index file) const;
    // The files whose head showed half of an encrypted message store, and which half: paired by a
    // folder's verdict as the removal's walk pairs them.
    mutable std::unordered_map<Index, const char*> m_storeHalves;
    // What heldCredential read from the disk, until the tree next takes a new walk in.
    mutable std::unordered_map<Index, bool> m_toolTreeTops;
    mutable std::unordered_map<Index, const char*> m_judgedKinds;
    mutable quint64 m_judgedGeneration = 0;
    std::optional<HeldCredential> credentialBelow(Index folder) const;
    std::optional<HeldCredential> mountBelow(Index folder) const;
    std::optional<HeldCredential> unreadBelow(Index folder) const;
    // Why the walk could not read the folder's own entries, as it failed then; none where it
    // recorded no cause (or found the folder gone).
    std::optional<platform::files::HeadFailure> unreadBecause(Index folder) const;
    // The mount points of the tree (other volumes, bind mounts), listed when first asked, until
    // the tree next takes a new walk in: few, so a folder's verdict looks through them.
    mutable std::vector<Index> m_mountPoints;
    mutable bool m_mountPointsListed = false;
};
