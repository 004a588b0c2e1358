// The replaced global operator new and delete of a test program that links common::testing.
// They must stand in exactly one translation unit of the program: this one, which the
// program gets as an object file of its own.
#include "testing/allocation_counter.h"

#include <cstdlib>
#include <new>

namespace {
std::size_t allocations = 0;
}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

namespace common::testing {

std::size_t AllocationCount() {
    return allocations;
}

}  // namespace common::testing
