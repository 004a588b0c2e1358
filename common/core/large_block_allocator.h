#pragma once

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace common {

/// The allocator of the worlds' grids and visiting orders. A block of 2 MiB or more (a world of
/// a million agents has several) is aligned to 2 MiB and offered to the kernel for its huge
/// pages, so that the turns and the shuffle, which go to random places in it, need far fewer
/// address translations; where the kernel does not give huge pages the hint changes nothing.
/// Smaller blocks are plain.
template <typename T>
struct LargeBlockAllocator {
    using value_type = T;

    static constexpr std::size_t kHugePage = std::size_t{2} << 20;

    LargeBlockAllocator() = default;
    template <typename U>
    LargeBlockAllocator(const LargeBlockAllocator<U>&) noexcept {}

    T* allocate(std::size_t n) {
        const std::size_t bytes = n * sizeof(T);
        if (bytes < kHugePage) return std::allocator<T>{}.allocate(n);
        const std::size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
        void* block = std::aligned_alloc(kHugePage, rounded);
        if (block == nullptr) throw std::bad_alloc();
#if defined(__linux__) && defined(MADV_HUGEPAGE)
        madvise(block, rounded, MADV_HUGEPAGE);
#endif
        return static_cast<T*>(block);
    }
    void deallocate(T* block, std::size_t n) noexcept {
        if (n * sizeof(T) < kHugePage) {
            std::allocator<T>{}.deallocate(block, n);
        } else {
            std::free(block);
        }
    }

    friend bool operator==(const LargeBlockAllocator&, const LargeBlockAllocator&) = default;
};

}  // namespace common
