#include "runctl/steps.hpp"

namespace klova {

// Filled by the issue that builds the main analysis loop; until then the loop
// does nothing.
void ANALDRV(int /*prntpy*/, int& /*code*/) {}

}  // namespace klova
