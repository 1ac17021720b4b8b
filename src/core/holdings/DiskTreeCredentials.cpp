// SPDX-License-Identifier: GPL-3.0-or-later
// The credential a folder of the tree holds: the tree's side of the judgement the deletion engine's
// walk makes just before it removes a folder, so the lens shows locked what that walk would refuse.
// Every file is reached again as the walk saw it, through its open folder by its exact name: a name
// that is not UTF-8 and a path longer than one system call takes are judged as any other.
#include "core/DiskTree.h"

#include <algorithm>
#include <atomic>
#include <memory>
#include <optional>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "core/holdings/SecretPlaces.h"
#include "platform/files/HeadsAhead.h"
#include "platform/files/ResolvingWalk.h"
#include "platform/files/TreeTrail.h"
#include "platform/files/WalkedPlace.h"

namespace {

// The kind of credential or of the user's data the regular file `name` of the open folder is,
// judged as the removal's walk judges it (`userData`: what its name and place said when walked),
// when it is still the file of `inode`; null otherwise. `folderPath` gives the folder's path, read
// only where the place decides (a program's settings or data folder).
template <typename FolderPath>
const char* kindOfWalkedFile(int folderFd, const QByteArray& name, quint64 inode,
                             const held_user_data::NameVerdict& userData, FolderPath folderPath,
                             const char** storeHalf = nullptr) {
    if (storeHalf) *storeHalf = nullptr;
    const std::optional<qint64> length = platform::walkedFileLengthAt(folderFd, name, inode);
    if (!length) return nullptr;
    return held_credential::kindOfWalkedFileAt(folderFd, name.constData(), *length, userData, [&] {
        const QByteArray path = folderPath();
        return secret_places::keepsSettings(std::string_view(path.constData(), size_t(path.size())));
    }, storeHalf);
}

// Why the walked folder at `path` (below the walk's `root`; `identity` as walked, where known)
// could not be reached through a trail: none when it is gone or is not the walked folder any more.
// A trail holds a folder open while it opens the next, where opening the folder by its path takes
// one descriptor: a walked folder that opens by its path while the trail could not reach it met
// the end of the descriptors, and is not read for that.
std::optional<platform::files::HeadFailure> reachFailure(const QByteArray& root, const QByteArray& path,
                                                         const std::optional<platform::EntryIdentity>& identity) {
    const std::optional<platform::files::HeadFailure> why = platform::files::folderOpenFailure(path);
    if (why == platform::files::HeadFailure::notAFile) return std::nullopt;
    if (why) return why;
    if (identity && path != root) {
        platform::ReachFailure reached = platform::ReachFailure::none;
        platform::walkedEntryNow(path, platform::WalkedPlace{root, *identity}, &reached);
        if (reached != platform::ReachFailure::none && reached != platform::ReachFailure::other) return std::nullopt;
    }
    return platform::files::HeadFailure::noDescriptor;
}

// Reaches a walked folder through `reachOnce` (which starts a fresh trail and says why it failed),
// waiting out a shortage of descriptors for a while; `outlasted` says a wait already ran out, so
// none is waited for again. The folder open, or -1 with `why` set when it is there but could not be
// read (none: gone or not the walked one).
template <typename ReachOnce>
int reachWaitingOutShortage(ReachOnce reachOnce, std::optional<platform::files::HeadFailure>& why, bool& outlasted) {
    int fd = reachOnce(why);
    if (fd < 0 && why == platform::files::HeadFailure::noDescriptor && !outlasted)
        outlasted = !held_credential::waitOutDescriptorShortage([&] {
            fd = reachOnce(why);
            return fd < 0 && why == platform::files::HeadFailure::noDescriptor;
        });
    return fd;
}

// The tree's folders as a trail over them names them.
struct TreeFolders {
    const DiskTree& tree;
    DiskTree::Index parent(DiskTree::Index i) const { return tree.parent(i); }
    QByteArray nameOf(DiskTree::Index i) const { return tree.nameBytes(i); }
    int depthOf(DiskTree::Index i) const { return tree.depth(i); }
    std::optional<std::pair<quint64, quint64>> identityOf(DiskTree::Index i) const {
        if (tree.inode(i) == 0) return std::nullopt;
        return std::pair{tree.device(i), tree.inode(i)};
    }
};
using TreeFolderTrail = platform::files::TreeTrail<DiskTree::Index, TreeFolders>;

// A trail over the tree from its root, the root opened as the walk named it (any length).
std::unique_ptr<TreeFolderTrail> trailOver(const DiskTree& tree, const TreeFolders& folders) {
    platform::ResolvingWalk root;
    root.startAt(tree.rootPath(), false);
    return std::make_unique<TreeFolderTrail>(root.placeFd(), tree.rootPath(), DiskTree::kRoot, folders);
}

// Below this many folders the heads are read on the calling thread.
constexpr size_t kFoldersPerThread = 64;

}  // namespace

