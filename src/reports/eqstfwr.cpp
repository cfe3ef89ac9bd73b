#include "reports/eqstfwr.hpp"

namespace klova {

// Placeholder until the space equivalent-stiffness writer is built: the
// per-pile equivalent stiffnesses of a space solve are not written yet.
void EQSTFWR() {}

}  // namespace klova
