// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// One trail of open folders moved over the folders of a walked tree as they are asked about (up to
// the folder both share, then down by name, each checked against what the walk saw): a later
// reading of the walk's folders (a file's head, the marks of a tool's tree) reaches each folder
// from the one before, so N nested folders cost O(N) opens at any depth, never a path per folder.
// `Tree` names the walk's folders as nodes: `Node parent(Node)`, `QByteArray nameOf(Node)`,
// `int depthOf(Node)` (the root is 0) and `std::optional<std::pair<quint64, quint64>>
// identityOf(Node)` (the device and inode the walk saw, where it read them). One thread.

#include <QByteArray>
#include <optional>
#include <utility>
#include <unordered_map>
#include <vector>

#include "platform/files/FolderTrail.h"
#include "platform/files/ToolTreeMarks.h"

namespace platform::files {

template <typename Node, typename Tree>
class TreeTrail {
public:
    // `root`: the walk's root as it was walked, opened through `rootFd`; when it is not the folder
    // the walk saw there, nothing is reached.
    TreeTrail(int rootFd, const QByteArray& root, Node rootNode, const Tree& tree)
        : m_trail(rootFd, root, FolderTrail::Access::place), m_tree(tree), m_on{rootNode} {
        const std::optional<std::pair<quint64, quint64>> walked = tree.identityOf(rootNode);
        if (!m_trail.isOpen() || (walked && !FolderTrail::sameIdentity(m_trail.device(), m_trail.inode(), *walked)))
            m_on.clear();
    }

    // The folder, open (O_PATH) where the walk saw it; -1 when it cannot be reached as walked. Valid
    // until the next question.
    int folderFd(Node folder) { return reach(folder, m_tree.depthOf(folder)) ? m_trail.fd() : -1; }

    // Whether the folder is the top of a tool's tree (by its name or the mark inside it). A folder
    // that cannot be reached as walked carries no mark; the root is asked too.
    bool isTop(Node folder) { return isTopAt(folder, m_tree.depthOf(folder)); }

    // Whether the folder lies below the top of a tool's tree strictly below the root (or is one).
    bool liesInToolTree(Node folder) {
        const int folderDepth = m_tree.depthOf(folder);
        int depth = folderDepth;
        std::vector<Node> chain;  // from the folder up to one whose answer is known, the root left out
        bool inside = false;
        for (Node at = folder; depth > 0; at = m_tree.parent(at), --depth) {
            if (const auto known = m_inside.find(at); known != m_inside.end()) {
                inside = known->second;
                break;
            }
            chain.push_back(at);
        }
        // Down again, each folder's marks read in it, the trail one step further each time.
        depth = folderDepth - int(chain.size());
        for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
            inside = inside || isTopAt(*step, ++depth);
            m_inside[*step] = inside;
        }
        return inside;
    }

private:
    bool isTopAt(Node folder, int depth) {
        if (const auto known = m_top.find(folder); known != m_top.end()) return known->second;
        const bool top = reach(folder, depth) && toolTreeMarkOf(m_trail.fd(), m_tree.nameOf(folder));
        m_top[folder] = top;
        return top;
    }

    bool onTrail(Node at, int depth) const { return depth < int(m_on.size()) && m_on[size_t(depth)] == at; }

    // Moves the trail into `folder`, `depth` below the root: up to the folder of its way the trail
    // stands in, then down by name. False when a folder on the way cannot be entered as walked.
    bool reach(Node folder, int depth) {
        std::vector<Node> chain;
        Node at = folder;
        for (; depth > 0 && !onTrail(at, depth); at = m_tree.parent(at), --depth) chain.push_back(at);
        if (m_on.empty() || !onTrail(at, depth)) return false;
        while (int(m_on.size()) > depth + 1) {
            m_trail.leave();
            m_on.pop_back();
        }
        for (auto step = chain.rbegin(); step != chain.rend(); ++step) {
            if (!m_trail.isOpen() || !m_trail.enter(m_tree.nameOf(*step), m_tree.identityOf(*step))) return false;
            m_on.push_back(*step);
        }
        return m_trail.isOpen();
    }

    FolderTrail m_trail;
    const Tree& m_tree;
    std::vector<Node> m_on;  // the folder the trail stands in at each depth
    std::unordered_map<Node, bool> m_top;
    std::unordered_map<Node, bool> m_inside;
};

}  // namespace platform::files
