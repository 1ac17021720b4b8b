#include "tools/files/DuplicateFinderService.h"

#include <QHash>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "core/SafetyGuard.h"
#include "platform/files/ContentReader.h"
#include "platform/files/DirectoryWalker.h"
#include "platform/files/MountRoot.h"
#include "platform/files/Sha256.h"
#include "tools/files/WholeContentDigest.h"

namespace fs = platform::files;

namespace {

struct Candidate {
    QString path;
    qint64 size = 0;
    dev_t device = 0;
    ino_t inode = 0;
    bool admitted = false;  // the guard lets the file be listed
    QByteArray partial;     // empty until hashed; stays empty when the file was dropped
    QByteArray full;
};

// What one hashing thread keeps between files: a reading buffer and a digest.
struct HashWorker {
    std::vector<char> buffer = std::vector<char>(size_t(DuplicateFinderService::kFullChunk));
    fs::Sha256 sha;
};

struct SharedCounters {
    std::atomic<int> filesHashed{0};
    std::atomic<qint64> bytesHashed{0};
};

// The digest of the head and, for files longer than two blocks, the tail. A file whose head cannot
// be read is dropped; a tail that cannot be read leaves the head alone in the digest. A file read
// whole here already has its full digest.
void hashPartial(Candidate& c, HashWorker& w, SharedCounters& counters) {
    constexpr qint64 block = DuplicateFinderService::kPartialBlock;
    fs::ContentReader reader(c.path);
    if (!reader.isOpen() || !reader.isSameFile(c.device, c.inode, c.size)) return;
    char* buffer = w.buffer.data();
    const qint64 head = reader.readAt(buffer, block, 0);
    if (head <= 0) return;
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
    if (c.size <= block && head == c.size && reader.isSameFile(c.device, c.inode, c.size)) c.full = c.partial;
    counters.bytesHashed += read;
}

// The digest of the whole content. A read that fails part-way, or a file whose length or identity
// changed while it was read, is dropped: its digest would not describe the file.
void hashFull(Candidate& c, HashWorker& w, SharedCounters& counters) {
    fs::ContentReader reader(c.path);
    if (!reader.isOpen() || !reader.isSameFile(c.device, c.inode, c.size)) return;
    reader.adviseSequential();
    const std::optional<QByteArray> digest = wholeContentDigest(reader, c.size, w.sha, w.buffer.data(),
                                                                DuplicateFinderService::kFullChunk, &counters.bytesHashed);
    if (!digest || !reader.isSameFile(c.device, c.inode, c.size)) return;
    c.full = *digest;
    ++counters.filesHashed;
}

// Runs `job` over `order` on `threads` threads, largest files first for an even spread, and calls
// `tick` on this thread every 100 ms until all are done.
void runInParallel(int threads, std::vector<Candidate>& candidates, std::vector<int> order,
                   const std::function<void(Candidate&, HashWorker&, SharedCounters&)>& job, SharedCounters& counters,
                   const std::function<void()>& tick) {
    if (order.empty()) return;
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return candidates[size_t(a)].size > candidates[size_t(b)].size; });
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
            for (size_t i = next++; i < order.size(); i = next++) job(candidates[size_t(order[i])], worker, counters);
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

