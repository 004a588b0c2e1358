#pragma once
// Counts the allocations of a test program. Linking common::testing replaces the global
// operator new and delete of the whole program (in allocation_counter.cpp, its one definition),
// so every allocation of every test in it is counted.

#include <cstddef>

namespace common::testing {

/// How many times operator new has been called in this program so far.
std::size_t AllocationCount();

}  // namespace common::testing
