#include "soil/curvdata.hpp"

namespace klova {

// Placeholders until the curve data file issue (issue 16) builds them: no
// pile record is written yet.
void PLTPILEPROF(int& /*pile*/, int& /*code*/) {}
void PLTPYSOIL(int& /*pile*/, int& /*code*/) {}

}  // namespace klova
