#include "reports/envewr.hpp"

namespace klova {

// Placeholder until the plane result reports issue (issue 15) builds it: no
// result table is written yet.
void ENVEWR2D(int& /*kind*/, int& /*env*/) {}

}  // namespace klova
