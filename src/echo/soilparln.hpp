// soilparln.hpp - the parameter lines of one layer of TABLE F (strengths,
// moduli, strain, side friction, tip resistance, with the marked estimates
// of the values the input leaves at zero).
#pragma once

#include "core/farray.hpp"

namespace klova {

// Mark counters of the estimated values, in legend order.
enum SoilMark : int { MARK_E = 1, MARK_K, MARK_C, MARK_P, MARK_S, MARK_R, MARK_T };

// Writes the parameter lines of layer L (1..NLAYER of SOILLAYR) on `unit`,
// after its unit-weight line. idriven / idrilled: 1 when some pile of the
// arrangement is a driven pile / a drilled shaft; itip: 1 when some pile tip
// lies within the layer. marks(MARK_E..MARK_T): counters raised for every
// estimate printed. code: run code; a failing estimate stores its code and
// the caller ends the echo.
void write_soil_parameter_lines(const int& unit, const int& L, const int& idriven, const int& idrilled,
                                const int& itip, FArray<int, E1<7>>& marks, int& code);

}  // namespace klova
