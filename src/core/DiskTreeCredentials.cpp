// SPDX-License-Identifier: GPL-3.0-or-later
// The credential a folder of the tree holds: the tree's side of the judgement the deletion engine's
// walk makes just before it removes a folder, so the lens shows locked what that walk would refuse.
#include "core/DiskTree.h"

#include <algorithm>

#include "platform/files/ToolTreeMarks.h"

std::optional<HeldCredential> DiskTree::heldCredential(Index folder) const {
    if (folder >= m_entries.size() || !isDirectory(folder) || isGone(folder)) return std::nullopt;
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
    if (m_credentialNames.empty()) return std::nullopt;
    const auto isToolTreeTop = [&](Index at) {
        auto found = m_toolTreeTops.find(at);
        if (found == m_toolTreeTops.end())
            found = m_toolTreeTops.emplace(at, platform::files::toolTreeMarkAt(path(at)) != nullptr).first;
        return found->second;
    };
    std::optional<HeldCredential> first;
    std::vector<Index> between;  // the folders from the file's own up to, not including, `folder`
    for (const Index file : m_credentialNames) {
        const Entry& e = m_entries[file];
        if (!(e.flags & kCredentialName) || !(e.flags & kRegular) || (e.flags & kGone)) continue;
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
        if (!below) continue;
        // What the file is now: the walk found it a credential, and the folder's verdict names
        // the kind the removal's walk would name.
        auto known = m_judgedKinds.find(file);
        if (known == m_judgedKinds.end())
            known = m_judgedKinds.emplace(file, held_credential::kindOfFileAtPath(path(file))).first;
        const char* kind = known->second;
        if (!kind) continue;
        // A tree a tool made and keeps for itself below the folder holds that tool's content.
        if (std::any_of(between.begin(), between.end(), isToolTreeTop)) continue;
        QByteArray relative = nameBytes(file);
        for (const Index at : between) relative = nameBytes(at) + '/' + relative;
        HeldCredential held{QString::fromLatin1(kind), relative};
        if (first && !held_credential::namedBefore(held, *first)) continue;
        first = std::move(held);
    }
    return first;
}
