// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The links below a folder at any depth, kept between searches: each folder read is remembered by
// its identity and times, and a later search reads again only a folder that changed.
// A search never follows a link, never enters another volume, and opens each folder relative to
// its parent. The safety guard's snapshot asks it for the links inside the protected places at
// every scan and clean: the first search reads the places whole, later ones cost a statx per folder.

#include <QByteArray>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace platform::files {

// Which bound ended a search early, when one did.
enum class LinksCutBy {
    none,
    entries,  // the entry limit the caller gave
    depth,    // a folder deeper than KeptLinkSearch::kMaxDepth
    ending,   // the program ending
};

struct KeptLinks {
    // Every link below the root whose text may lead out of the root (an absolute one, or a relative
    // one climbing above it), as a path from the root's; a link that stays inside the root by its
    // text alone is left out, since what it reaches lies in the root or below another link listed.
    std::vector<QByteArray> leadingOut;
    std::vector<QByteArray> staying;  // the other links below the root
    qint64 entries = 0;      // entries below the root, read afresh or remembered
    qint64 foldersRead = 0;  // folders read afresh by this search (the rest were remembered)
    bool readable = false;   // the root is a folder that could be opened
    // The search ended early (the entry limit, a depth no real home reaches, or the program ending):
    // links below were left unseen.
    bool cut = false;
    LinksCutBy cutBy = LinksCutBy::none;  // which bound cut it, when `cut`
};

class KeptLinkSearch {
public:
    KeptLinkSearch();
    ~KeptLinkSearch();
    KeptLinkSearch(const KeptLinkSearch&) = delete;
    KeptLinkSearch& operator=(const KeptLinkSearch&) = delete;

    // The links below the folder `root` (exact bytes, no link on its last component), reading at
    // most `maxEntries` entries, remembered or not. Callable from any thread; searches run one at a time.
    KeptLinks linksBelow(const QByteArray& root, qint64 maxEntries);

    // Folders deeper than this below a root are not read: the search says it was cut.
    // cut shown by: SafetyGuard::whyLinksUnread (the place is named and every path is kept)
    static constexpr int kMaxDepth = 256;

    // What a search remembers of one folder (its own source's business).
    struct Folder;

private:
    std::mutex m_mutex;
    std::map<QByteArray, std::unique_ptr<Folder>> m_roots;
};

}  // namespace platform::files
