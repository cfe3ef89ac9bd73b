// pushwr.hpp - the report of one pushover step.
#pragma once

#include "core/vec.hpp"

namespace klova {

// PUSHWR(ndim, point, factor, load, disp): the cap state reached at pushover
// step `point` (ESTCTRL.ESTDOF) with load factor `factor` (its entry of
// ESTCTRL.PUSHFAC, the step factors that the solvers' account calls ESTFACT):
//   ndim    2 the plane layout (three values FX, FY, MZ and UX, UY, RZ);
//           any other value the space layout (six of each)
//   load    the loads applied at the cap origin (internal units)
//   disp    the converged cap displacements at the origin (internal length,
//           radians)
// Writes the step line to SUMFILE and RESFILE; the step line, the loads and
// the displacements unconverted with 8 digits to SHORTRES; the titled loads
// (through CVOFORCE) and displacements (unconverted) with 5 digits to RESFILE
// and then SUMFILE. All arguments are only read.
void PUSHWR(const int& ndim, const int& point, const double& factor, const Vec6& load, const Vec6& disp);

}  // namespace klova
