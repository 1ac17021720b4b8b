// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Decompresses one block in Snappy's raw format, as LevelDB compresses the blocks of its tables.

#include <optional>
#include <string>
#include <string_view>

namespace snappy_block {

// The bytes a compressed block holds, or none when it is no such block or would grow past `bound`.
std::optional<std::string> decompressed(std::string_view block, size_t bound);

}  // namespace snappy_block
