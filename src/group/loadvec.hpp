// loadvec.hpp - the load vectors of load cases and combinations at the cap
// origin, and a case's point-of-definition data, in the solver's order
// X, Y, Z, about X, about Y, about Z. Values in internal units.
#pragma once

#include "core/vec.hpp"

namespace klova {

// Sum of load case `icase`'s concentrated loads at the cap origin, times the
// case's scale factor:
//   plane: F(1) += Fx, F(2) += Fy, F(6) += Mz + x*Fy - y*Fx
//   space: F(1..3) += Fx, Fy, Fz; F(4) += Mx + y*Fz - z*Fy;
//          F(5) += My + z*Fx - x*Fz; F(6) += Mz + x*Fy - y*Fx
// A case defined at a point (LCPTFLAG = 1) gives the zero vector: its load
// comes from CASEPTDEF. icase: 1..NLCASE; F: out.
void LOADVEC(const int& icase, Vec6& F);

// Load vector of combination `icomb`: the sum over its entries of the factor
// times the entry's case load at the origin: LOADVEC of the case, or, for a
// case defined at a point, the equivalent load at the origin of its point
// loads (F of CASEPTDEF, the load that case's own solve balances). The input
// reader refuses a combination (one that is analysed) of a case that
// prescribes a displacement at its point, which no load vector can carry. icomb: 1..NLCOMB; F: out.
void COMBVEC(const int& icomb, Vec6& F);

// Point-of-definition data of load case `icase` (all outputs in the solver's
// order, times the case's scale factor except C and D):
//   F  equivalent load at the cap origin
//   A  loads at the point, B prescribed displacements
//   C  point coordinates, D load-or-displacement flag per DOF
// Per input pair: flag 0 keeps the displacement (load taken as 0), 1 keeps
// the load (displacement taken as 0). Plane: DOFs 1, 2, 6 (A(3) holds the
// moment about Z). A case without such data gets F, A, B, C = 0 and D
// unchanged. icase: 1..NLCASE.
void CASEPTDEF(const int& icase, Vec6& F, Vec6& A, Vec6& B, Vec3& C, IVec6& D);

// The space part of CASEPTDEF (unscaled); called only by it.
void CASEPTDEF6(const int& icase, Vec6& F, Vec6& A, Vec6& B, Vec3& C, IVec6& D);

// The first degree of freedom that load case `icase` prescribes as a
// displacement at its point of definition: the input pair k (1..6, order
// X, Y, rotation about Z, Z, rotation about Y, rotation about X) of the
// pairs the analysis uses (plane 1..3, space 1..6) whose PTKIND is 0; 0 when
// the case has no point of definition or gives loads only. icase: 1..NLCASE.
int first_prescribed_pair(int icase);

// The concentrated loads (group 3.11) of load case `icase` that a case
// defined at a point leaves idle: `count` loads with a component the analysis
// uses (plane Fx, Fy, Mz; space all six) other than 0, the first of them
// `first` (1..LCNLOAD). Both 0 for a case without a point of definition, or
// whose concentrated loads are all 0. icase: 1..NLCASE.
struct IdleLoads {
  int count = 0;  // loads not 0 that do not act
  int first = 0;  // the first of them, 0 for none
};
IdleLoads idle_point_case_loads(int icase);

}  // namespace klova
