#pragma once

namespace common {

/// Asks the processor to bring the cache line holding `address` into its nearest cache, for a
/// read or a write soon after, without waiting for it; `address` need not be read otherwise.
///
/// GCC 12 takes a __builtin_prefetch whose address is read from memory inside an inlined
/// early-return branch for dead code and drops it (a prefetch changes nothing it can see), so
/// the fetches ahead of the turns and visits were silently gone. The statement below is kept.
inline void FetchLine(const void* address) {
#if defined(__x86_64__) || defined(__i386__)
    asm volatile("prefetcht0 %0" : : "m"(*static_cast<const char*>(address)));
#else
    __builtin_prefetch(address);
#endif
}

}  // namespace common
