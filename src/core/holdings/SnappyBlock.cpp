// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/SnappyBlock.h"

#include <cstdint>

namespace snappy_block {
namespace {

unsigned char byteAt(std::string_view bytes, size_t at) { return static_cast<unsigned char>(bytes[at]); }

// A little-endian number of `count` bytes from `at`.
uint32_t littleEndian(std::string_view bytes, size_t at, size_t count) {
    uint32_t value = 0;
    for (size_t i = 0; i < count; ++i) value |= uint32_t(byteAt(bytes, at + i)) << (8 * i);
    return value;
}

}  // namespace

std::optional<std::string> decompressed(std::string_view block, size_t bound) {
    // The length it decompresses to, a varint first.
    size_t at = 0;
    uint64_t length = 0;
    for (int shift = 0;; shift += 7) {
        if (at >= block.size() || shift > 28) return std::nullopt;
        const unsigned char b = byteAt(block, at++);
        length |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    if (length > bound) return std::nullopt;
    std::string out;
    out.reserve(size_t(length));
    while (at < block.size()) {
        const unsigned char tag = byteAt(block, at++);
        size_t count = 0, offset = 0;
        switch (tag & 3) {
        case 0: {  // a literal: its length in the tag, or in the 1 to 4 bytes after it
            count = (tag >> 2) + 1;
            if (count > 60) {
                const size_t bytes = count - 60;
                if (at + bytes > block.size()) return std::nullopt;
                count = size_t(littleEndian(block, at, bytes)) + 1;
                at += bytes;
            }
            if (at + count > block.size() || out.size() + count > length) return std::nullopt;
            out.append(block.substr(at, count));
            at += count;
            continue;
        }
        case 1:  // a copy of 4 to 11 bytes, its offset in 11 bits
            if (at + 1 > block.size()) return std::nullopt;
            count = 4 + ((tag >> 2) & 7);
            offset = size_t(tag >> 5) << 8 | byteAt(block, at);
            at += 1;
            break;
        case 2:
            if (at + 2 > block.size()) return std::nullopt;
            count = (tag >> 2) + 1;
            offset = littleEndian(block, at, 2);
            at += 2;
            break;
        default:
            if (at + 4 > block.size()) return std::nullopt;
            count = (tag >> 2) + 1;
            offset = littleEndian(block, at, 4);
            at += 4;
            break;
        }
        if (offset == 0 || offset > out.size() || out.size() + count > length) return std::nullopt;
        // Byte by byte: a copy may overlap what it writes.
        for (size_t i = 0; i < count; ++i) out.push_back(out[out.size() - offset]);
    }
    if (out.size() != length) return std::nullopt;
    return out;
}

}  // namespace snappy_block
