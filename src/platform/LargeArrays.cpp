// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LargeArrays.h"

#include <cstdint>
#include <sys/mman.h>

namespace platform {
namespace {

constexpr std::size_t kHugePage = std::size_t(2) << 20;

std::size_t roundedUp(std::size_t bytes) { return (bytes + kHugePage - 1) / kHugePage * kHugePage; }

}  // namespace

void* allocateLarge(std::size_t bytes) {
    if (bytes < kLargeArrayBytes) return ::operator new(bytes);
    // Mapped on its own, so it goes back to the kernel the moment it is freed (the heap would keep
    // it), and placed on a huge page's boundary: a little more is mapped and the ends let go.
    const std::size_t size = roundedUp(bytes);
    void* mapped = ::mmap(nullptr, size + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mapped == MAP_FAILED) throw std::bad_alloc();
    const auto start = reinterpret_cast<std::uintptr_t>(mapped);
    const std::uintptr_t aligned = (start + kHugePage - 1) / kHugePage * kHugePage;
    if (aligned > start) ::munmap(mapped, aligned - start);
    const std::uintptr_t end = start + size + kHugePage;
    if (end > aligned + size) ::munmap(reinterpret_cast<void*>(aligned + size), end - (aligned + size));
    // Only advice: where the kernel offers no huge pages the array simply takes small ones.
    ::madvise(reinterpret_cast<void*>(aligned), size, MADV_HUGEPAGE);
    return reinterpret_cast<void*>(aligned);
}

void freeLarge(void* memory, std::size_t bytes) {
    if (bytes < kLargeArrayBytes) {
        ::operator delete(memory);
        return;
    }
    if (memory) ::munmap(memory, roundedUp(bytes));
}

}  // namespace platform
