// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A store's file read where its pages lie: the first bytes a reader already holds, and the pages
// past them read from the file as a tree's pointers lead there, each at most once and all within a
// bound on how many are read, so a database's or an environment's tree is followed wherever its
// pages lie without the bytes before them being read.

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

class StorePages {
public:
    // At most `bytes` bytes of the file from `offset` on; none when they cannot be read.
    using ReadAt = std::function<std::optional<std::string>(uint64_t offset, size_t bytes)>;
    // The most reads past the head a judgement makes of one file: a tree's upper levels and its
    // first leaves, a megabyte or so of pages whatever the file's size.
    static constexpr int kMostReads = 256;

    // `head`, the file's first bytes (all of them when it is no longer), of a file `fileBytes`
    // long; `readAt` reads past them (none: only the head is at hand).
    StorePages(std::string_view head, uint64_t fileBytes, ReadAt readAt = {}, int mostReads = kMostReads);
    // Only the bytes at hand, a whole file of their length.
    explicit StorePages(std::string_view bytes) : StorePages(bytes, bytes.size()) {}
    StorePages(const StorePages&) = delete;
    StorePages& operator=(const StorePages&) = delete;

    // The `length` bytes at `offset`: from the head where it holds them, else read once and kept.
    // Empty where they run past the file's end or the bytes read, could not be read, or the bound
    // on reads is spent. What it views lives as long as this object.
    std::string_view at(uint64_t offset, size_t length);

    std::string_view head() const { return m_head; }
    uint64_t fileBytes() const { return m_fileBytes; }
    // How many reads past the head were made.
    int reads() const { return m_reads; }

private:
    std::string_view m_head;
    uint64_t m_fileBytes;
    ReadAt m_readAt;
    int m_readsLeft;
    int m_reads = 0;
    std::deque<std::string> m_kept;  // every read, never moved: views of them stay valid
    std::unordered_map<uint64_t, const std::string*> m_byOffset;  // the longest read at each offset
};
