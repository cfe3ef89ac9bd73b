// atomiccode.hpp - shared status words stored from several threads.
//
// The run code and the warning word are single ints that the routines of the
// per-pile parallel loops may set while other threads set or read them. Each
// cause stores its own fixed value, so any one stored value is a correct
// outcome; the store and the load only have to be whole, which
// std::atomic_ref gives without changing the word's type or its storage.
#pragma once

#include <atomic>

namespace klova {

// Stores `value` into the shared status word `code` (relaxed atomic store).
inline void set_code_atomic(int& code, int value) {
  std::atomic_ref<int>(code).store(value, std::memory_order_relaxed);
}

// Reads the shared status word `code` (relaxed atomic load).
inline int get_code_atomic(int& code) {
  return std::atomic_ref<int>(code).load(std::memory_order_relaxed);
}

}  // namespace klova
