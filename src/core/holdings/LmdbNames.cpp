// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/LmdbNames.h"

#include <algorithm>
#include <cstdint>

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
// A node: its data size (or a branch's child page), its flags, its key's size, then the key.
constexpr size_t kNodeHeader = 8;
constexpr uint16_t kSubDatabase = 0x02;
// How deep a branch of the main database is followed, and how many of its pages at most: one level
// holds hundreds of names.
constexpr int kDeepest = 2;
constexpr int kMostPages = 64;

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
    return page.size() >= kTxnAt + 8 && (little(page, 10, 2) & kMeta) && little(page, kMagicAt, 4) == kMagic &&
           little(page, kMagicAt + 4, 4) == 1;
}

// The page size (kept in the free list's descriptor's padding) and the main database's root by the
// newer meta page; none where the bytes are no environment's or hold no main database yet.
bool environmentOf(std::string_view bytes, Environment* environment) {
    if (!isMetaPage(bytes)) return false;
    const uint64_t pageSize = little(bytes, kFreeDbAt, 4);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1))) return false;
    std::string_view meta = bytes;
    if (bytes.size() >= pageSize + kTxnAt + 8) {
        const std::string_view second = bytes.substr(pageSize);
        if (isMetaPage(second) && little(second, kTxnAt, 8) > little(bytes, kTxnAt, 8)) meta = second;
    }
    environment->pageSize = pageSize;
    environment->root = little(meta, kMainDbAt + kRootInDb, 8);
    return environment->root >= 2 && environment->root != UINT64_MAX;
}

// The page numbered `number` within `bytes`, or none.
std::string_view pageAt(std::string_view bytes, const Environment& environment, uint64_t number) {
    if (number < 2 || number >= bytes.size() / environment.pageSize) return {};
    return bytes.substr(number * environment.pageSize, environment.pageSize);
}

bool namesIn(std::string_view bytes, const Environment& environment, uint64_t number, int depth, int& pagesLeft,
             const std::function<bool(std::string_view)>& name) {
    const std::string_view page = pageAt(bytes, environment, number);
    if (page.empty() || little(page, 0, 8) != number || pagesLeft <= 0) return false;
    --pagesLeft;
    const uint64_t flags = little(page, 10, 2);
    const uint64_t lower = little(page, 12, 2);
    if (lower < kPageHeader || lower > page.size()) return false;
    const size_t nodes = (lower - kPageHeader) / 2;
    for (size_t i = 0; i < nodes; ++i) {
        const size_t at = little(page, kPageHeader + 2 * i, 2);
        if (at < lower || at + kNodeHeader > page.size()) continue;
        const size_t keySize = little(page, at + 6, 2);
        if (at + kNodeHeader + keySize > page.size()) continue;
        if (flags & kBranch) {
            // A branch's node names its child by the data size's and the flags' six bytes.
            if (depth < kDeepest && namesIn(bytes, environment, little(page, at, 6), depth + 1, pagesLeft, name)) return true;
            continue;
        }
        if (!(flags & kLeaf)) return false;
        const bool subDatabase = (little(page, at + 4, 2) & kSubDatabase) && little(page, at, 4) == kDbSize;
        if (subDatabase && keySize > 0 && name(page.substr(at + kNodeHeader, keySize))) return true;
    }
    return false;
}

}  // namespace

bool isLmdb(std::string_view bytes) { return isMetaPage(bytes); }

long long bytesToRead(std::string_view head, long long fileBytes, long long bound) {
    Environment environment;
    if (!environmentOf(head, &environment)) return 0;
    // Without the second meta page the newer root is not known: it may be anywhere within the bound.
    if (head.size() < 2 * environment.pageSize) return std::min(fileBytes, bound);
    const long long rootEnd = static_cast<long long>((environment.root + 1) * environment.pageSize);
    if (rootEnd > bound || rootEnd > fileBytes) return 0;
    const std::string_view root = pageAt(head, environment, environment.root);
    const bool branch = !root.empty() && (little(root, 10, 2) & kBranch);
    return branch ? std::min(fileBytes, bound) : rootEnd;
}

bool anyName(std::string_view bytes, const std::function<bool(std::string_view)>& name) {
    Environment environment;
    int pagesLeft = kMostPages;
    return environmentOf(bytes, &environment) && namesIn(bytes, environment, environment.root, 0, pagesLeft, name);
}

}  // namespace lmdb_names
