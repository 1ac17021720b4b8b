// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/LmdbNames.h"

#include <cstdint>
#include <vector>

#include "core/holdings/StorePages.h"

namespace lmdb_names {
namespace {

// A page starts with its number (8 bytes), 2 bytes of padding, its flags (2), and the lower and
// upper bounds of its free space (2 each); a leaf's or a branch's node offsets follow.
constexpr size_t kPageHeader = 16;
constexpr uint16_t kBranch = 0x01;
constexpr uint16_t kLeaf = 0x02;
constexpr uint16_t kMeta = 0x08;
// A meta page's record after its header: magic, version, the map's address and size, then the
// free list's and the main database's descriptors (48 bytes each), the last page, the transaction.
constexpr uint32_t kMagic = 0xBEEFC0DE;
constexpr size_t kMagicAt = kPageHeader;
constexpr size_t kFreeDbAt = kPageHeader + 24;
constexpr size_t kDbSize = 48;
constexpr size_t kMainDbAt = kFreeDbAt + kDbSize;
constexpr size_t kRootInDb = 40;  // a descriptor's root page, after its pad, flags, depth and counts
constexpr size_t kTxnAt = kMainDbAt + kDbSize + 8;
constexpr size_t kMetaBytes = kTxnAt + 8;
// A node: its data size (or a branch's child page), its flags, its key's size, then the key.
constexpr size_t kNodeHeader = 8;
constexpr uint16_t kSubDatabase = 0x02;
// How deep the main database's tree is followed: LMDB's trees of millions of records are a few
// levels deep; a deeper one is broken (a page that points back up).
constexpr int kDeepest = 16;
// How many of the tree's pages are visited at most, those at hand included: a tree of thousands
// of sub-databases' names, each page read once.
constexpr int kMostPages = StorePages::kMostReads;

uint64_t little(std::string_view bytes, size_t at, size_t width) {
    uint64_t value = 0;
    for (size_t i = 0; i < width; ++i) value |= uint64_t(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
    return value;
}

struct Environment {
    uint64_t pageSize = 0;
    uint64_t root = 0;
};

bool isMetaPage(std::string_view page) {
    return page.size() >= kMetaBytes && (little(page, 10, 2) & kMeta) && little(page, kMagicAt, 4) == kMagic &&
           little(page, kMagicAt + 4, 4) == 1;
}

// The page size (kept in the free list's descriptor's padding) and the main database's root by the
// newer meta page (the second read where it lies); none where the file is no environment's or holds
// no main database yet.
bool environmentOf(StorePages& pages, Environment* environment) {
    const std::string_view first = pages.at(0, kMetaBytes);
    if (!isMetaPage(first)) return false;
    const uint64_t pageSize = little(first, kFreeDbAt, 4);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return false;
    std::string_view meta = first;
    if (const std::string_view second = pages.at(pageSize, kMetaBytes);
        isMetaPage(second) && little(second, kTxnAt, 8) > little(first, kTxnAt, 8))
        meta = second;
    environment->pageSize = pageSize;
    environment->root = little(meta, kMainDbAt + kRootInDb, 8);
    return environment->root >= 2 && environment->root < pages.fileBytes() / pageSize;
}

// Visits the tree from its root, a page at a time (no recursion: a broken tree's depth costs no
// stack), each page's sub-databases named as its leaf is met.
bool namesIn(StorePages& pages, const Environment& environment, const std::function<bool(std::string_view)>& name) {
    struct Visit {
        uint64_t number;
        int depth;
    };
    std::vector<Visit> toVisit{{environment.root, 0}};
    int pagesLeft = kMostPages;
    while (!toVisit.empty() && pagesLeft > 0) {
        const Visit visit = toVisit.back();
        toVisit.pop_back();
        if (visit.number < 2 || visit.number >= pages.fileBytes() / environment.pageSize) continue;
        const std::string_view page = pages.at(visit.number * environment.pageSize, environment.pageSize);
        if (page.empty() || little(page, 0, 8) != visit.number) continue;
        --pagesLeft;
        const uint64_t flags = little(page, 10, 2);
        const uint64_t lower = little(page, 12, 2);
        if (lower < kPageHeader || lower > page.size() || !(flags & (kBranch | kLeaf))) continue;
        const size_t nodes = (lower - kPageHeader) / 2;
        // A branch's children are visited in their order: the last pushed is visited first.
        for (size_t n = 0; n < nodes; ++n) {
            const size_t i = (flags & kBranch) ? nodes - 1 - n : n;
            const size_t at = little(page, kPageHeader + 2 * i, 2);
            if (at < lower || at + kNodeHeader > page.size()) continue;
            const size_t keySize = little(page, at + 6, 2);
            if (at + kNodeHeader + keySize > page.size()) continue;
            if (flags & kBranch) {
                // A branch's node names its child by the data size's and the flags' six bytes.
                if (visit.depth < kDeepest) toVisit.push_back({little(page, at, 6), visit.depth + 1});
                continue;
            }
            const bool subDatabase = (little(page, at + 4, 2) & kSubDatabase) && little(page, at, 4) == kDbSize;
            if (subDatabase && keySize > 0 && name(page.substr(at + kNodeHeader, keySize))) return true;
        }
    }
    return false;
}

}  // namespace

bool isLmdb(std::string_view bytes) { return isMetaPage(bytes); }

bool anyName(StorePages& pages, const std::function<bool(std::string_view)>& name) {
    Environment environment;
    return environmentOf(pages, &environment) && namesIn(pages, environment, name);
}

}  // namespace lmdb_names