DiskTree::HeadReading DiskTree::headsToRead(Index folder) const {
    HeadReading reading{m_rootPath, m_generation, {}};
    // What is known of each folder met on the way up from a file: its place in the reading, and
    // whether it lies at or below `folder` and is still there. Each folder is looked at once.
    struct Known {
        size_t slot;
        bool below;
        bool gone;
    };
    std::unordered_map<Index, Known> known;
    std::vector<Index> chain;
    const auto know = [&](Index holder) -> const Known& {
        chain.clear();
        Index at = holder;
        for (; at != kNone && !known.contains(at); at = m_entries[at].parent) chain.push_back(at);
        for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
            const Index parent = m_entries[*it].parent;
            const Known* above = parent == kNone ? nullptr : &known.at(parent);
            const size_t slot = reading.folders.size();
            reading.folders.push_back({*it, above ? above->slot : slot,
                                       above ? reading.folders[above->slot].depth + 1 : 0,
                                       above ? nameBytes(*it) : m_rootPath, device(*it), inode(*it), {}});
            known.emplace(*it, Known{slot, *it == folder || (above && above->below),
                                     bool(m_entries[*it].flags & kGone) || (above && above->gone)});
        }
        return known.at(holder);
    };
    for (const Index file : m_unjudged) {
        if (m_entries[file].flags & kGone) continue;
        const Known& holder = know(m_entries[file].parent);
        // Not below the folder asked about, or it went with a folder above it.
        if (!holder.below || holder.gone) continue;
        reading.folders[holder.slot].files.push_back({file, inode(file), nameBytes(file), userDataReadOf(file)});
    }
    return reading;
}

namespace {

// The reading's folders as a trail over them names them.
struct ReadFolders {
    const DiskTree::HeadReading& reading;
    size_t parent(size_t slot) const { return reading.folders[slot].parent; }
    QByteArray nameOf(size_t slot) const { return reading.folders[slot].name; }
    int depthOf(size_t slot) const { return reading.folders[slot].depth; }
    std::optional<std::pair<quint64, quint64>> identityOf(size_t slot) const {
        const DiskTree::HeadFolder& folder = reading.folders[slot];
        if (folder.inode == 0) return std::nullopt;
        return std::pair{folder.device, folder.inode};
    }
};

// The path of the reading's folder `slot`, its names joined once.
QByteArray pathOf(const DiskTree::HeadReading& reading, size_t slot) {
    std::vector<size_t> chain;
    for (size_t at = slot; reading.folders[at].parent != at; at = reading.folders[at].parent) chain.push_back(at);
    QByteArray path = reading.root;
    for (auto at = chain.rbegin(); at != chain.rend(); ++at) path.append('/').append(reading.folders[*at].name);
    return path;
}

// The folders holding files to read, in the order a walk from the root down meets them: one
// after the other, a trail moves only between neighbours.
std::vector<size_t> inWalkOrder(const DiskTree::HeadReading& reading) {
    std::vector<std::vector<size_t>> below(reading.folders.size());
    for (size_t slot = 1; slot < reading.folders.size(); ++slot) below[reading.folders[slot].parent].push_back(slot);
    std::vector<size_t> order;
    std::vector<size_t> stack;
    if (!reading.folders.empty()) stack.push_back(0);
    while (!stack.empty()) {
        const size_t slot = stack.back();
        stack.pop_back();
        if (!reading.folders[slot].files.empty()) order.push_back(slot);
        stack.insert(stack.end(), below[slot].rbegin(), below[slot].rend());
    }
    return order;
}

}  // namespace

