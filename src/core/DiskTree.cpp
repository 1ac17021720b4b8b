// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/DiskTree.h"

#include <algorithm>
#include <cstring>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/holdings/HeldCredential.h"
#include "core/holdings/HeldStores.h"
#include "core/holdings/HeldUserData.h"
#include "core/holdings/SecretPlaces.h"
#include "core/holdings/UserDataFolders.h"
#include "platform/files/EntryFacts.h"
#include "platform/files/TreeWalk.h"
#include "platform/files/WalkedPlace.h"

namespace files = platform::files;

// One file the walk handed over, kept by the worker that met it until the walk ends.
struct WalkedName {
    const files::WalkedFolder* folder;
    qint64 bytes;
    qint64 modifiedMs;
    quint64 device;
    quint64 inode;
    quint32 nameOffset;
    quint32 links;
    quint8 nameLength;
    bool regular;
    bool credentialName;  // a file the credential rules call a credential by its name
    bool unjudged;        // a file whose name cannot decide: its head is read before a verdict
};

// Turns one walk into the compact tree: the walk's folder records, then the files its workers met.
struct DiskTreeAssembly {
    static std::shared_ptr<DiskTree> build(const QByteArray& rootPath) {
        const int workers = files::treeWalkThreads();
        using Names = std::vector<char, platform::LargeArrayAllocator<char>>;
        // What one worker met, on cache lines of its own: workers that shared one would slow each
        // other down at every entry.
        struct alignas(64) WorkerHaul {
            std::vector<WalkedName, platform::LargeArrayAllocator<WalkedName>> met;
            Names names;
            // What the names said of the user's data, by the place of the file in `met`: a mark's
            // kind, and what a file read for it needs of its name's verdict (few of either).
            std::vector<std::pair<size_t, const char*>> userDataMarks;
            std::vector<std::pair<size_t, held_user_data::NameVerdict>> userDataReads;
            // Small steps for a small walk, then at once a huge page's worth, then doubling: a large
            // walk neither copies its haul many times over nor fills it a small page at a time.
            void growFor(size_t nameLength) {
                if (met.size() == met.capacity()) met.reserve(nextCapacity(met.capacity(), sizeof(WalkedName)));
                if (names.size() + nameLength > names.capacity())
                    names.reserve(std::max(nextCapacity(names.capacity(), 1), names.size() + nameLength));
            }
            static size_t nextCapacity(size_t now, size_t itemBytes) {
                const size_t start = (size_t(16) << 10) / itemBytes;
                const size_t middle = (size_t(256) << 10) / itemBytes;
                const size_t huge = (platform::kLargeArrayBytes + itemBytes - 1) / itemBytes;
                return now < start ? start : now < middle ? middle : now < huge ? huge : now * 2;
            }
        };
        auto hauls = std::vector<WorkerHaul>(size_t(workers));
        // What a name says only where a program keeps its settings and data, judged once the walk
        // is over (the first of each kind in each folder, a software package's documents left out).
        held_stores::PlaceHoldings placeHoldings;
        files::TreeWalkOptions options;
        options.folderIdentities = true;
        options.onEntry = [&](const files::WalkedEntry& e) {
            WorkerHaul& haul = hauls[size_t(e.worker)];
            Names& arena = haul.names;
            const size_t length = std::min<size_t>(std::char_traits<char>::length(e.name), 255);
            haul.growFor(length);
            const bool regular = e.kind == files::EntryKind::RegularFile;
            // Each file is judged by its name as the removal's walk judges it; a file whose name
            // cannot decide is only marked: its head is read before the first verdict on a folder
            // above it (DiskTree::heldCredential), so the sizes come at the cost of the walk alone.
            const held_credential::NameVerdict verdict =
                regular ? held_credential::judgeName(e.name, e.logicalBytes) : held_credential::NameVerdict{};
            const bool credentialName = verdict.kind != nullptr;
            bool unjudged = !credentialName && (verdict.headBytes > 0 || verdict.inSettings);
            // The user's data its name and place say, as the removal's walk asks of a file that is
            // no credential by its name: the user's own documents by their extension alone are not.
            if (regular && !credentialName) {
                constexpr bool documentsCount = false;
                const held_user_data::NameVerdict userData =
                    held_user_data::judgeName(e.folder, e.name, e.logicalBytes, documentsCount);
                const size_t met = haul.met.size();
                if (userData.kind) haul.userDataMarks.emplace_back(met, userData.kind);
                if (userData.packageTop) placeHoldings.notePackageTop(e.folder);
                if (userData.inSettings) placeHoldings.note(userData.inSettings, e.folder, std::string_view(e.name, length));
                if (userData.headBytes > 0 || userData.rebuilt || userData.syncRecord)
                    haul.userDataReads.emplace_back(met, userData);
                unjudged = unjudged || userData.headBytes > 0;
            }
            haul.met.push_back(WalkedName{e.folder, e.allocatedBytes, e.modifiedMs, quint64(e.device),
                                                       quint64(e.inode), quint32(arena.size()), quint32(e.links),
                                                       quint8(length), regular, credentialName, unjudged});
            arena.insert(arena.end(), e.name, e.name + length);
        };
        const auto walked = files::walkTree(rootPath, options);
        if (!walked) return nullptr;

        auto tree = std::make_shared<DiskTree>();
        tree->m_rootPath = QByteArray::fromStdString(walked->root()->name);
        tree->m_devices.push_back(0);
        size_t fileCount = 0, nameBytes = 0;
        for (size_t w = 0; w < hauls.size(); ++w) {
            fileCount += hauls[w].met.size();
            nameBytes += hauls[w].names.size();
        }
        tree->m_entries.reserve(size_t(walked->root()->entries) + 1);
        tree->m_names.reserve(nameBytes + size_t(walked->root()->entries - qint64(fileCount)) * 12);

        // Folders first, breadth first, each under its parent.
        std::unordered_map<const files::WalkedFolder*, DiskTree::Index> folderIndex;
        folderIndex.reserve(size_t(walked->root()->entries - qint64(fileCount)) + 1);
        std::vector<const files::WalkedFolder*> queue{walked->root()};
        for (size_t q = 0; q < queue.size(); ++q) {
            const files::WalkedFolder* f = queue[q];
            DiskTree::Entry facts{};
            facts.size = f->totalBytes;
            facts.inode = quint64(f->inode);
            facts.flags = DiskTree::kFolder | (f->mountPoint ? DiskTree::kMount : 0) |
                          (f->virtualSystem ? DiskTree::kVirtual : 0) | (f->partial ? DiskTree::kPartial : 0);
            facts.deviceSlot = tree->deviceSlotFor(quint64(f->device));
            facts.unread = f->unreadBecause ? quint8(1 + int(*f->unreadBecause)) : 0;
            const DiskTree::Index parent = f->parent ? folderIndex.at(f->parent) : DiskTree::kNone;
            folderIndex.emplace(f, tree->append(parent, f->parent ? std::string_view(f->name) : std::string_view(), facts));
            for (const files::WalkedFolder* sub : f->folders) queue.push_back(sub);
        }
        // Then every other entry, counted where the walk counted it. Each worker's files take a
        // range of their own and the ranges are filled side by side: all of a folder's files come
        // from the worker that read it, so no two fillers link into the same folder.
        std::vector<size_t> entryBase(hauls.size()), nameBase(hauls.size());
        size_t entryEnd = tree->m_entries.size(), nameEnd = tree->m_names.size();
        for (size_t w = 0; w < hauls.size(); ++w) {
            entryBase[w] = entryEnd;
            nameBase[w] = nameEnd;
            entryEnd += hauls[w].met.size();
            nameEnd += hauls[w].names.size();
        }
        tree->m_entries.resize(entryEnd);
        tree->m_names.resize(nameEnd);
        // A file on another device than its folder (a file bound over another) is rare: its
        // device gets a slot once the fillers are done.
        std::vector<std::vector<std::pair<DiskTree::Index, quint64>>> otherDevice(hauls.size());
        std::vector<std::vector<DiskTree::Index>> credentialNames(hauls.size()), unjudged(hauls.size());
        auto fill = [&](size_t w) {
            if (!hauls[w].names.empty()) std::memcpy(tree->m_names.data() + nameBase[w], hauls[w].names.data(), hauls[w].names.size());
            const files::WalkedFolder* lastFolder = nullptr;
            DiskTree::Index folder = DiskTree::kNone;
            quint16 folderSlot = 0;
            quint64 folderDevice = 0;
            auto at = DiskTree::Index(entryBase[w]);
            for (const WalkedName& n : hauls[w].met) {
                if (n.folder != lastFolder) {
                    lastFolder = n.folder;
                    folder = folderIndex.at(n.folder);
                    folderSlot = tree->m_entries[folder].deviceSlot;
                    folderDevice = tree->m_devices[folderSlot];
                }
                DiskTree::Entry& entry = tree->m_entries[at];
                entry.size = n.bytes;
                if (n.links > 1) {
                    const std::string name(hauls[w].names.data() + n.nameOffset, n.nameLength);
                    if (!walked->countsName(n.folder, name, dev_t(n.device), ino_t(n.inode), nlink_t(n.links))) entry.size = 0;
                }
                entry.modifiedMs = n.modifiedMs;
                entry.unread = 0;
                entry.flags = quint8((n.regular ? DiskTree::kRegular : 0) | (n.links > 1 ? DiskTree::kSeveralNames : 0) |
                                     (n.credentialName ? DiskTree::kCredentialName : 0));
                if (n.credentialName) credentialNames[w].push_back(at);
                if (n.unjudged) unjudged[w].push_back(at);
                entry.inode = n.inode;
                entry.nameOffset = quint32(nameBase[w] + n.nameOffset);
                entry.nameLength = n.nameLength;
                entry.parent = folder;
                entry.firstChild = DiskTree::kNone;
                entry.nextSibling = tree->m_entries[folder].firstChild;
                tree->m_entries[folder].firstChild = at;
                entry.deviceSlot = folderSlot;
                if (n.device != folderDevice) otherDevice[w].emplace_back(at, n.device);
                ++at;
            }
            decltype(WorkerHaul::met)().swap(hauls[w].met);
            Names().swap(hauls[w].names);
        };
        // Threads pay off only for many entries.
        constexpr size_t kFilesPerThread = 1 << 16;
        if (entryEnd - entryBase[0] < kFilesPerThread || hauls.size() < 2) {
            for (size_t w = 0; w < hauls.size(); ++w) fill(w);
        } else {
            std::vector<std::thread> fillers;
            size_t started = 1;
            try {
                for (; started < hauls.size(); ++started) fillers.emplace_back(fill, started);
            } catch (const std::system_error&) {
                // No more threads to be had: the rest are filled here.
            }
            fill(0);
            for (size_t w = started; w < hauls.size(); ++w) fill(w);
            for (auto& t : fillers) t.join();
        }
        for (const auto& list : otherDevice)
            for (const auto& [at, device] : list) tree->m_entries[at].deviceSlot = tree->deviceSlotFor(device);
        for (const auto& list : credentialNames)
            tree->m_credentialNames.insert(tree->m_credentialNames.end(), list.begin(), list.end());
        for (const auto& list : unjudged) tree->m_unjudged.insert(tree->m_unjudged.end(), list.begin(), list.end());
        for (size_t w = 0; w < hauls.size(); ++w) {
            for (const auto& [met, kind] : hauls[w].userDataMarks)
                tree->m_userDataNames.emplace(DiskTree::Index(entryBase[w] + met), kind);
            for (const auto& [met, verdict] : hauls[w].userDataReads)
                tree->m_userDataReads.emplace(DiskTree::Index(entryBase[w] + met), verdict);
        }
        // The names that count only where a program keeps its settings and data, where their folder
        // is one: each folder's place read once, only for these few.
        std::unordered_map<const files::WalkedFolder*, bool> places;
        const auto keepsSettings = [&](const files::WalkedFolder* folder) {
            auto known = places.find(folder);
            if (known == places.end()) known = places.emplace(folder, secret_places::keepsSettings(folder->path())).first;
            return known->second;
        };
        for (const held_stores::PlaceHoldings::Held& held : placeHoldings.found(keepsSettings)) {
            const DiskTree::Index file = tree->childNamed(folderIndex.at(held.folder), held.name);
            if (file != DiskTree::kNone) tree->m_userDataNames.emplace(file, held.kind);
        }
        // The folders whose shape says what of the user's data they hold (a Maildir), named as a
        // file is that says it by its name.
        held_user_data::eachShapedFolder(walked->root(), [&](const char* kind, const files::WalkedFolder* folder) {
            tree->m_userDataNames.emplace(folderIndex.at(folder), kind);
        });
        return tree;
    }
};

