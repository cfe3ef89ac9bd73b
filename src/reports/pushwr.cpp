#include "reports/pushwr.hpp"

namespace klova {

// Placeholder until the pushover reports are built: nothing is written yet.
void PUSHWR(const int& /*opt*/, const int& /*ndim*/, const int& /*point*/, const double& /*factor*/,
            const Vec6& /*load*/, const Vec6& /*disp*/) {}

}  // namespace klova
