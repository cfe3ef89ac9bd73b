#include "capstiff/captstf.hpp"

namespace klova {

// Placeholder until the equivalent stiffness of the group is built: nothing
// is computed or written and S is left as the caller passed it.
void CAPTSTF(int&, int&, int&, double&, Vec6&, Vec6&, Mat6&) {}

}  // namespace klova