std::shared_ptr<DiskTree> DiskTree::walk(const QByteArray& rootPath) { return DiskTreeAssembly::build(rootPath); }

size_t DiskTree::memoryBytes() const {
    return sizeof(*this) + m_entries.capacity() * sizeof(Entry) + m_names.capacity() +
           m_devices.capacity() * sizeof(quint64) +
           (m_credentialNames.capacity() + m_unjudged.capacity() + m_headCredentials.capacity()) * sizeof(Index) +
           m_userDataNames.size() * (sizeof(Index) + sizeof(const char*) + 2 * sizeof(void*)) +
           m_userDataReads.size() * (sizeof(Index) + sizeof(held_user_data::NameVerdict) + 2 * sizeof(void*));
}

held_user_data::NameVerdict DiskTree::userDataReadOf(Index file) const {
    const auto found = m_userDataReads.find(file);
    return found == m_userDataReads.end() ? held_user_data::NameVerdict{} : found->second;
}

quint16 DiskTree::deviceSlotFor(quint64 device) {
    // Few devices appear in one tree (its volume and the mount points inside); the last one asked
    // is almost always the one asked again.
    for (size_t i = m_devices.size(); i-- > 0;)
        if (m_devices[i] == device) return quint16(i);
    if (m_devices.size() >= 0xffff) return 0;  // unknown rather than another's
    m_devices.push_back(device);
    return quint16(m_devices.size() - 1);
}