// The guard's listing test for every path of one scan. Where the guard can take a snapshot of its
// context (home, settings, ignore list), the scan takes one and judges every path against it
// rather than re-reading the settings per path.
template <class Guard>
std::function<bool(const QString&)> listingTest(const Guard& guard) {
    if constexpr (requires { guard.snapshot(); }) {
        auto context = guard.snapshot();
        return [&guard, context](const QString& path) { return guard.isUserScannableFile(path, context); };
    } else {
        return [&guard](const QString& path) { return guard.isUserScannableFile(path); };
    }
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

DuplicateGroup buildGroup(const std::vector<Candidate>& candidates, const std::vector<int>& members) {
    struct Copy {
        const Candidate* candidate;
        std::optional<QDateTime> modified;
    };
    std::vector<Copy> copies;
    for (int i : members) {
        const auto info = fs::entryInfo(candidates[size_t(i)].path);
        copies.push_back({&candidates[size_t(i)], info ? info->modified : std::nullopt});
    }
    // Oldest first; a copy without a date counts as the earliest; equal dates keep walk order.
    std::stable_sort(copies.begin(), copies.end(), [](const Copy& a, const Copy& b) {
        if (!b.modified) return false;
        if (!a.modified) return true;
        return *a.modified < *b.modified;
    });
    DuplicateGroup group;
    group.id = QString::fromLatin1(fs::Sha256::toHex(copies.front().candidate->full));
    group.size = copies.front().candidate->size;
    for (size_t position = 0; position < copies.size(); ++position) {
        const bool keep = position == 0;
        group.files << ScannedItem(copies[position].candidate->path, group.size, false, copies[position].modified,
                                   ScanCategoryID::largeFiles, SafetyLevel::caution, !keep,
                                   keep ? DuplicateNotes::original : DuplicateNotes::copy);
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
    DuplicateScanProgress state;
    auto report = [&] {
        if (progress) progress(state);
    };

    // Walk: one folder tree on one mount, links never followed, hidden entries and application
    // bundles left out; the same file reached twice (hard link, bind mount) is taken once.
    const std::optional<fs::EntryInfo> root = fs::entryInfo(targetDirectory);
    if (!root || !root->isDirectory()) return {};
    std::vector<Candidate> candidates;
    QSet<QPair<quint64, quint64>> seen;
    int entries = 0;
    fs::walk(targetDirectory, [&](const fs::DirectoryEntry& entry) {
        if (++entries > kMaxEntries) return fs::WalkStep::Stop;
        if (entries % 2000 == 0) {
            state.entriesSeen = entries;
            report();
        }
        if (!entry.info) return fs::WalkStep::Continue;
        const fs::EntryInfo& info = *entry.info;
        if (info.isDirectory()) {
            if (info.device != root->device || fs::isPackageName(entry.name) || fs::isMountRoot(entry.path))
                return fs::WalkStep::SkipChildren;
            return fs::WalkStep::Continue;
        }
        if (!info.isRegularFile() || info.logicalSize < kMinFileSize) return fs::WalkStep::Continue;
        if (!seen.contains({quint64(info.device), quint64(info.inode)})) {
            seen.insert({quint64(info.device), quint64(info.inode)});
            candidates.push_back({entry.path, info.logicalSize, info.device, info.inode, false, {}, {}});
        }
        return fs::WalkStep::Continue;
    });
    state.entriesSeen = std::min(entries, kMaxEntries);
    report();

    std::vector<int> all(candidates.size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = int(i);

    // Only files that share their exact size with another are put to the guard (on every core: it
    // resolves each path), and only those it lets through that still share a size are ever opened.
    SharedCounters counters;
    const auto isListable = listingTest(m_guard);
    runInParallel(m_threads, candidates,
                  flatten(sharedKeys(candidates, all, [](const Candidate& c) { return keyOf(c.size, {}); })),
                  [&](Candidate& c, HashWorker&, SharedCounters&) { c.admitted = isListable(c.path); }, counters, {});
    const auto bySize = sharedKeys(candidates, all, [](const Candidate& c) -> std::optional<QByteArray> {
        if (!c.admitted) return std::nullopt;
        return keyOf(c.size, {});
    });
    auto tick = [&] {
        state.filesHashed = counters.filesHashed;
        state.bytesHashed = counters.bytesHashed;
        report();
    };
    state.stage = DuplicateScanProgress::Stage::comparing;
    state.filesToHash = int(flatten(bySize).size());
    report();
    runInParallel(m_threads, candidates, flatten(bySize), hashPartial, counters, tick);

    // Only files that share size and head-and-tail digest are read whole.
    const auto byPartial = sharedKeys(candidates, flatten(bySize), [](const Candidate& c) -> std::optional<QByteArray> {
        if (c.partial.isEmpty()) return std::nullopt;
        return keyOf(c.size, c.partial);
    });
    std::vector<int> toRead;
    state.bytesToHash = 0;
    for (int i : flatten(byPartial)) {
        if (!candidates[size_t(i)].full.isEmpty()) continue;
        toRead.push_back(i);
        state.bytesToHash += candidates[size_t(i)].size;
    }
    state.stage = DuplicateScanProgress::Stage::hashing;
    state.filesToHash = int(toRead.size());
    counters.filesHashed = 0;
    tick();
    runInParallel(m_threads, candidates, toRead, hashFull, counters, tick);
    tick();

    const auto byFull = sharedKeys(candidates, flatten(byPartial), [](const Candidate& c) -> std::optional<QByteArray> {
        if (c.full.isEmpty()) return std::nullopt;
        return keyOf(c.size, c.full);
    });
    QList<DuplicateGroup> groups;
    for (const auto& members : byFull) groups << buildGroup(candidates, members);
    std::stable_sort(groups.begin(), groups.end(), [](const DuplicateGroup& a, const DuplicateGroup& b) {
        return a.size * a.files.size() > b.size * b.files.size();
    });
    return groups;
}
