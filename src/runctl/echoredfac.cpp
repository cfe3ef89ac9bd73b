#include "runctl/echotables.hpp"

namespace klova {

// Filled by the work on reduction factors of closely spaced piles (TABLE K); until then it writes nothing.
void ECHOREDFAC(int& /*code*/) {}

}  // namespace klova
