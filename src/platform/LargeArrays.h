// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Memory for arrays of many megabytes (a tree of every entry of a disk): asked of the kernel in
// huge pages where it offers them, so filling such an array costs one fault per 2 MiB rather
// than one per 4 KiB page. On a virtual machine a page fault costs tens of microseconds, which
// for a million entries is most of the time spent holding them. Smaller arrays use the heap.

#include <cstddef>
#include <new>
#include <utility>

namespace platform {

// Arrays from this size on are taken in huge pages.
inline constexpr std::size_t kLargeArrayBytes = std::size_t(2) << 20;

void* allocateLarge(std::size_t bytes);
void freeLarge(void* memory, std::size_t bytes);

template <class T>
struct LargeArrayAllocator {
    using value_type = T;
    LargeArrayAllocator() = default;
    template <class U>
    LargeArrayAllocator(const LargeArrayAllocator<U>&) {}
    T* allocate(std::size_t n) { return static_cast<T*>(allocateLarge(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) { freeLarge(p, n * sizeof(T)); }
    // Growing such an array leaves the new elements default-initialised (for plain records: not
    // written at all), so the threads that fill it are the first to touch its pages.
    template <class U>
    void construct(U* p) {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args) {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
    template <class U>
    bool operator==(const LargeArrayAllocator<U>&) const { return true; }
};

}  // namespace platform
