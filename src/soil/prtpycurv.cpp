#include "soil/prtpycurv.hpp"

namespace klova {

// Placeholder until the printed p-y curves issue (issue 16) builds it: no
// curve is printed yet.
void PRTPYCURV(int& /*code*/) {}

}  // namespace klova
