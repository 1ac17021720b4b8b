// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Finds files of identical content inside one folder: the tree walk (every entry, hidden ones too,
// no link followed, no other mount entered, no budget), files of more than 10 KiB that are not
// hidden, in a hidden folder or in a Trash (see DuplicateCandidates) grouped by exact
// size, then by an XXH3 digest of their head and tail, then compared byte for byte (which proves
// equality) while an XXH3 digest of the whole content names each group, on every core. Reads only.

#include <QList>
#include <QString>
#include <functional>

#include "tools/files/DuplicateGroup.h"

class SafetyGuard;

// How far a scan has come, for its progress line.
struct DuplicateScanProgress {
    enum class Stage { walking, comparing, hashing };
    Stage stage = Stage::walking;
    qint64 entriesSeen = 0;  // entries the walk read
    int filesHashed = 0;     // files whose whole content has been hashed
    int filesToHash = 0;     // files that need a whole-content hash
    // Comparing: bytes read for the head-and-tail digests. Hashing: of bytesToHash, the bytes of
    // the files done, each file once however often it is read; never more than bytesToHash.
    qint64 bytesHashed = 0;
    qint64 bytesToHash = 0;  // the length of each file the whole-content stage reads, once

    bool operator==(const DuplicateScanProgress&) const = default;
};

// What a scan found: the groups it lists, the copies it leaves out because the user's ignore list
// keeps them (compared like any other file, never listed), and why it could list nothing at all.
struct DuplicatesFound {
    DuplicatesFound() = default;
    DuplicatesFound(QList<DuplicateGroup> found) : groups(std::move(found)) {}  // NOLINT: nothing left out
    QList<DuplicateGroup> groups;
    int ignoredCopies = 0;  // files on the ignore list with an identical file in the folder
    // The guard's sentence when the links of a protected place were not all read, so that every
    // file was kept out; empty when they were.
    QString linksUnread;
    // Sets of identical files left out whole, by why: a copy is a password, key or other secret
    // (never offered), or the safety rules keep the copies out of the list (a program's settings
    // or data). The screen says how many, never "tidy" over them.
    int secretSets = 0;
    int keptSets = 0;
};

class DuplicateFinderService {
public:
    using ProgressHandler = std::function<void(const DuplicateScanProgress&)>;

    static constexpr qint64 kMinFileSize = 10241;         // smaller files are ignored
    static constexpr qint64 kPartialBlock = 32768;        // bytes hashed from the head and the tail
    static constexpr qint64 kFullChunk = 1048576;         // bytes read at a time for the full digest
    // Bytes of each file read at a time when two are compared: both pieces stay in a core's own
    // cache between the read and the comparison, which is most of the stage's time.
    static constexpr qint64 kCompareChunk = 262144;

    static DuplicateFinderService& shared();

    // A service over a given guard; `threads` 0 means one per core.
    explicit DuplicateFinderService(SafetyGuard& guard, int threads = 0);

    // The duplicate groups of `targetDirectory`, heaviest first (size x copies). Blocks for the
    // whole scan: call it from a worker. Never fails; a folder that cannot be read gives none.
    // `progress` is called from the scanning thread, a few times a second at most.
    QList<DuplicateGroup> scanDuplicates(const QString& targetDirectory, const ProgressHandler& progress = {}) const;
    // The same scan, with what the ignore list kept out of it: files on the ignore list are
    // compared too, so the screen can say that it holds copies it does not list.
    DuplicatesFound findDuplicates(const QString& targetDirectory, const ProgressHandler& progress = {}) const;

private:
    SafetyGuard& m_guard;
    int m_threads;
};
