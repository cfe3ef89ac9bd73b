// no_memory.hpp - allocation failure on demand, for the paths a run takes
// when no memory is left. The test program replaces the global operator
// new: while NoMemory lives, every allocation of its thread throws
// std::bad_alloc.
#pragma once

namespace klova::seqio::testing {

void set_no_memory(bool on) noexcept;

// Allocations of the calling thread fail from construction to destruction.
class NoMemory {
 public:
  NoMemory() noexcept { set_no_memory(true); }
  ~NoMemory() { set_no_memory(false); }
  NoMemory(const NoMemory&) = delete;
  NoMemory& operator=(const NoMemory&) = delete;
};

}  // namespace klova::seqio::testing
