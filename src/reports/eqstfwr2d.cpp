#include "reports/eqstfwr.hpp"

namespace klova {

// Placeholder until the equivalent-stiffness writer is built: nothing is
// written yet.
void EQSTFWR2D() {}

}  // namespace klova