DiskTree::Index DiskTree::append(Index parent, std::string_view name, const Entry& facts) {
    Entry e = facts;
    e.parent = parent;
    e.nameOffset = quint32(m_names.size());
    e.nameLength = quint8(std::min<size_t>(name.size(), 255));
    m_names.insert(m_names.end(), name.data(), name.data() + e.nameLength);
    e.firstChild = kNone;
    e.nextSibling = parent == kNone ? kNone : m_entries[parent].firstChild;
    const Index index = Index(m_entries.size());
    m_entries.push_back(e);
    if (parent != kNone) m_entries[parent].firstChild = index;
    return index;
}

std::string_view DiskTree::name(Index i) const {
    if (i == kRoot) return std::string_view(m_rootPath.constData(), size_t(m_rootPath.size()));
    const Entry& e = m_entries[i];
    return std::string_view(m_names.data() + e.nameOffset, e.nameLength);
}

QByteArray DiskTree::nameBytes(Index i) const {
    const auto n = name(i);
    return QByteArray(n.data(), qsizetype(n.size()));
}

QByteArray DiskTree::path(Index i) const {
    std::vector<Index> chain;
    for (Index at = i; at != kNone && at != kRoot; at = m_entries[at].parent) chain.push_back(at);
    QByteArray out = m_rootPath;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (!out.endsWith('/')) out.append('/');
        const auto n = name(*it);
        out.append(n.data(), qsizetype(n.size()));
    }
    return out;
}

