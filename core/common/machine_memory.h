#pragma once
// How much memory this process can have: what a large job is measured against before it
// starts. Plain function; any thread.

#include <cstdint>

namespace strikeout {

// Bytes: the memory the system says is available now (free, and what it can reclaim), or its
// physical memory where it does not say, never more than this process's address-space limit.
std::uint64_t availableMemoryBytes();

}  // namespace strikeout
