#include "reports/envewrp.hpp"

namespace klova {

// Placeholder until the space pushover reports are built: the pushover
// tables of a space point are not written yet.
void ENVEWRP() {}

}  // namespace klova
