#include "runctl/steps.hpp"

namespace klova {

// Filled by the issue that builds this step; until then the step does nothing.
void UNITCONV(int& /*code*/) {}

}  // namespace klova