int DiskTree::depth(Index i) const {
    int d = 0;
    for (Index at = m_entries[i].parent; at != kNone; at = m_entries[at].parent) ++d;
    return d;
}

std::optional<qint64> DiskTree::modifiedMsecs(Index i) const {
    if (!isDirectory(i)) return m_entries[i].modifiedMs;
    if (i == kRoot) return files::modifiedMsecsBelow(m_rootPath, {});
    // Reached as the walk saw it: a folder that is another one now (a mount or a link placed on
    // the way) has no date to show.
    const auto now = platform::walkedEntryNow(path(i), platform::WalkedPlace{m_rootPath, {device(i), inode(i)}});
    // A link may take a removed folder's inode number at once: the kind tells them apart.
    if (!now || !now->isDirectory || !now->modified) return std::nullopt;
    return now->modified->toMSecsSinceEpoch();
}

std::vector<DiskTree::Index> DiskTree::children(Index i) const {
    std::vector<Index> out;
    for (Index c = m_entries[i].firstChild; c != kNone; c = m_entries[c].nextSibling) out.push_back(c);
    return out;
}

bool DiskTree::holdsFileOfSeveralNames(Index i) const {
    std::vector<Index> stack{i};
    while (!stack.empty()) {
        const Index at = stack.back();
        stack.pop_back();
        if (m_entries[at].flags & kSeveralNames) return true;
        for (Index c = m_entries[at].firstChild; c != kNone; c = m_entries[c].nextSibling) stack.push_back(c);
    }
    return false;
}

