// SPDX-License-Identifier: GPL-3.0-or-later
#include "tools/files/DuplicateFinderService.h"

#include <QFile>
#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "core/holdings/HeldCredential.h"
#include "core/PathText.h"
#include "core/SafetyGuard.h"
#include "platform/Locations.h"
#include "platform/files/ContentReader.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/PathResolution.h"
#include "platform/files/ContentHash.h"
#include "tools/files/DuplicateCandidates.h"
#include "tools/files/WholeContentDigest.h"

namespace fs = platform::files;

namespace {

struct Candidate {
    QByteArray native;  // the path's exact bytes: what is read and, later, removed
    qint64 size = 0;       // content length: what the copies are compared by
    qint64 allocated = 0;  // blocks it takes: what removing it frees
    dev_t device = 0;
    ino_t inode = 0;
    // When it was last modified, as the last check that it is still the walked file saw it: the
    // walk's, then each read's. A group's copies are dated by it, as fresh as their comparison.
    qint64 modifiedMs = 0;
    bool admitted = false;  // the guard lets the file be listed
    bool ignored = false;   // the user's ignore list keeps it: compared, never listed
    bool credential = false;  // a credential by what it is (or may be one, unread): never listed
    const QByteArray* root = nullptr;  // the walked folder every read reaches the file again from
    const fs::WalkedFolder* folder = nullptr;  // the folder the walk found it in

