// captstf.hpp - equivalent stiffness matrix of the pile group at the cap
// origin, at the end of a target-deflection level.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// CAPTSTF(s, q, j, f, L, D, S): the group's equivalent stiffness matrix at
// the cap origin (3 x 3 plane, 6 x 6 space), summed over the piles' models
// on their equivalent springs, written with the level's heading, loads and
// displacements to EQSTFLOG, RESFILE, SUMFILE, SHORTRES and the piles' node
// data to PTSFILE.
//   s  axial-force switch of the pile models (1 = axial-force terms on)
//   q  position m of the case's target entry in the level list ESTLEV
//   j  the target point (level) number, ESTDOF
//   f  the level's load factor L(j)
//   L  cap load at the origin of the level's last solve (R4; n values)
//   D  cap displacement at the origin of that solve (R5; n values)
//   S  out: the group matrix in its leading n x n block
void CAPTSTF(int& s, int& q, int& j, double& f, Vec6& L, Vec6& D, Mat6& S);

}  // namespace klova
