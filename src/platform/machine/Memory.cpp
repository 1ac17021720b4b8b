// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/machine/Memory.h"

#include "platform/CheckedArithmetic.h"
#include "platform/machine/KernelFiles.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace platform::machine {

namespace {

// The lines of the report the reading uses, in no particular order.
enum Key { kTotal, kAvailable, kFree, kUnevictable, kSUnreclaim, kKernelStack, kPageTables, kActiveAnon, kInactiveAnon,
           kZswap, kSReclaimable, kActiveFile, kInactiveFile, kSwapTotal, kSwapFree, kKeyCount };
// Each name sits at the index of its enum key, so the two lists must stay in the same order;
// kKeyCount, the last key, sizes both this table and the arrays that readMemory fills.
constexpr std::string_view kKeyNames[kKeyCount] = {
    "MemTotal", "MemAvailable", "MemFree", "Unevictable", "SUnreclaim", "KernelStack", "PageTables", "Active(anon)",
    "Inactive(anon)", "Zswap", "SReclaimable", "Active(file)", "Inactive(file)", "SwapTotal", "SwapFree"};

}  // namespace

// Fills one slot per known key from a single pass over the report, converts KiB to bytes, then
// derives wired and fileBacked as sums; report lines it does not know are ignored.
std::optional<MemoryReading> readMemory(const QString& root) {
    const auto data = readProcFile(root, "/proc/meminfo");
    if (!data) return std::nullopt;
    // Scanned in place, every few seconds: "Key:   value kB" per line.
    quint64 kib[kKeyCount] = {};
    // Kept apart from kib because a missing line and a "0 kB" line both leave 0 there; only
    // MemTotal and MemAvailable act on whether they were seen.
    bool seen[kKeyCount] = {};
    const char* p = data->constData();
    const char* const end = p + data->size();
    while (p < end) {
        // A last line without a newline ends at the end of the data.
        const char* lineEnd = static_cast<const char*>(memchr(p, '\n', size_t(end - p)));
        if (!lineEnd) lineEnd = end;
        const char* colon = static_cast<const char*>(memchr(p, ':', size_t(lineEnd - p)));
        // A line with no colon, or one starting with it, has no key and is skipped.
        if (colon && colon > p) {
            const std::string_view key(p, size_t(colon - p));
            for (int k = 0; k < kKeyCount; ++k) {
                // Keys match whole, so "Active(anon)" never matches "Active" or "Active(file)".
                if (key != kKeyNames[k]) continue;
                const char* v = colon + 1;
                while (v < lineEnd && (*v == ' ' || *v == '\t')) ++v;
                const char* tokenEnd = v;
                while (tokenEnd < lineEnd && *tokenEnd != ' ' && *tokenEnd != '\t') ++tokenEnd;
                // For "MemTotal:       16318508 kB" the token is "16318508"; a value that is no
                // number leaves the key unseen and at 0.
                if (const auto value = parseDecimal(v, tokenEnd)) {
                    kib[k] = *value;
                    seen[k] = true;
                }
                // A key matches at most one name, so the rest of the table is not tried.
                break;
            }
        }
        p = lineEnd + 1;
    }
    // Without MemTotal no reading is made, while any other missing line counts as 0.
    if (!seen[kTotal]) return std::nullopt;
    // A figure or a sum beyond 64 bits makes no reading rather than a wrapped one.
    std::optional<quint64> bytes[kKeyCount];
    // For example, 16318508 KiB becomes 16710152192 bytes.
    for (int k = 0; k < kKeyCount; ++k) bytes[k] = checkedMultiply<quint64>(kib[k], 1024);
    const auto wired = checkedSum({bytes[kUnevictable], bytes[kSUnreclaim], bytes[kKernelStack], bytes[kPageTables]});
    const auto fileBacked = checkedSum({bytes[kActiveFile], bytes[kInactiveFile]});
    if (!wired || !fileBacked || std::any_of(std::begin(bytes), std::end(bytes), [](const auto& b) { return !b; }))
        return std::nullopt;
    MemoryReading m;
    m.total = *bytes[kTotal];
    // hasAvailable tells a report with no MemAvailable line from one that really says 0.
    m.hasAvailable = seen[kAvailable];
    m.available = *bytes[kAvailable];
    m.free = *bytes[kFree];
    m.wired = *wired;
    m.active = *bytes[kActiveAnon];
    m.inactive = *bytes[kInactiveAnon];
    m.compressed = *bytes[kZswap];
    m.purgeable = *bytes[kSReclaimable];
    m.fileBacked = *fileBacked;
    m.swapTotal = *bytes[kSwapTotal];
    m.swapFree = *bytes[kSwapFree];
    return m;
}

}  // namespace platform::machine

#include <unistd.h>

namespace platform::machine {

// Page count times page size, for example 4000000 pages of 4096 bytes give 16384000000; a failed
// query or an overflowing product gives 0.
quint64 physicalMemoryBytes() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long size = sysconf(_SC_PAGESIZE);
    return pages > 0 && size > 0 ? checkedMultiply(quint64(pages), quint64(size)).value_or(0) : 0;
}

}  // namespace platform::machine