    platform::WalkedPlace place() const { return {*root, {quint64(device), quint64(inode)}}; }
    QByteArray partial;     // empty until hashed; stays empty when the file was dropped
    QByteArray full;
    nlink_t links = 1;      // its names: with another left, removing this one frees nothing
    fs::RemovalMark mark = fs::RemovalMark::none;  // its own mark, as the walk read it
    // Whether it is a credential by what it holds, as judged from the head its hashing read; none
    // where its name decides, or those bytes did not.
    std::optional<bool> headSaysCredential;
};

// The file's name: the last name of its path, its bytes ending where the path's end.
const char* nameOf(const Candidate& c) { return c.native.constData() + c.native.lastIndexOf('/') + 1; }

// What one hashing thread keeps between files: a reading buffer and a digest.
struct HashWorker {
    std::vector<char> buffer = std::vector<char>(size_t(DuplicateFinderService::kFullChunk));
    std::vector<char> other;  // the second file of a comparison, sized on first use
    fs::ContentHash sha;
};

struct SharedCounters {
    std::atomic<int> filesHashed{0};
    std::atomic<qint64> bytesHashed{0};
};

// The digest of the head and, for files longer than two blocks, the tail. A file whose head cannot
// be read is dropped; a tail that cannot be read leaves the head alone in the digest. A file read
// whole here already has its full digest.
// Whether the file is a credential by what it holds is judged from the same read, which takes in
// as much of the head as that judgement asks (all of a file up to 64 KiB): a set of copies is then
// judged without opening one of them again, save one whose first bytes say its secret may come
// further on.
void hashPartial(Candidate& c, HashWorker& w, SharedCounters& counters) {
    constexpr qint64 block = DuplicateFinderService::kPartialBlock;
    fs::ContentReader reader(c.native, c.place());
    if (!reader.isOpen() || !reader.isSameFile(c.device, c.inode, c.size)) return;
    char* buffer = w.buffer.data();
    const held_credential::NameVerdict byName =
        c.ignored ? held_credential::NameVerdict{} : held_credential::judgeName(nameOf(c), c.size);
    const bool bytesDecide = !byName.kind && (byName.headBytes > 0 || byName.inSettings);
    const qint64 first = reader.readAt(buffer, std::max(block, bytesDecide ? byName.headBytes : 0), 0);
    if (first <= 0) return;
    if (bytesDecide)
        if (const std::optional<const char*> kind = held_credential::kindOfFileAtPathFromHead(
                c.native, c.size, QByteArray::fromRawData(buffer, qsizetype(first))))
            c.headSaysCredential = *kind != nullptr;
    const qint64 head = std::min(first, block);
    w.sha.reset();
    w.sha.update(buffer, size_t(head));
    qint64 read = head;
    if (c.size > 2 * block) {
        const qint64 tail = reader.readAt(buffer, block, c.size - block);
        if (tail > 0) {
            w.sha.update(buffer, size_t(tail));
            read += tail;
        }
    }
    c.partial = w.sha.finish();
    if (c.size <= block && head == c.size && reader.isSameFile(c.device, c.inode, c.size, &c.modifiedMs)) c.full = c.partial;
    counters.bytesHashed += read;
}

// The whole-content stage's figure done, in the terms of its total: each file that needs a whole
// read counts its own bytes once, however often it is read (both files of each comparison, a file
// compared with several classes, a class's digest read once more), and a list that is done counts
// all of its files, read or dropped. So the figure never passes the total and ends on it. One list
// is split on one thread; the shared figure is added to from every thread.
class WholeReadProgress {
public:
    explicit WholeReadProgress(std::atomic<qint64>& done) : m_done(done) {}
    // `bytes` of `c` were read.
    void read(const Candidate& c, qint64 bytes) {
        if (bytes <= 0 || !c.full.isEmpty()) return;  // read whole by its head digest: not in the total
        qint64& counted = m_counted[&c];
        const qint64 add = std::min(bytes, c.size - counted);
        if (add <= 0) return;
        counted += add;
        m_done += add;
    }
    // The list is settled: whatever of its files was not read counts as done.
    void finish(const std::vector<Candidate>& candidates, const std::vector<int>& list) {
        for (int f : list) read(candidates[size_t(f)], candidates[size_t(f)].size);
    }

private:
    std::atomic<qint64>& m_done;
    std::unordered_map<const Candidate*, qint64> m_counted;
};

enum class Comparison { equal, different, firstFailed, secondFailed };

// Reads two files of the same recorded size side by side and tells whether their bytes are equal.
// A file that cannot be opened, whose read fails part-way, or whose length or identity changed
// while it was read is the one that failed. When `firstDigest` is given it is fed the first
// file's bytes, so an equal answer also leaves the first file's whole-content digest in it.
Comparison compareContents(Candidate& a, Candidate& b, HashWorker& w, WholeReadProgress& progress,
                           fs::ContentHash* firstDigest) {
    constexpr qint64 chunk = DuplicateFinderService::kCompareChunk;
    fs::ContentReader first(a.native, a.place());
    if (!first.isOpen() || !first.isSameFile(a.device, a.inode, a.size)) return Comparison::firstFailed;
    fs::ContentReader second(b.native, b.place());
    if (!second.isOpen() || !second.isSameFile(b.device, b.inode, b.size)) return Comparison::secondFailed;
    first.adviseSequential();
    second.adviseSequential();
    if (w.other.size() < size_t(chunk)) w.other.resize(size_t(chunk));
    if (firstDigest) firstDigest->reset();
    for (qint64 done = 0;;) {
        const qint64 expected = std::min(chunk, a.size - done);
        const qint64 na = first.readFull(w.buffer.data(), chunk);
        if (na != expected) return Comparison::firstFailed;
        const qint64 nb = second.readFull(w.other.data(), chunk);
        if (nb != expected) return Comparison::secondFailed;
        progress.read(a, na);
        progress.read(b, nb);
        if (na == 0) break;
        if (memcmp(w.buffer.data(), w.other.data(), size_t(na)) != 0) return Comparison::different;
        if (firstDigest) firstDigest->update(w.buffer.data(), size_t(na));
        done += na;
    }
    if (!first.isSameFile(a.device, a.inode, a.size, &a.modifiedMs)) return Comparison::firstFailed;
    if (!second.isSameFile(b.device, b.inode, b.size, &b.modifiedMs)) return Comparison::secondFailed;
    return Comparison::equal;
}

// The whole-content digest of one file; none when its read fails part-way or it changed.
std::optional<QByteArray> fullDigest(Candidate& c, HashWorker& w, WholeReadProgress& progress) {
    fs::ContentReader reader(c.native, c.place());
    if (!reader.isOpen() || !reader.isSameFile(c.device, c.inode, c.size)) return std::nullopt;
    reader.adviseSequential();
    const std::optional<QByteArray> digest =
        wholeContentDigest(reader, c.size, w.sha, w.buffer.data(), DuplicateFinderService::kFullChunk,
                           [&](qint64 n) { progress.read(c, n); });
    if (!digest || !reader.isSameFile(c.device, c.inode, c.size, &c.modifiedMs)) return std::nullopt;
    return digest;
}

// Files of identical content within one list of equal size and head-and-tail digest.
struct ContentClass {
    std::vector<int> members;  // walk order; the first is the one compared against
    std::optional<QByteArray> digest;
};

// Splits one list into classes of identical bytes: each file is compared with the first file of
// each class so far, and a class's digest is taken while its first comparison reads it. A file
// whose read fails is dropped; a class whose first file fails goes on with its next member.
std::vector<ContentClass> splitByContent(std::vector<Candidate>& candidates, const std::vector<int>& list,
                                         HashWorker& w, SharedCounters& counters) {
    std::vector<ContentClass> classes;
    WholeReadProgress progress(counters.bytesHashed);
    for (int f : list) {
        Candidate& file = candidates[size_t(f)];
        if (!file.full.isEmpty()) {
            // Read whole by the head digest already: its digest is its content.
            auto same = std::find_if(classes.begin(), classes.end(),
                                     [&](const ContentClass& c) { return c.digest == file.full; });
            if (same != classes.end()) same->members.push_back(f);
            else classes.push_back({{f}, file.full});
            ++counters.filesHashed;
            continue;
        }
        bool settled = false;
        for (size_t k = 0; k < classes.size() && !settled;) {
            ContentClass& cls = classes[k];
            if (cls.members.empty()) {
                ++k;
                continue;
            }
            Candidate& model = candidates[size_t(cls.members.front())];
            const bool wantDigest = !cls.digest;
            const Comparison result = compareContents(model, file, w, progress, wantDigest ? &w.sha : nullptr);
            switch (result) {
                case Comparison::equal:
                    if (wantDigest) cls.digest = w.sha.finish();
                    cls.members.push_back(f);
                    settled = true;
                    break;
                case Comparison::different: ++k; break;
                case Comparison::secondFailed: settled = true; break;  // the file is dropped
                case Comparison::firstFailed:
                    // The class's first file is gone or changed; its other members are still equal
                    // to each other, and the next one is compared from now on.
                    cls.members.erase(cls.members.begin());
                    cls.digest.reset();
                    break;
            }
        }
        if (!settled) classes.push_back({{f}, std::nullopt});
        ++counters.filesHashed;
    }
    // A class of several files whose digest was not taken along the way (its first comparison
    // was lost with a failed first file) is read once more.
    for (ContentClass& cls : classes) {
        while (cls.members.size() >= 2 && !cls.digest) {
            cls.digest = fullDigest(candidates[size_t(cls.members.front())], w, progress);
            if (!cls.digest) cls.members.erase(cls.members.begin());
        }
    }
    progress.finish(candidates, list);
    std::erase_if(classes, [](const ContentClass& c) { return c.members.size() < 2; });
    return classes;
}

// Marks the members of a class that are credentials, as the deletion engine judges a file just
// before it goes (its name, else what it holds), so a copy that is one is neither listed nor ticked
// and the list offers only what the removal takes. The members hold the same bytes: what those are
// is read once, for the first member whose name leaves it to them; each name is judged on its own.
// A member the safety rules keep out is judged too, so a set left out is said for its secret.
void judgeCredentials(std::vector<Candidate>& candidates, const ContentClass& cls) {
    std::optional<bool> bytesAreOne;
    for (int m : cls.members) {
        Candidate& c = candidates[size_t(m)];
        if (c.ignored) continue;
        const held_credential::NameVerdict byName = held_credential::judgeName(nameOf(c), c.size);
        if (byName.kind) {
            c.credential = true;
        } else if (byName.headBytes > 0 || byName.inSettings) {
            // Judged from the head its hashing read where that told; read again only where not.
            if (!bytesAreOne)
                bytesAreOne = c.headSaysCredential ? *c.headSaysCredential
                                                   : held_credential::kindOfFileAtPath(c.native, c.size) != nullptr;
            c.credential = *bytesAreOne;
        }
    }
}

// Runs `job` for every position of `order` on `threads` threads, in that order, and calls `tick`
// on this thread every 100 ms until all are done.
void runInParallel(int threads, const std::vector<int>& order, const std::function<void(int, HashWorker&)>& job,
                   const std::function<void()>& tick) {
    if (order.empty()) return;
    const int count = std::max(1, std::min<int>(threads, int(order.size())));
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable finished;
    int running = count;
    std::vector<std::thread> pool;
    pool.reserve(size_t(count));
    for (int t = 0; t < count; ++t) {
        pool.emplace_back([&] {
            HashWorker worker;
            for (size_t i = next++; i < order.size(); i = next++) job(order[i], worker);
            std::lock_guard lock(mutex);
            --running;
            finished.notify_all();
        });
    }
    {
        std::unique_lock lock(mutex);
        while (!finished.wait_for(lock, std::chrono::milliseconds(100), [&] { return running == 0; })) {
            lock.unlock();
            if (tick) tick();
            lock.lock();
        }
    }
    for (std::thread& thread : pool) thread.join();
}

// Positions 0..n-1 ordered by a weight, heaviest first, for an even spread over the threads.
std::vector<int> heaviestFirst(size_t n, const std::function<qint64(int)>& weight) {
    std::vector<int> order(n);
    for (size_t i = 0; i < n; ++i) order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) { return weight(a) > weight(b); });
    return order;
}

