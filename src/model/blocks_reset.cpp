// blocks_reset.cpp - zero_storage: clears a block by handing its whole pages
// back to the system.
#include "model/blocks_reset.hpp"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace klova {

void zero_storage(void* p, std::size_t n) noexcept {
  const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  const auto begin = reinterpret_cast<std::uintptr_t>(p);
  const std::uintptr_t end = begin + n;
  const std::uintptr_t lo = (begin + page - 1) / page * page;  // first whole page
  const std::uintptr_t hi = end / page * page;                 // end of the last whole page
  if (page > 0 && hi > lo) {
    // A fresh anonymous mapping over the whole pages: zero-filled on first
    // use whatever backed them before (the program image or touched pages).
    void* m = ::mmap(reinterpret_cast<void*>(lo), hi - lo, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1, 0);
    if (m != MAP_FAILED) {
      std::memset(p, 0, lo - begin);
      std::memset(reinterpret_cast<void*>(hi), 0, end - hi);
      return;
    }
  }
  std::memset(p, 0, n);
}

}  // namespace klova