qint64 DiskTree::childCount(Index i) const {
    qint64 n = 0;
    for (Index c = m_entries[i].firstChild; c != kNone; c = m_entries[c].nextSibling) ++n;
    return n;
}

DiskTree::Index DiskTree::childNamed(Index i, std::string_view wanted) const {
    for (Index c = m_entries[i].firstChild; c != kNone; c = m_entries[c].nextSibling)
        if (name(c) == wanted) return c;
    return kNone;
}

DiskTree::Index DiskTree::find(const QByteArray& wanted) const {
    if (wanted == m_rootPath) return kRoot;
    const QByteArray prefix = m_rootPath.endsWith('/') ? m_rootPath : m_rootPath + '/';
    if (!wanted.startsWith(prefix)) return kNone;
    Index at = kRoot;
    for (const QByteArray& part : wanted.mid(prefix.size()).split('/')) {
        if (part.isEmpty()) continue;
        at = childNamed(at, std::string_view(part.constData(), size_t(part.size())));
        if (at == kNone) return kNone;
    }
    return at;
}

void DiskTree::changeUpwards(Index from, qint64 delta) {
    for (Index at = from; at != kNone; at = m_entries[at].parent) m_entries[at].size = std::max<qint64>(m_entries[at].size + delta, 0);
}

qint64 DiskTree::remove(Index i) {
    if (i == kRoot || i >= m_entries.size() || isGone(i)) return 0;
    Entry& e = m_entries[i];
    const Index parent = e.parent;
    // Out of the parent's list.
    Index* link = &m_entries[parent].firstChild;
    while (*link != kNone && *link != i) link = &m_entries[*link].nextSibling;
    if (*link == i) *link = e.nextSibling;
    e.flags |= kGone;
    e.nextSibling = kNone;
    const qint64 bytes = e.size;
    changeUpwards(parent, -bytes);
    ++m_generation;
    return bytes;
}

