#include "loadtransfer/curvprt.hpp"

namespace klova {

// Placeholders until the curve data file issue (issue 16) builds them: no
// axial or torque record is written yet.
void LSCURVPRT(int& /*pile*/, int& /*code*/) {}
void TRCURVPRT(int& /*pile*/, int& /*code*/) {}

}  // namespace klova
