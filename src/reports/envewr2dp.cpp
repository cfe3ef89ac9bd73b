#include "reports/envewrp.hpp"

namespace klova {

// Placeholder until the pushover reports are built: no table is written yet.
void ENVEWR2DP() {}

}  // namespace klova