// The candidates at `members` grouped by the folder they lie in, folders in walk order.
std::vector<std::vector<int>> byFolder(const std::vector<Candidate>& candidates, const std::vector<int>& members) {
    std::unordered_map<const fs::WalkedFolder*, size_t> slot;
    std::vector<std::vector<int>> groups;
    for (int i : members) {
        const auto [it, fresh] = slot.try_emplace(candidates[size_t(i)].folder, groups.size());
        if (fresh) groups.emplace_back();
        groups[it->second].push_back(i);
    }
    return groups;
}

QByteArray keyOf(qint64 size, const QByteArray& digest) {
    QByteArray key(reinterpret_cast<const char*>(&size), sizeof size);
    return key + digest;
}

// Lists of two or more candidates sharing a key, each list in walk order, lists in the order their
// first member was walked.
std::vector<std::vector<int>> sharedKeys(const std::vector<Candidate>& candidates, const std::vector<int>& members,
                                         const std::function<std::optional<QByteArray>(const Candidate&)>& key) {
    QHash<QByteArray, size_t> slot;
    std::vector<std::vector<int>> lists;
    for (int i : members) {
        const std::optional<QByteArray> k = key(candidates[size_t(i)]);
        if (!k) continue;
        auto it = slot.find(*k);
        if (it == slot.end()) {
            slot.insert(*k, lists.size());
            lists.push_back({i});
        } else {
            lists[*it].push_back(i);
        }
    }
    std::erase_if(lists, [](const std::vector<int>& list) { return list.size() < 2; });
    return lists;
}

