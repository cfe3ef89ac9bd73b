// smove.hpp - the soil-movement profiles along the piles of the current load
// case or combination, the twins of the distributed-load profiles
// (dload.hpp).
//
// A load case's soil-movement rows each apply a set (free-field soil
// movement against distance from the pile head), times a factor, in the two
// lateral directions to a range of piles, in pile axes (axis code 1) or in
// global axes (any other code; the reverse of the distributed-load rows,
// where 1 means global). These routines turn them into one profile per pile
// at the pile's nodes (PILEARR, piles 1..NGROUP, points 1..201):
//   NSMPTS(p)      0 = no soil movement on pile p, else N + 1
//   SMDEPTH(p, k)  (k - 1) h, distance of point k from the head (h = L / N)
//   SMOVEY(p, k), SMOVEZ(p, k)  movement along the pile's local y and z axes
//                  (SMOVEZ stays 0 in the plane analysis)
// The part of a global movement along the pile axis is dropped: there is no
// head load and no flag. The driver calls each routine right after its
// distributed-load counterpart; the group solvers ramp the profiles per
// iteration (profstep.hpp); the single-pile analyses read them. All run on
// the calling thread, never during a parallel pile loop, report nothing and
// leave the completion code alone: the rows are checked when the model is
// prepared (check_profile_rows).
#pragma once

namespace klova {

// SMOVECASE: SMOVEZERO, then SMOVEADD(icase, LCSCALE(icase)). icase:
// 1..NLCASE.
void SMOVECASE(int& icase);

// SMOVECOMB: SMOVEZERO, then for each entry i = 1..CBNCASE of combination
// icomb (1..NLCOMB), in order: SMOVEADD(c, LCSCALE(c) x CBFAC(icomb, i))
// with c = CBCASE(icomb, i).
void SMOVECOMB(int& icomb);

// SMOVEADD: adds the soil-movement rows of load case icase (1..NLCASE), each
// times fac, to the profiles. For every pile p of a row's walk
// (profrow::walk) the pile's points are set (NSMPTS, SMDEPTH) and at point
// k, my = V(SET_Y, x) x FACTOR_Y x fac, mz likewise (V the set lookup of
// profrow::set_value on the soil-movement sets):
//   axis code 1 (pile axes): SMOVEY += my, SMOVEZ += mz (plane: my only);
//   other code (global), space: (0, my, mz) resolved into the pile's axes
//     (profrow::resolve): SMOVEY += y, SMOVEZ += z;
//   other code (global), plane: SMOVEY += my sin(pi/2 - b), b the batter
//     (BATANG).
void SMOVEADD(int& icase, double& fac);

// SMOVEZERO: SMOVEY, SMOVEZ := 0 at points 1..201 and NSMPTS := 0, for piles
// 1..NGROUP; SMDEPTH keeps its values.
void SMOVEZERO();

// SMOVESCALE: SMOVEY and SMOVEZ times fac at points 1..201 of piles
// 1..NGROUP, in place (two calls compound); nothing else changes.
void SMOVESCALE(double& fac);

}  // namespace klova
