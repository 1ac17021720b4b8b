// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LargeArrays.h"

#include <cstdlib>
#include <sys/mman.h>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Below this the heap serves better: a huge page would mostly stay empty.
constexpr std::size_t kLargeFrom = std::size_t(4) << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeFrom) return ::operator new(bytes);
    void* memory = std::aligned_alloc(kHugePage, roundedUp(bytes));
    if (!memory) throw std::bad_alloc();
    // Only advice: where the kernel offers no huge pages the array simply takes small ones.
    ::madvise(memory, roundedUp(bytes), MADV_HUGEPAGE);
    return memory;
}

void freeLarge(void* memory, std::size_t bytes) {
    if (bytes < kLargeFrom) {
        ::operator delete(memory);
        return;
    }
    std::free(memory);
}

}  // namespace platform
