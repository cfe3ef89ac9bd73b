// grpsolv.hpp - the two cap solvers of the pile-group solution.
//
// The main loop calls one of them per solve: GRPSOLV2D in the plane
// (NDIM = 2), GRPSOLV in space. Both take the same ten arguments by
// reference:
//   kind    0 load case, 1 load combination
//   iprflag print-flag word; GRPSOLV2D overwrites it on entry with PRNTPY
//   code    run code (in/out): 0 on entry; 4 after a stop request, else
//           the code of a pile evaluation (or 91, a scratch file that
//           cannot be opened); neither solver has a failure code of its
//           own
//   R4, R5  out: cap loads and cap displacements of the solution
//   F       in: cap load vector at the origin (plane: entries 1-3 are
//           X force, Y force, moment about Z)
//   A, B    loads and prescribed displacements at the point of definition
//   C       point coordinates; D load-or-displacement flags per DOF
// A failure to converge is a status line, not a code.
#pragma once

#include "core/vec.hpp"

namespace klova {

void GRPSOLV2D(int& kind, int& iprflag, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
               IVec6& D);
void GRPSOLV(int& kind, int& iprflag, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
             IVec6& D);

}  // namespace klova
