// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Overwrites files in place and unlinks them, and walks folders bottom-up doing so, without ever
// following a symbolic link or crossing into another mounted file system. Every entry is reached
// relative to its parent folder's descriptor, so a folder swapped for a link during the walk
// cannot redirect the work. Each entry that goes is told to the removal's record as it goes, and a
// folder's walk stops at its next entry once the program ends. Blocking: call it from a worker thread.

#include <QByteArray>
#include <QString>
#include <functional>
#include <map>
#include <utility>
#include <vector>

#include "platform/files/RemovalProgress.h"

namespace platform {

// One overwrite pass: every byte the same value, or bytes from the kernel's secure generator.
struct OverwritePass {
    bool random = false;
    unsigned char value = 0;
};

enum class ShredOutcome {
    overwritten,              // every pass written and forced to the device, then truncated and unlinked
    linkRemoved,              // a symbolic link, removed as a link; what it points to is untouched
    folderRemoved,            // an emptied folder, removed
    removedWithoutOverwrite,  // unlinked only, its data left: a file with other names, an unwritable file
    otherNameRemoved,         // a name of a file whose last name, in the same item, was overwritten: unlinked,
                              // its data destroyed through that name
    specialRemoved,           // a pipe, socket or device node, unlinked: it holds no data to overwrite
    refused,                  // judged unsafe (protected place, mount point): left untouched
    failed,                   // could not be overwritten or removed: left in place
    alreadyGone,              // nothing was there any more
};

// A file by its device and inode: the same file under every name it has.
struct ShredFileId {
    quint64 device = 0;
    quint64 inode = 0;  // 0: no file (a link, a folder, an entry that was not reached as a file)
    auto operator<=>(const ShredFileId&) const = default;
};

struct ShredReport {
    QByteArray path;     // exact bytes of the entry's path
    ShredOutcome outcome = ShredOutcome::failed;
    // The allocated bytes its removal freed, as du counts them: a file's, a link's and a folder's
    // own blocks; nothing for a name whose data stays with the file's other names.
    qint64 bytes = 0;
    QString reason;      // why it was not overwritten, for the failed and partial outcomes
    // The file this name was of, for a name overwritten and for one removed unwritten because its
    // file had other names (none for anything else): a shred of several items settles those names
    // by it (NamesAwaitingLast).
    ShredFileId file;
};

struct ShredRequest {
    std::vector<OverwritePass> passes;
    // Asked for the item and again for every entry met inside a folder; false refuses the entry.
    std::function<bool(const QByteArray& path)> admit;
    // Called with an entry's name and a fraction in [0, 1) before a file is overwritten; any thread.
    std::function<void(const QString& name, double fraction)> progress;
    // Hears of each entry as it goes (a folder's too), with the bytes its removal freed: a file's
    // only when its last name goes. Null: nobody records it.
    RemovalProgress* removed = nullptr;
    // Bytes written per write call (rounded to whole pages); the last write of a pass may be shorter.
    qint64 chunkBytes = 1 << 20;
    // Where the walk starts trusting the path as given: items inside this folder are reached from
    // it one component at a time without following links; items elsewhere from "/".
    QByteArray trustedRoot;
};

// A stretch of a file that holds data (not a hole).
struct DataRange {
    qint64 offset = 0;
    qint64 length = 0;
    bool operator==(const DataRange&) const = default;
};

// The stretches of the first `size` bytes of an open file that hold data, as SEEK_DATA and
// SEEK_HOLE tell them; the whole length when the file system cannot tell.
std::vector<DataRange> allocatedRanges(int fd, qint64 size);

// Writes the request's passes over the data of the first `size` bytes of an open file (its holes
// are left holes, so the file never takes more space than it had), forcing each pass to the
// device. False with a reason when a pass could not be completed; the space a failed pass took
// in former holes is given back.
bool overwriteOpenFile(int fd, qint64 size, const ShredRequest& request, QString* why);

// Names removed unwritten because their file had other names, each waiting for that file's last
// name: once a later name of the same file is overwritten (its last, since a file with other names
// is never overwritten), the data the waiting names showed is destroyed too, and they were erased
// after all. One item's shred keeps one for the names inside it; a run of items keeps one across
// them. `Where` is how the keeper finds the waiting name's report again.
template <typename Where>
class NamesAwaitingLast {
public:
    // A name of `file` removed unwritten, its data kept by the file's other names.
    void removedUnwritten(const ShredFileId& file, Where where) { m_waiting[file].push_back(std::move(where)); }
    // `file` was overwritten through its last name: the names that waited for it, now settled.
    std::vector<Where> overwritten(const ShredFileId& file) {
        const auto it = m_waiting.find(file);
        if (it == m_waiting.end()) return {};
        std::vector<Where> settled = std::move(it->second);
        m_waiting.erase(it);
        return settled;
    }

private:
    std::map<ShredFileId, std::vector<Where>> m_waiting;
};

// Shreds one chosen item; returns one report per entry it met (files, links, folders), the item
// itself last. Once the program ends (files::endEveryWalk) a folder's walk stops at its next entry:
// what went is reported, the rest stays.
std::vector<ShredReport> shredItem(const QByteArray& path, const ShredRequest& request);

}  // namespace platform
