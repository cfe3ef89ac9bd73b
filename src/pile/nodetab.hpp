// nodetab.hpp - the along-pile arrays of one pile that the lateral analyses
// hand to the result store.
//
// Working points m = 1..207 of a pile of N increments: node j is point j + 3
// (head at 4, tip at N + 4; N at most 200). NODETAB is the along-pile table
// of one pile: row m = working point m, 29 quantity columns:
//    1 axial displacement            16 soil reaction along z
//    2 deflection y                  17 resultant soil reaction
//    3 deflection z                  18 axial force
//    4 resultant deflection          19 combined stress
//    5 displacement along X          20 flexural rigidity, bending about z
//    6 displacement along Y          21 flexural rigidity, bending about y
//    7 displacement along Z          22 distributed load along y
//    8 resultant of the Y, Z ones    23 distributed load along z
//    9 moment of the y deflection    24 moment demand-to-capacity ratio
//   10 moment of the z deflection    25 shear demand-to-capacity ratio
//   11 resultant moment              26 slope of the y deflection
//   12 shear along y                 27 slope of the z deflection
//   13 shear along z                 28 plastic hinge, bending about z (0/1)
//   14 resultant shear               29 plastic hinge, bending about y (0/1)
//   15 soil reaction along y
// Moments are +EI y'' (+EI z''); units length, force, radians, force per
// length, force per area. The plane analysis fills only columns 1, 2, 5, 6,
// 9, 12, 15, 18, 19, 20, 22, 24, 25, 26, 28; the others hold 0.
#pragma once

#include "core/farray.hpp"

namespace klova {

inline constexpr int NODEPTS = 207;  // working points along a pile
inline constexpr int NODEQTY = 29;   // along-pile quantities
inline constexpr int PTOPQTY = 13;   // pile-top quantities

// One value (integer) per working point; the same types as the arrays the
// lateral analyses and the flexural-rigidity update work on.
using NodeVec = FArray<double, E1<NODEPTS>>;
using NodeIVec = FArray<int, E1<NODEPTS>>;
using NodeTab = FArray<double, E1<NODEPTS>, E1<NODEQTY>>;   // NODETAB(m, q)

}  // namespace klova
