// profstep.hpp - the distributed loads and soil movements along the piles in
// proportion to the solvers' load steps.
//
// The profiles of the current solve (PILEARR.DLOADY, DLOADZ, SMOVEY, SMOVEZ:
// piles 1..NGROUP, points 1..201) are built for the whole load of the case
// or combination before the solve. At its start the solver keeps a copy of
// them (DLOADY0, DLOADZ0, SMOVEY0, SMOVEZ0, written and read only here);
// before every force evaluation it sets them to the copy times a fraction:
// the distributed loads follow the step's load fraction at once, the soil
// movements are ramped up to it over the first ten iterations of the step.
// (The solvers' own descriptions call DLOADFRAC and SMOVEFRAC DLOADSET and
// SMOVESET.)
//
// These run on the solver's thread between the parallel pile loops, which
// read the profiles; each runs its piles over the team of the case's pile
// loops.
#pragma once

namespace klova {

// DLOADSAVE: DLOADY0 := DLOADY, DLOADZ0 := DLOADZ for piles 1..NGROUP.
void DLOADSAVE();

// SMOVESAVE: SMOVEY0 := SMOVEY, SMOVEZ0 := SMOVEZ for piles 1..NGROUP.
// flag out: 1 when some copied value, Y or Z, has a magnitude above zero
// (a NaN does not count), else 0 (also without piles).
void SMOVESAVE(int& flag);

// DLOADFRAC: DLOADY := DLOADY0 x f, DLOADZ := DLOADZ0 x f (f read).
void DLOADFRAC(const double& f);

// SMOVEFRAC: SMOVEY := SMOVEY0 x f, SMOVEZ := SMOVEZ0 x f (f read).
void SMOVEFRAC(const double& f);

}  // namespace klova
