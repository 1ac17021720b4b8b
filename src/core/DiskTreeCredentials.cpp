// SPDX-License-Identifier: GPL-3.0-or-later
// The credential a folder of the tree holds: the tree's side of the judgement the deletion engine's
// walk makes just before it removes a folder, so the lens shows locked what that walk would refuse.
// Every file is reached again as the walk saw it, through its open folder by its exact name: a name
// that is not UTF-8 and a path longer than one system call takes are judged as any other.
#include "core/DiskTree.h"

#include <algorithm>
#include <atomic>
#include <system_error>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "platform/files/ToolTreeMarks.h"
#include "platform/files/WalkedPlace.h"

namespace {

// The kind of credential the regular file `name` of the open folder is, judged as the removal's
// walk judges it, when it is still the file of `inode`; null otherwise.
const char* kindOfWalkedFile(int folderFd, const QByteArray& name, quint64 inode) {
    const std::optional<qint64> length = platform::walkedFileLengthAt(folderFd, name, inode);
    return length ? held_credential::kindOfFileAt(folderFd, name.constData(), *length) : nullptr;
}

// Below this many folders the heads are read on the calling thread.
constexpr size_t kFoldersPerThread = 64;

}  // namespace

const char* DiskTree::kindNow(Index file) const {
    const Index folder = parent(file);
    const platform::OwnedFd opened =
        platform::openWalkedFolder(m_rootPath, path(folder), platform::EntryIdentity{device(folder), inode(folder)});
    return opened.isOpen() ? kindOfWalkedFile(opened.get(), nameBytes(file), inode(file)) : nullptr;
}

DiskTree::HeadReading DiskTree::headsToRead(Index folder) const {
    HeadReading reading{m_rootPath, m_generation, {}};
    std::unordered_map<Index, size_t> slotOf;  // a folder's place in `reading.folders`
    for (const Index file : m_unjudged) {
        if (m_entries[file].flags & kGone) continue;
        bool below = folder == kRoot, gone = false;
        for (Index at = m_entries[file].parent; at != kNone && !gone; at = m_entries[at].parent) {
            if (at == folder) below = true;
            gone = m_entries[at].flags & kGone;  // it went with a folder above it
        }
        if (!below || gone) continue;
        const Index holder = m_entries[file].parent;
        auto slot = slotOf.find(holder);
        if (slot == slotOf.end()) {
            slot = slotOf.emplace(holder, reading.folders.size()).first;
            reading.folders.push_back({holder, path(holder), device(holder), inode(holder), {}});
        }
        reading.folders[slot->second].files.push_back({file, inode(file), nameBytes(file)});
    }
    return reading;
}

DiskTree::HeadsRead DiskTree::readHeads(const HeadReading& reading) {
    const auto readFolders = [&reading](std::atomic<size_t>& next, HeadsRead& out) {
        for (size_t f = next++; f < reading.folders.size(); f = next++) {
            const HeadFolder& folder = reading.folders[f];
            const platform::OwnedFd opened =
                platform::openWalkedFolder(reading.root, folder.path, platform::EntryIdentity{folder.device, folder.inode});
            for (const HeadFile& file : folder.files) {
                // A folder that is not the walked one any more holds nothing this tree shows; the
                // removal's own walk judges what is there then.
                if (opened.isOpen() && kindOfWalkedFile(opened.get(), file.name, file.inode))
                    out.credentials.push_back(file.index);
                out.read.push_back(file.index);
            }
        }
    };
    std::atomic<size_t> next{0};
    const size_t threads =
        std::clamp<size_t>(reading.folders.size() / kFoldersPerThread, 1, std::max(1u, std::thread::hardware_concurrency()));
    std::vector<HeadsRead> parts(threads);
    std::vector<std::thread> readers;
    try {
        for (size_t t = 1; t < threads; ++t) readers.emplace_back(readFolders, std::ref(next), std::ref(parts[t]));
    } catch (const std::system_error&) {
        // No more threads to be had: the rest is read here.
    }
    readFolders(next, parts[0]);
    for (auto& reader : readers) reader.join();
    HeadsRead all{reading.generation, {}, {}};
    for (const HeadsRead& part : parts) {
        all.read.insert(all.read.end(), part.read.begin(), part.read.end());
        all.credentials.insert(all.credentials.end(), part.credentials.begin(), part.credentials.end());
    }
    return all;
}

bool DiskTree::applyHeads(const HeadsRead& read) const {
    if (read.generation != m_generation) return false;
    const std::unordered_set<Index> done(read.read.begin(), read.read.end());
    std::erase_if(m_unjudged, [&](Index file) { return done.contains(file); });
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
    return mountBelow(folder);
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
    if (m_credentialNames.empty() && m_headCredentials.empty()) return std::nullopt;
    const auto isToolTreeTop = [&](Index at) {
        auto found = m_toolTreeTops.find(at);
        if (found == m_toolTreeTops.end())
            found = m_toolTreeTops.emplace(at, platform::files::toolTreeMarkAt(path(at)) != nullptr).first;
        return found->second;
    };
    std::optional<HeldCredential> first;
    std::vector<Index> between;  // the folders from the file's own up to, not including, `folder`
    const auto consider = [&](Index file) {
        const Entry& e = m_entries[file];
        if (!(e.flags & kRegular) || (e.flags & kGone)) return;
        between.clear();
        bool below = false;
        for (Index at = e.parent; at != kNone; at = m_entries[at].parent) {
            if (at == folder) {
                below = true;
                break;
            }
            if (m_entries[at].flags & kGone) break;  // it went with a folder above it
            between.push_back(at);
        }
        if (!below) return;
        // What the file is now: the walk or a head read found it a credential, and the folder's
        // verdict names the kind the removal's walk would name.
        auto known = m_judgedKinds.find(file);
        if (known == m_judgedKinds.end()) known = m_judgedKinds.emplace(file, kindNow(file)).first;
        const char* kind = known->second;
        if (!kind) return;
        // A tree a tool made and keeps for itself below the folder holds that tool's content.
        if (std::any_of(between.begin(), between.end(), isToolTreeTop)) return;
        QByteArray relative = nameBytes(file);
        for (const Index at : between) relative = nameBytes(at) + '/' + relative;
        HeldCredential held{QString::fromLatin1(kind), relative};
        if (first && !held_credential::namedBefore(held, *first)) return;
        first = std::move(held);
    };
    for (const Index file : m_credentialNames)
        if (m_entries[file].flags & kCredentialName) consider(file);
    for (const Index file : m_headCredentials) consider(file);
    return first;
}
