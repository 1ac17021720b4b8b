// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/holdings/LevelDbTable.h"

#include <cstdint>
#include <optional>
#include <string>

#include "core/holdings/SnappyBlock.h"

namespace leveldb_table {
namespace {

// A table's footer: two block handles, padding, then this number, little endian.
constexpr size_t kFooterBytes = 48;
constexpr std::string_view kMagic{"\x57\xfb\x80\x8b\x24\x75\x47\xdb", 8};
// After each block: its compression (none, Snappy) and a checksum.
constexpr size_t kTrailerBytes = 5;
constexpr char kUncompressed = 0;
constexpr char kSnappy = 1;
// The most a block grows to once decompressed: LevelDB's blocks are a few kilobytes.
constexpr size_t kLargestBlock = 4 * 1024 * 1024;
// An internal key ends with its sequence number and type.
constexpr size_t kKeyTrailerBytes = 8;

bool varint(std::string_view bytes, size_t* at, uint64_t* value) {
    *value = 0;
    for (int shift = 0; shift <= 63 && *at < bytes.size(); shift += 7) {
        const auto b = static_cast<unsigned char>(bytes[(*at)++]);
        *value |= uint64_t(b & 0x7f) << shift;
        if (!(b & 0x80)) return true;
    }
    return false;
}

struct Handle {
    uint64_t offset = 0, size = 0;
};

bool handleAt(std::string_view bytes, size_t* at, Handle* handle) {
    return varint(bytes, at, &handle->offset) && varint(bytes, at, &handle->size);
}

// The contents of the block `handle` names, decompressed.
std::optional<std::string> blockAt(std::string_view file, const Handle& handle) {
    if (handle.offset > file.size() || handle.size > file.size() - handle.offset ||
        file.size() - handle.offset - handle.size < kTrailerBytes)
        return std::nullopt;
    const std::string_view raw = file.substr(size_t(handle.offset), size_t(handle.size));
    switch (file[size_t(handle.offset + handle.size)]) {
    case kUncompressed: return std::string(raw);
    case kSnappy: return snappy_block::decompressed(raw, kLargestBlock);
    default: return std::nullopt;
    }
}

// Each key and value of a block: its entries share a prefix with the key before them, up to the
// array of restart points at its end.
bool anyInBlock(std::string_view block, const std::function<bool(std::string_view, std::string_view)>& entry) {
    if (block.size() < 4) return false;
    uint32_t restarts = 0;
    for (size_t i = 0; i < 4; ++i) restarts |= uint32_t(static_cast<unsigned char>(block[block.size() - 4 + i])) << (8 * i);
    if (restarts > (block.size() - 4) / 4) return false;
    const size_t end = block.size() - 4 - 4 * size_t(restarts);
    std::string key;
    for (size_t at = 0; at < end;) {
        uint64_t shared = 0, unshared = 0, valueBytes = 0;
        if (!varint(block, &at, &shared) || !varint(block, &at, &unshared) || !varint(block, &at, &valueBytes)) return false;
        if (shared > key.size() || unshared > end - at || valueBytes > end - at - unshared) return false;
        key.resize(size_t(shared));
        key.append(block.substr(at, size_t(unshared)));
        at += size_t(unshared);
        if (entry(key, block.substr(at, size_t(valueBytes)))) return true;
        at += size_t(valueBytes);
    }
    return false;
}

}  // namespace

bool isTable(std::string_view bytes, long long fileBytes) {
    return bytes.size() >= kFooterBytes && (long long)bytes.size() == fileBytes && bytes.substr(bytes.size() - 8) == kMagic;
}

bool anyEntry(std::string_view bytes, const std::function<bool(std::string_view, std::string_view)>& entry) {
    if (bytes.size() < kFooterBytes || bytes.substr(bytes.size() - 8) != kMagic) return false;
    const std::string_view footer = bytes.substr(bytes.size() - kFooterBytes);
    size_t at = 0;
    Handle metaindex, index;
    if (!handleAt(footer, &at, &metaindex) || !handleAt(footer, &at, &index)) return false;
    const std::optional<std::string> indexBlock = blockAt(bytes, index);
    if (!indexBlock) return false;
    // The index's values are the data blocks' handles.
    return anyInBlock(*indexBlock, [&](std::string_view, std::string_view value) {
        size_t read = 0;
        Handle data;
        if (!handleAt(value, &read, &data)) return false;
        const std::optional<std::string> block = blockAt(bytes, data);
        return block && anyInBlock(*block, [&](std::string_view key, std::string_view stored) {
                   return key.size() >= kKeyTrailerBytes && entry(key.substr(0, key.size() - kKeyTrailerBytes), stored);
               });
    });
}

}  // namespace leveldb_table