std::vector<int> flatten(const std::vector<std::vector<int>>& lists) {
    std::vector<int> all;
    for (const auto& list : lists) all.insert(all.end(), list.begin(), list.end());
    std::sort(all.begin(), all.end());
    return all;
}

// The folders copies land in rather than are filed in: Downloads and the Desktop, as named and
// with links resolved (the walk reports paths below a resolved root).
QList<QByteArray> landingFolders() {
    QList<QByteArray> folders;
    for (const platform::UserFolder which : {platform::UserFolder::Downloads, platform::UserFolder::Desktop}) {
        const QString folder = platform::userFolder(which);
        if (folder.isEmpty()) continue;
        folders << PathText::exactBytes(folder);
        const QString resolved = platform::resolvedPath(folder);
        if (!resolved.isEmpty() && resolved != folder) folders << PathText::exactBytes(resolved);
    }
    return folders;
}

// A copy the user filed: one outside the folders copies land in.
bool isFiled(const QByteArray& native, const QList<QByteArray>& landing) {
    return std::none_of(landing.begin(), landing.end(),
                        [&](const QByteArray& folder) { return native.startsWith(folder + '/'); });
}

DuplicateGroup buildGroup(const std::vector<Candidate>& candidates, const std::vector<int>& members,
                          const QByteArray& digest, const QList<QByteArray>& landing) {
    struct Copy {
        const Candidate* candidate;
        bool filed;
    };
    std::vector<Copy> copies;
    for (int i : members) copies.push_back({&candidates[size_t(i)], isFiled(candidates[size_t(i)].native, landing)});
    // Oldest first. Among equal dates the copies the user filed come first, so the one kept is
    // theirs, not the download; then walk order.
    std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (a.candidate->modifiedMs != b.candidate->modifiedMs) return a.candidate->modifiedMs < b.candidate->modifiedMs;
        return a.filed && !b.filed;
    });
    DuplicateGroup group;
    group.id = QString::fromLatin1(fs::ContentHash::toHex(digest));
    group.size = copies.front().candidate->size;
    for (size_t position = 0; position < copies.size(); ++position) {
        const bool keep = position == 0;
        const Candidate& c = *copies[position].candidate;
        // The name keeps its exact bytes to the deletion; its text only tells it apart and draws.
        // Each copy counts the blocks it takes, the measure the deletion engine frees and reports.
        // A copy marked immutable or append-only that this user may not unmark cannot go: listed,
        // never ticked, saying why.
        const std::optional<HeldCredential> marked = HeldCredential::ownRemovalMark(c.mark, false);
        ScannedItem file(PathText::exactText(c.native), c.allocated, false, QDateTime::fromMSecsSinceEpoch(c.modifiedMs),
                         ScanCategoryID::largeFiles, SafetyLevel::caution, !keep && !marked,
                         keep ? DuplicateNotes::original : DuplicateNotes::copy);
        if (marked) file.heldCredential = marked->reason();
        file.nativePath = c.native;
        file.walked = c.place();
        file.takeLinkCount(c.links);
        group.files << file;
    }
    return group;
}

}  // namespace

