// vec.hpp - the small fixed-size vectors that routines pass by reference:
// cap load and displacement vectors (6 entries: X, Y, Z, rotation or moment
// about X, Y, Z), point coordinates (3) and per-degree-of-freedom flags (6).
// 1-based like the rest of the model: F(1) .. F(6).
#pragma once

#include "core/farray.hpp"

namespace klova {

using Vec3 = FArray<double, E1<3>>;  // coordinates x, y, z
using Vec6 = FArray<double, E1<6>>;  // cap vector: X, Y, Z, about X, about Y, about Z
using IVec6 = FArray<int, E1<6>>;    // one integer per cap degree of freedom

}  // namespace klova
