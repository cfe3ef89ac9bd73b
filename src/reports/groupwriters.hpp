// groupwriters.hpp - hands the report writers to the group solvers.
#pragma once

namespace klova {

// Fills group_writers (group/writercalls.hpp) with the writers of this
// room. Idempotent; called by the run driver before the first solve.
void install_group_writers();

}  // namespace klova
