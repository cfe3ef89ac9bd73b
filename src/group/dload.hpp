// dload.hpp - the distributed-load profiles along the piles of the current
// load case or combination (DLDEPTH, DLOADY, DLOADZ with count NDLPTS per
// pile, and the piles' axial head loads AXHEADLD).
#pragma once

#include "core/vec.hpp"

namespace klova {

// Clears every pile's profiles, counts, axial head loads and the
// has-distributed-load flag, then builds them from load case `icase`'s
// distributed-load rows times the case's scale factor. icase: 1..NLCASE.
void DLOADCASE(int& icase);
// As DLOADCASE for combination `icomb` (1..NLCOMB): each of its cases with
// the case's scale factor times the combination factor.
void DLOADCOMB(int& icomb);
// Adds to F the resultant at the cap origin of the axial head loads left by
// DLOADCASE or DLOADCOMB (plane: entries 1, 2, 6); nothing without piles or
// distributed loads.
void DLOADAXIAL(Vec6& F);
// Clears the profiles, counts and axial head loads of all piles.
void DLOADZERO();
// Multiplies the profiles of all piles by `fac`.
void DLOADSCALE(double& fac);

}  // namespace klova
