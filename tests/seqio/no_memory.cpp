// no_memory.cpp - the replaced global operator new of the seqio test program
// (see no_memory.hpp). Kept in a file of its own, so that no caller inlines
// the pair and mistakes malloc/free for a mismatch.
#include "no_memory.hpp"

#include <cstdlib>
#include <new>

namespace {

thread_local bool t_no_memory = false;

}  // namespace

namespace klova::seqio::testing {

void set_no_memory(bool on) noexcept { t_no_memory = on; }

}  // namespace klova::seqio::testing

void* operator new(std::size_t n) {
  if (t_no_memory) throw std::bad_alloc();
  if (void* p = std::malloc(n == 0 ? 1 : n)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
