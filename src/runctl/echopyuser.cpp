#include "runctl/echotables.hpp"

namespace klova {

// Filled by the work on user p-y curves and printed-curve requests (TABLE G); until then it writes nothing.
void ECHOPYUSER(int& /*code*/) {}

}  // namespace klova
