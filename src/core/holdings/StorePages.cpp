// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/StorePages.h"

#include <algorithm>

// The file's length is never taken as less than the head's, so bytes inside the head always pass
// the range check in `at`.
StorePages::StorePages(std::string_view head, uint64_t fileBytes, ReadAt readAt, int mostReads)
    : m_head(head), m_fileBytes(std::max<uint64_t>(fileBytes, head.size())), m_readAt(std::move(readAt)),
      m_readsLeft(mostReads) {}

std::string_view StorePages::at(uint64_t offset, size_t length) {
    // `length > m_fileBytes - offset` is checked instead of `offset + length`, which could
    // overflow.
    if (length == 0 || offset > m_fileBytes || length > m_fileBytes - offset) return {};
    if (offset <= m_head.size() && length <= m_head.size() - offset) return m_head.substr(size_t(offset), length);
    // Keeps are keyed by their exact offset; an earlier, shorter read there does not serve a
    // longer request, which is read again and replaces the entry.
    if (const auto known = m_byOffset.find(offset); known != m_byOffset.end() && known->second->size() >= length)
        return std::string_view(*known->second).substr(0, length);
    if (!m_readAt || m_readsLeft <= 0) return {};
    // The bound is spent before the result is known, so a failed or short read still uses up one
    // read.
    --m_readsLeft;
    ++m_reads;
    std::optional<std::string> read = m_readAt(offset, length);
    if (!read || read->size() < length) return {};
    const std::string& kept = m_kept.emplace_back(std::move(*read));
    m_byOffset[offset] = &kept;
    return std::string_view(kept).substr(0, length);
}