DuplicateFinderService& DuplicateFinderService::shared() {
    static DuplicateFinderService* instance = new DuplicateFinderService(SafetyGuard::shared());
    return *instance;
}

DuplicateFinderService::DuplicateFinderService(SafetyGuard& guard, int threads)
    : m_guard(guard), m_threads(threads > 0 ? threads : std::max(1, QThread::idealThreadCount())) {}

QList<DuplicateGroup> DuplicateFinderService::scanDuplicates(const QString& targetDirectory,
                                                              const ProgressHandler& progress) const {
    return findDuplicates(targetDirectory, progress).groups;
}

DuplicatesFound DuplicateFinderService::findDuplicates(const QString& targetDirectory,
                                                       const ProgressHandler& progress) const {
    DuplicateScanProgress state;
    auto report = [&] {
        if (progress) progress(state);
    };

    // Walk: the whole folder tree on every core, hidden entries included, links never followed,
    // other volumes never entered, application bundles left out; the same file reached twice
    // (hard links) is taken once. No budget: what is shown is the whole answer.
    std::vector<std::vector<Candidate>> found(static_cast<size_t>(fs::treeWalkThreads()));
    QByteArray rootBytes;  // the folder walked, as resolved when picked
    fs::TreeWalkOptions options;
    options.leaveOut = [](const fs::WalkedFolder& parent, const char* name) {
        const size_t length = std::strlen(name);
        if (!fs::hasBundleName(name, length)) return false;
        std::string path = parent.path();
        if (path.back() != '/') path += '/';
        return fs::isApplicationBundle(QByteArray::fromStdString(path + name));
    };
    // Hidden files, whatever lies in a hidden folder, a Trash or a tree a tool made are read but
    // never offered.
    const DuplicateCandidates::Offered offered = DuplicateCandidates::Offered::forHome(m_guard.homeDirectory());
    options.onFolder = [&offered](fs::WalkedFolder& folder, int fd) { offered.judge(folder, fd); };
    options.onEntry = [&](const fs::WalkedEntry& e) {
        if (e.kind != fs::EntryKind::RegularFile || e.logicalBytes < kMinFileSize) return;
        if (!offered.admits(*e.folder, e.name)) return;
        std::string native = e.folder->path();
        if (native.back() != '/') native += '/';
        native += e.name;
        found[size_t(e.worker)].push_back(
            {QByteArray::fromStdString(native), e.logicalBytes, e.allocatedBytes, e.device, e.inode, e.modifiedMs, false, false, false, &rootBytes, e.folder, {}, {}, e.links, e.mark, {}});
    };
    // The chosen folder's own links are resolved once, as it was picked; below it none is followed.
    const QString root = platform::resolvedPath(targetDirectory);
    if (root.isEmpty()) return {};
    rootBytes = PathText::exactBytes(root);
    const auto tree = fs::walkTree(rootBytes, options);
    if (!tree) return {};
    std::vector<Candidate> candidates;
    {
        size_t total = 0;
        for (const auto& list : found) total += list.size();
        candidates.reserve(total);
        for (auto& list : found)
            for (Candidate& c : list) candidates.push_back(std::move(c));
        // Hard links: one name per file, the first in path order.
        std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
            if (a.device != b.device) return a.device < b.device;
            if (a.inode != b.inode) return a.inode < b.inode;
            return a.native < b.native;
        });
        candidates.erase(std::unique(candidates.begin(), candidates.end(),
                                     [](const Candidate& a, const Candidate& b) {
                                         return a.device == b.device && a.inode == b.inode;
                                     }),
                         candidates.end());
        // Walk order, as an ordered walk would give it: copies of equal dates keep it.
        std::sort(candidates.begin(), candidates.end(),
                  [](const Candidate& a, const Candidate& b) { return a.native < b.native; });
    }
    state.entriesSeen = tree->entries();
    report();

    std::vector<int> all(candidates.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);

    // Only files that share their exact size with another are put to the guard, and only those it
    // lets through (or the ignore list keeps, with what shares their size) that still share a size
    // are ever opened. One snapshot of its context judges
    // every path; each folder of theirs is judged once (on every core: it resolves the folder),
    // each file then by its name.
    SharedCounters counters;
    const SafetyContext context = m_guard.snapshot();
    const std::vector<std::vector<int>> folders = byFolder(
        candidates, flatten(sharedKeys(candidates, all, [](const Candidate& c) { return keyOf(c.size, {}); })));
    std::vector<int> folderOrder(folders.size());
    for (size_t k = 0; k < folders.size(); ++k) folderOrder[k] = int(k);
    runInParallel(m_threads, folderOrder,
                  [&](int k, HashWorker&) {
                      const std::vector<int>& files = folders[size_t(k)];
                      const SafetyGuard::FolderListing listing = m_guard.listingOf(
                          PathText::exactText(QByteArray::fromStdString(candidates[size_t(files.front())].folder->path())),
                          context);
                      for (int i : files) {
                          Candidate& c = candidates[size_t(i)];
                          c.admitted = listing.admits(PathText::exactText(c.native.mid(c.native.lastIndexOf('/') + 1)));
                          // What the ignore list keeps is compared too, so that the screen can say
                          // it kept copies out; it is never listed.
                          if (!c.admitted) c.ignored = m_guard.isOnIgnoreList(PathText::exactText(c.native), context);
                      }
                  },
                  {});
    // A file the ignore list keeps is counted when it has a copy anywhere in the folder, also one
    // the guard keeps out of the list for another reason (a place past what it reads for links):
    // such a file is compared only where an ignored file shares its size, and never listed.
    std::unordered_set<qint64> ignoredSizes;
    for (const Candidate& c : candidates)
        if (c.ignored) ignoredSizes.insert(c.size);
    // What the safety rules keep out of the list is compared too, so that the screen can say how
    // many sets it left out; not where every file is kept out for links not all read (said so).
    const QString linksUnread = SafetyGuard::whyLinksUnread(context);
    const bool compareKept = linksUnread.isEmpty();
    const auto bySize = sharedKeys(candidates, all, [&ignoredSizes, compareKept](const Candidate& c) -> std::optional<QByteArray> {
        if (!c.admitted && !c.ignored && !compareKept && !ignoredSizes.contains(c.size)) return std::nullopt;
        return keyOf(c.size, {});
    });
    auto tick = [&] {
        state.filesHashed = counters.filesHashed;
        state.bytesHashed = counters.bytesHashed;
        report();
    };
    const std::vector<int> sized = flatten(bySize);
    state.stage = DuplicateScanProgress::Stage::comparing;
    state.filesToHash = int(sized.size());
    report();
    runInParallel(m_threads, heaviestFirst(sized.size(), [&](int k) { return candidates[size_t(sized[size_t(k)])].size; }),
                  [&](int k, HashWorker& w) { hashPartial(candidates[size_t(sized[size_t(k)])], w, counters); }, tick);

    // Only files that share size and head-and-tail digest are read whole: compared byte for byte
    // with one another, and one digest of the whole content taken per set of identical files.
    const auto byPartial = sharedKeys(candidates, sized, [](const Candidate& c) -> std::optional<QByteArray> {
        if (c.partial.isEmpty()) return std::nullopt;
        return keyOf(c.size, c.partial);
    });
    state.stage = DuplicateScanProgress::Stage::hashing;
    state.filesToHash = 0;
    state.bytesToHash = 0;
    for (const auto& list : byPartial) {
        state.filesToHash += int(list.size());
        for (int i : list)
            if (candidates[size_t(i)].full.isEmpty()) state.bytesToHash += candidates[size_t(i)].size;
    }
    // The stage's figures count its own reads, in the terms of its totals.
    counters.filesHashed = 0;
    counters.bytesHashed = 0;
    tick();
    std::vector<std::vector<ContentClass>> classes(byPartial.size());
    runInParallel(
        m_threads,
        heaviestFirst(byPartial.size(),
                      [&](int k) { return candidates[size_t(byPartial[size_t(k)].front())].size * qint64(byPartial[size_t(k)].size()); }),
        [&](int k, HashWorker& w) {
            classes[size_t(k)] = splitByContent(candidates, byPartial[size_t(k)], w, counters);
            for (const ContentClass& cls : classes[size_t(k)]) judgeCredentials(candidates, cls);
        },
        tick);
    tick();

    DuplicatesFound result;
    result.linksUnread = linksUnread;
    const QList<QByteArray> landing = landingFolders();
    for (const auto& listClasses : classes) {
        for (const ContentClass& cls : listClasses) {
            // The copies the ignore list keeps are counted, never listed; the others form a group
            // when two or more of them are left.
            std::vector<int> listed;
            bool secret = false;
            bool kept = false;
            for (int m : cls.members) {
                const Candidate& c = candidates[size_t(m)];
                if (c.admitted && !c.credential) listed.push_back(m);
                else if (c.ignored && cls.members.size() >= 2) ++result.ignoredCopies;
                secret = secret || c.credential;
                kept = kept || (!c.admitted && !c.ignored);
            }
            if (listed.size() >= 2) result.groups << buildGroup(candidates, listed, *cls.digest, landing);
            // A set left out whole is counted by why; one the ignore list holds is counted above.
            else if (secret) ++result.secretSets;
            else if (kept && compareKept) ++result.keptSets;
        }
    }
    std::stable_sort(result.groups.begin(), result.groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.size * a.files.size() > b.size * b.files.size();
    });
    return result;
}