DiskTree::HeadsRead DiskTree::readHeads(const HeadReading& reading) {
    const std::vector<size_t> order = inWalkOrder(reading);
    const ReadFolders folders{reading};
    // Each thread takes runs of neighbouring folders and reaches each from the one before.
    constexpr size_t kRun = 64;
    using Trail = platform::files::TreeTrail<size_t, ReadFolders>;
    const auto readFolders = [&](std::atomic<size_t>& next, HeadsRead& out) {
        std::optional<Trail> trail;
        const auto startTrail = [&] {
            platform::ResolvingWalk root;
            root.startAt(reading.root, false);
            trail.emplace(root.placeFd(), reading.root, 0, folders);
        };
        startTrail();
        bool shortageOutlasted = false;  // a wait for a descriptor ran out: none is waited for again
        // The folder open as walked, or -1 with why it could not be read (none: it is gone or is
        // not the walked one any more). A trail that failed is let go and started again, after a
        // bounded wait for a descriptor while none is left.
        const auto reach = [&](size_t slot, std::optional<platform::files::HeadFailure>& why) {
            int fd = trail->folderFd(slot);
            if (fd >= 0) return fd;
            const QByteArray path = pathOf(reading, slot);
            const HeadFolder& folder = reading.folders[slot];
            const std::optional<platform::EntryIdentity> identity =
                folder.inode == 0 ? std::nullopt : std::optional(platform::EntryIdentity{folder.device, folder.inode});
            return reachWaitingOutShortage(
                [&](std::optional<platform::files::HeadFailure>& failed) {
                    // The old trail's descriptors are given back before the new one takes its own.
                    trail.reset();
                    startTrail();
                    const int opened = trail->folderFd(slot);
                    failed = opened >= 0 ? std::nullopt : reachFailure(reading.root, path, identity);
                    return opened;
                },
                why, shortageOutlasted);
        };
        for (size_t from = next.fetch_add(kRun); from < order.size(); from = next.fetch_add(kRun)) {
            for (size_t at = from; at < std::min(order.size(), from + kRun); ++at) {
                const HeadFolder& folder = reading.folders[order[at]];
                std::optional<platform::files::HeadFailure> why;
                const int fd = reach(order[at], why);
                for (const HeadFile& file : folder.files) {
                    // A folder that could not be opened holds files not read: they go to the
                    // verdict, which names the folder with why. One that is not the walked folder
                    // any more holds nothing this tree shows; the removal's own walk judges what is
                    // there then.
                    const auto folderPath = [&] {
                        QByteArray path = reading.folders[order[at]].name;
                        for (size_t up = order[at]; up != 0; up = reading.folders[up].parent)
                            path = reading.folders[reading.folders[up].parent].name + '/' + path;
                        return path;
                    };
                    const char* half = nullptr;
                    if (fd >= 0 ? kindOfWalkedFile(fd, file.name, file.inode, file.userData, folderPath, &half) != nullptr
                                : why.has_value() && !held_credential::unreadKeepsNothing(file.name.constData()))
                        out.credentials.push_back(file.index);
                    if (half) out.storeHalves.emplace_back(file.index, half);
                    out.read.push_back(file.index);
                }
            }
        }
    };
    std::atomic<size_t> next{0};
    const size_t threads =
        std::clamp<size_t>(order.size() / kFoldersPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<HeadsRead> parts(threads);
    std::vector<std::thread> readers;
    try {
        for (size_t t = 1; t < threads; ++t) readers.emplace_back(readFolders, std::ref(next), std::ref(parts[t]));
    } catch (const std::system_error&) {
        // No more threads to be had: the rest is read here.
    }
    readFolders(next, parts[0]);
    for (auto& reader : readers) reader.join();
    HeadsRead all{reading.generation, {}, {}, {}};
    for (const HeadsRead& part : parts) {
        all.storeHalves.insert(all.storeHalves.end(), part.storeHalves.begin(), part.storeHalves.end());
        all.read.insert(all.read.end(), part.read.begin(), part.read.end());
        all.credentials.insert(all.credentials.end(), part.credentials.begin(), part.credentials.end());
    }
    return all;
}

bool DiskTree::applyHeads(const HeadsRead& read) const {
    if (read.generation != m_generation) return false;
    const std::unordered_set<Index> done(read.read.begin(), read.read.end());
    std::erase_if(m_unjudged, [&](Index file) { return done.contains(file); });
    for (const auto& [file, half] : read.storeHalves) m_storeHalves[file] = half;
    for (const Index file : read.credentials)
        if (std::find(m_headCredentials.begin(), m_headCredentials.end(), file) == m_headCredentials.end())
            m_headCredentials.push_back(file);
    return true;
}

std::optional<HeldCredential> DiskTree::heldCredential(Index folder) const {
    if (folder >= m_entries.size() || !isDirectory(folder) || isGone(folder)) return std::nullopt;
    // Before any verdict, every file below whose name could not decide is read.
    if (!m_unjudged.empty()) applyHeads(readHeads(headsToRead(folder)));
    if (m_judgedGeneration != m_generation) {
        // A new walk taken in may have put other files and marks where the old ones were.
        m_toolTreeTops.clear();
        m_judgedKinds.clear();
        m_mountPoints.clear();
        m_mountPointsListed = false;
        m_judgedGeneration = m_generation;
    }
    if (const std::optional<HeldCredential> credential = credentialBelow(folder)) return credential;
    if (const std::optional<HeldCredential> mount = mountBelow(folder)) return mount;
    return unreadBelow(folder);
}

std::optional<platform::files::HeadFailure> DiskTree::unreadBecause(Index folder) const {
    const quint8 recorded = m_entries[folder].unread;
    if (recorded == 0) return std::nullopt;
    const auto why = platform::files::HeadFailure(recorded - 1);
    // Gone when the walk came to it: whatever is there now was not read, and is asked now.
    if (why == platform::files::HeadFailure::notAFile) return std::nullopt;
    return why;
}

std::optional<HeldCredential> DiskTree::unreadBelow(Index folder) const {
    // What the walk could not read at or below the folder keeps it whole, as the removal's walk
    // keeps it: the first folder by its path whose own entries could not all be read (the mark
    // rises from where a reading failed), said with why the walk could not read it (a shortage of
    // descriptors is over by now, and a folder that opens now was still not read); asked now only
    // where the walk recorded no cause.
    if (!isPartial(folder)) return std::nullopt;
    std::optional<QByteArray> first;
    Index firstAt = kNone;
    std::vector<std::pair<Index, QByteArray>> stack{{folder, QByteArray()}};
    while (!stack.empty()) {
        auto [at, relative] = std::move(stack.back());
        stack.pop_back();
        bool partialBelow = false;
        for (const Index child : children(at)) {
            if (!isDirectory(child) || !isPartial(child) || isMountPoint(child) || isVirtualSystem(child)) continue;
            partialBelow = true;
            stack.push_back({child, relative.isEmpty() ? nameBytes(child) : relative + '/' + nameBytes(child)});
        }
        if ((m_entries[at].unread != 0 || !partialBelow) && (!first || relative < *first)) {
            first = std::move(relative);
            firstAt = at;
        }
    }
    if (!first) return std::nullopt;
    std::optional<platform::files::HeadFailure> why = unreadBecause(firstAt);
    if (!why) why = platform::files::folderOpenFailure(first->isEmpty() ? path(folder) : path(folder) + '/' + *first);
    if (why == platform::files::HeadFailure::notAFile) return std::nullopt;
    return HeldCredential::unreadFolder(why.value_or(platform::files::HeadFailure::readError), *first);
}

std::optional<HeldCredential> DiskTree::mountBelow(Index folder) const {
    // Another volume or a bind mount below the folder keeps it whole, as the removal's walk
    // refuses it: the first by its path below the folder.
    if (!m_mountPointsListed) {
        for (Index i = 0; i < Index(m_entries.size()); ++i)
            if (m_entries[i].flags & kMount) m_mountPoints.push_back(i);
        m_mountPointsListed = true;
    }
    std::optional<QByteArray> first;
    for (const Index mount : m_mountPoints) {
        if (mount == folder || (m_entries[mount].flags & kGone)) continue;
        QByteArray relative = nameBytes(mount);
        bool below = false;
        for (Index at = m_entries[mount].parent; at != kNone; at = m_entries[at].parent) {
            if (at == folder) {
                below = true;
                break;
            }
            if (m_entries[at].flags & kGone) break;
            relative = nameBytes(at) + '/' + relative;
        }
        if (below && (!first || relative < *first)) first = std::move(relative);
    }
    if (!first) return std::nullopt;
    return HeldCredential::mountedFolder(*first);
}

std::optional<HeldCredential> DiskTree::credentialBelow(Index folder) const {
    if (m_credentialNames.empty() && m_headCredentials.empty() && m_userDataNames.empty() && m_storeHalves.empty())
        return std::nullopt;
    // The folders on the way are reached through one trail of open folders, moved from one file's
    // folder to the next: the deepest files first, each way read from the top down.
    const TreeFolders folders{*this};
    std::unique_ptr<TreeFolderTrail> trail;
    const auto walked = [&]() -> TreeFolderTrail& {
        if (!trail) trail = trailOver(*this, folders);
        return *trail;
    };
    const auto isToolTreeTop = [&](Index at) {
        auto found = m_toolTreeTops.find(at);
        if (found == m_toolTreeTops.end()) found = m_toolTreeTops.emplace(at, walked().isTop(at)).first;
        return found->second;
    };
    struct Below {
        Index file;
        size_t depth;  // how many folders lie between it and `folder`
    };
    std::vector<Below> files;
    // How many folders lie between an entry still there and `folder`; none when it is not below it.
    const auto depthBelow = [&](Index file) -> std::optional<size_t> {
        if (m_entries[file].flags & kGone) return std::nullopt;
        size_t depth = 0;
        for (Index at = m_entries[file].parent; at != kNone; at = m_entries[at].parent, ++depth) {
            if (at == folder) return depth;
            if (m_entries[at].flags & kGone) return std::nullopt;  // it went with a folder above it
        }
        return std::nullopt;
    };
    // A file, or a folder whose shape says what of the user's data it holds.
    const auto collect = [&](Index file) {
        if (!(m_entries[file].flags & (kRegular | kFolder))) return;
        if (const std::optional<size_t> depth = depthBelow(file)) files.push_back({file, *depth});
    };
    for (const Index file : m_credentialNames)
        if (m_entries[file].flags & kCredentialName) collect(file);
    for (const Index file : m_headCredentials) collect(file);
    for (const auto& [file, kind] : m_userDataNames) collect(file);
    // The halves of an encrypted message store below the folder: a database with the key to it in
    // its own folder or one above it (below the folder) is the user's messages, named by the
    // database; once a pair is made, neither half counts for what it is alone.
    std::optional<HeldCredential> paired;
    std::vector<Index> databases, keys;
    for (const auto& [file, half] : m_storeHalves)
        if (depthBelow(file)) (std::string_view(half) == held_user_data::kEncryptedDatabase ? databases : keys).push_back(file);
    for (const Index database : databases) {
        for (const Index key : keys) {
            Index at = parent(database);
            while (at != parent(key) && at != folder) at = parent(at);
            if (at != parent(key)) continue;
            QByteArray relative = nameBytes(database);
            for (Index up = parent(database); up != folder; up = parent(up)) relative = nameBytes(up) + '/' + relative;
            HeldCredential held{QString::fromLatin1(held_user_data::kMessages), relative};
            if (!paired || held_credential::namedBefore(held, *paired)) paired = std::move(held);
        }
    }
    if (paired) std::erase_if(files, [&](const Below& below) { return m_storeHalves.contains(below.file); });
    std::stable_sort(files.begin(), files.end(), [](const Below& a, const Below& b) { return a.depth > b.depth; });
    std::optional<HeldCredential> first;
    bool shortageOutlasted = false;  // a wait for a descriptor ran out: none is waited for again
    std::vector<Index> between;  // the folders from the file's own up to, not including, `folder`
    for (const Below& below : files) {
        between.clear();
        for (Index at = parent(below.file); at != folder; at = parent(at)) between.push_back(at);
        // A tree a tool made and keeps for itself below the folder holds that tool's content.
        if (std::any_of(between.rbegin(), between.rend(), isToolTreeTop)) continue;
        // What the file is now: the walk or a head read found it a credential, and the folder's
        // verdict names the kind the removal's walk would name.
        auto known = m_judgedKinds.find(below.file);
        // The user's data its name and place say needs nothing read; the file's bytes may say more
        // (a database's schema), read once where it was read for them.
        if (const auto named = m_userDataNames.find(below.file); named != m_userDataNames.end() &&
                                                                  known == m_judgedKinds.end() &&
                                                                  !std::count(m_headCredentials.begin(), m_headCredentials.end(), below.file))
            known = m_judgedKinds.emplace(below.file, named->second).first;
        if (known == m_judgedKinds.end()) {
            const Index holder = parent(below.file);
            int fd = walked().folderFd(holder);
            std::optional<platform::files::HeadFailure> why;
            if (fd < 0) {
                // Not reached: the folder is gone or not the walked one (nothing), or it could not
                // be read (it is named with why). The trail is let go and started again, waiting a
                // while for a descriptor when none is left.
                const QByteArray at = path(holder);
                const std::optional<platform::EntryIdentity> identity =
                    inode(holder) == 0 ? std::nullopt : std::optional(platform::EntryIdentity{device(holder), inode(holder)});
                fd = reachWaitingOutShortage(
                    [&](std::optional<platform::files::HeadFailure>& failed) {
                        trail.reset();
                        const int opened = walked().folderFd(holder);
                        failed = opened >= 0 ? std::nullopt : reachFailure(m_rootPath, at, identity);
                        return opened;
                    },
                    why, shortageOutlasted);
            }
            const char* kind = fd >= 0 ? kindOfWalkedFile(fd, nameBytes(below.file), inode(below.file),
                                                        userDataReadOf(below.file),
                                                        [&] { return path(parent(below.file)); })
                               : why  ? held_credential::kindOfUnreadFolder(*why)
                                      : nullptr;
            known = m_judgedKinds.emplace(below.file, kind).first;
        }
        const char* kind = known->second;
        if (!kind) continue;
        QByteArray relative;
        for (auto at = between.rbegin(); at != between.rend(); ++at) relative.append(nameBytes(*at)).append('/');
        // A folder that could not be opened is named itself, not the file in it that was not read.
        if (held_credential::isUnreadFolderKind(kind))
            relative.chop(1);
        else
            relative.append(nameBytes(below.file));
        HeldCredential held{QString::fromLatin1(kind), relative};
        if (first && !held_credential::namedBefore(held, *first)) continue;
        first = std::move(held);
    }
    if (paired && (!first || held_credential::namedBefore(*paired, *first))) first = std::move(paired);
    return first;
}
