// resetblocks.hpp - every run starts from the state of a fresh process.
#pragma once

namespace klova {

// Value-initialises every storage block in place, as a fresh process holds
// them: zeros, blank texts and the defaults written in the block structs.
// Called by the run driver before anything else, so no value of an earlier
// run in the same process can reach this one. The work arrays are not
// blocks: ALLOCWRK maps them zeroed for each run.
void reset_blocks();

}  // namespace klova
