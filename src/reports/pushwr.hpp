// pushwr.hpp - the incremental/pushover report of one point.
#pragma once

#include "core/vec.hpp"

namespace klova {

// PUSHWR(opt, ndim, point, factor, load, disp): the report of pushover
// point `point` with load factor `factor`: the cap displacements and loads
// at the origin (three of each in the plane, ndim 2; six in space) to
// SHORTRES, RESFILE and SUMFILE. opt: the case's pushover option word.
// All arguments are only read.
void PUSHWR(const int& opt, const int& ndim, const int& point, const double& factor, const Vec6& load,
            const Vec6& disp);

}  // namespace klova