DiskTree::Index DiskTree::graft(const QByteArray& wanted, const DiskTree& fresh) {
    const QByteArray prefix = m_rootPath.endsWith('/') ? m_rootPath : m_rootPath + '/';
    if (wanted != m_rootPath && !wanted.startsWith(prefix)) return kNone;
    // Room for all that may come, so names looked at below stay where they are.
    m_names.reserve(m_names.size() + size_t(wanted.size()) + fresh.m_names.size());
    m_entries.reserve(m_entries.size() + size_t(wanted.count('/')) + fresh.m_entries.size());
    // The folder, with the folders on the way made where the tree has none.
    Index at = kRoot;
    if (wanted != m_rootPath) {
        for (const QByteArray& part : wanted.mid(prefix.size()).split('/')) {
            if (part.isEmpty()) continue;
            const std::string_view n(part.constData(), size_t(part.size()));
            Index next = childNamed(at, n);
            if (next == kNone) {
                Entry facts{};
                facts.flags = kFolder;
                facts.deviceSlot = m_entries[at].deviceSlot;
                next = append(at, n, facts);
                // A folder made since the walk holds its own blocks (the one grafted gets them
                // from its fresh walk).
                if (path(next) != wanted) {
                    const auto made = files::entryInfo(path(next));
                    if (made && made->isDirectory()) changeUpwards(next, made->allocatedSize);
                }
            }
            at = next;
        }
    }
    // What the new walk found takes the place of what was held: an entry of the same name and
    // kind keeps its index (and so whatever was made for it), what is new comes, what is no longer
    // there goes.
    const qint64 delta = fresh.size(kRoot) - m_entries[at].size;
    m_entries[at].size = fresh.size(kRoot);
    m_entries[at].flags = quint8((fresh.m_entries[kRoot].flags & ~kGone) | kFolder);
    m_entries[at].inode = fresh.m_entries[kRoot].inode;
    m_entries[at].unread = fresh.m_entries[kRoot].unread;
    m_entries[at].deviceSlot = deviceSlotFor(fresh.device(kRoot));
    // What the fresh walk left to judge by its head, or judged so, stays so here.
    const std::unordered_set<Index> freshUnjudged(fresh.m_unjudged.begin(), fresh.m_unjudged.end());
    const std::unordered_set<Index> freshHeadCredentials(fresh.m_headCredentials.begin(), fresh.m_headCredentials.end());
    std::vector<std::pair<Index, Index>> stack{{kRoot, at}};  // fresh folder, this tree's folder
    while (!stack.empty()) {
        const auto [from, into] = stack.back();
        stack.pop_back();
        std::unordered_map<std::string_view, Index> held;
        for (Index c = m_entries[into].firstChild; c != kNone; c = m_entries[c].nextSibling) held.emplace(name(c), c);
        Index kept = kNone;  // the new list of `into`'s entries
        for (Index c = fresh.m_entries[from].firstChild; c != kNone; c = fresh.m_entries[c].nextSibling) {
            const Entry& facts = fresh.m_entries[c];
            const auto n = fresh.name(c);
            Index same = kNone;
            if (auto it = held.find(n); it != held.end() && isDirectory(it->second) == fresh.isDirectory(c)) {
                same = it->second;
                held.erase(it);
                Entry& e = m_entries[same];
                if ((facts.flags & kCredentialName) && !(e.flags & kCredentialName)) m_credentialNames.push_back(same);
                e.size = facts.size;
                e.modifiedMs = facts.modifiedMs;
                e.inode = facts.inode;
                e.flags = facts.flags;
                e.unread = facts.unread;
                e.deviceSlot = deviceSlotFor(fresh.device(c));
            } else {
                Entry made = facts;
                made.deviceSlot = deviceSlotFor(fresh.device(c));
                same = append(into, n, made);
                if (fresh.isDirectory(c)) m_entries[same].firstChild = kNone;
                if (facts.flags & kCredentialName) m_credentialNames.push_back(same);
            }
            if (freshUnjudged.contains(c)) m_unjudged.push_back(same);
            m_userDataNames.erase(same);
            m_userDataReads.erase(same);
            if (const auto named = fresh.m_userDataNames.find(c); named != fresh.m_userDataNames.end())
                m_userDataNames.emplace(same, named->second);
            if (const auto read = fresh.m_userDataReads.find(c); read != fresh.m_userDataReads.end())
                m_userDataReads.emplace(same, read->second);
            if (freshHeadCredentials.contains(c)) m_headCredentials.push_back(same);
            m_storeHalves.erase(same);
            if (const auto half = fresh.m_storeHalves.find(c); half != fresh.m_storeHalves.end())
                m_storeHalves.emplace(same, half->second);
            m_entries[same].nextSibling = kept;
            kept = same;
            if (fresh.isDirectory(c)) stack.push_back({c, same});
        }
        for (const auto& [n, gone] : held) m_entries[gone].flags |= kGone;
        m_entries[into].firstChild = kept;
    }
    if (m_entries[at].parent != kNone) changeUpwards(m_entries[at].parent, delta);
    ++m_generation;
    return at;
}
