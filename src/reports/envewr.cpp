#include "reports/envewr.hpp"

namespace klova {

// Placeholder until the space result reports issue builds it: no result
// table is written yet.
void ENVEWR(int& /*kind*/, int& /*env*/) {}

}  // namespace klova
