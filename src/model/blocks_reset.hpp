// blocks_reset.hpp - the tools that give a storage block the state of a
// fresh process (reset_blocks, runctl/resetblocks.hpp, applies them to
// every block).
#pragma once

#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

namespace klova {

// Makes n bytes at p read as zero. Whole pages inside the range are replaced
// by fresh zero pages of the system, so they cost no memory until written
// again; the partial pages at the ends are cleared byte by byte.
void zero_storage(void* p, std::size_t n) noexcept;

// Rebuilds a block in place from its value-initialiser (T{} constructed
// straight into the block's storage: no temporary on the stack).
template <class T>
void renew_block(T& block) {
  std::destroy_at(&block);
  ::new (static_cast<void*>(&block)) T{};
}

// The same for a large block whose value-initialised state is all zero bytes
// (numbers and counts only: no texts, no non-zero defaults; a test checks
// each one). Writing T{} would commit every page of the block, tens of
// megabytes that a small run never uses; instead its pages are handed back
// zeroed, so a run pays only for the pages it writes.
template <class T>
void renew_zero_block(T& block) {
  static_assert(std::is_trivially_copyable_v<T>, "a zero-state block holds plain numbers only");
  zero_storage(&block, sizeof(T));  // its bytes are its value: all zero is T{}
}

}  // namespace klova
