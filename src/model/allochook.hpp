// allochook.hpp - test hook: make a chosen work-array allocation fail.
//
// Tests use it to drive the out-of-memory path of ALLOCWRK without
// exhausting memory. It has no effect unless armed.
#pragma once

namespace klova::testhooks {

// Arm a failure for the next ALLOCWRK call: its k-th allocation (1..115, in
// allocation order) fails as if the memory could not be obtained (status 41).
// The next ALLOCWRK call disarms it whether or not it reaches array k; k <= 0
// disarms it at once.
void fail_alloc_at(int k);

}  // namespace klova::testhooks
