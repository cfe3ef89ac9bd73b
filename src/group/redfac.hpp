// redfac.hpp - reduction factors of closely-spaced piles: the p-multiplier
// of every arrangement row estimated from the positions of all piles for
// movement along Y (REDFACY) or along Z (REDFACZ), the model check made once
// before the first estimate (check_reduction_estimate), and the combination of the Y and Z
// factors by the direction of the cap's lateral movement (GFACTYZ).
//
// Piles of the arrangement: rows g = 1..NGROUP with m(g) = trunc(NPILEROW(g))
// >= 1 contribute m(g) consecutive piles, row 1 first (space rows stand for
// one pile each). Along and across coordinates of a pile (the along axis is
// the axis of movement):
//   REDFACY, space: YHEAD, ZHEAD of its row
//   REDFACY, plane: YHEAD of its row, its place in the row's line at right
//                   angles to the plane, centred on it, s = SPACING(g):
//                   m odd 0, +s, -s, +2s, -2s, ...; m even +s/2, -s/2,
//                   +3s/2, -3s/2, ... (the nearest first)
//   REDFACZ, space: ZHEAD, YHEAD of its row (not used in the plane)
// Pair diameter D: with PYMODTAB.IAVGDIAM = 1 the mean of the head diameters
// of the two piles' properties, otherwise the head diameter of row 1's
// property (every pair measured in it). The head diameter of property p is
// PILESECT.DIAMTOP(p, 1).
//
// The work arrays of the estimate (four values per pile) are sized for the
// model's total pile count by check_reduction_estimate, once per run; the estimate itself
// allocates only when it meets more piles than that (a caller that skipped
// the check), so the solvers' per-iteration calls do not allocate.
//
// Each of the four estimates (Y and Z, sense +1.0 and -1.0) is computed once
// for a pile layout and kept (its first computation allocates the copy);
// later calls with the same layout and sense copy the kept factors, the same
// bits as a fresh estimate. A layout that differs in any position, diameter
// or row, and check_reduction_estimate, start over.
//
// Every routine runs on the calling thread outside the parallel pile loops:
// it writes the per-row factor arrays that every pile's force evaluation
// reads.
#pragma once

#include "core/vec.hpp"

namespace klova {

// REDFACY(sign): p- and y-multipliers of every row for movement along Y.
// sign (in): +1.0 movement toward +Y, -1.0 toward -Y.
// For every pile j of the N piles: P(j) = product over k != j, ascending, of
// the pair factor f(j, k) (P = 1 for N = 1), with a = (along j - along k)/D,
// c = (across j - across k)/D and s = sign:
//   side by side, |a| < 1e-5:     f = min(1, 0.64 |c|^0.34); 1 for |c| > 5
//   in line, |c| < 1e-6:          j leads when a s > 0:
//                                 lead  f = min(1, 0.70 |a|^0.26)
//                                 trail f = min(1, 0.48 |a|^0.38); 1 for |a| > 8
//   skewed otherwise:             r = sqrt(a^2 + c^2), th = atan(|c|/|a|),
//                                 Fs = min(1, 0.64 r^0.34), Fl the lead
//                                 (a s >= 0) or trail form at r,
//                                 f = min(1, sqrt((Fs sin th)^2 + (Fl cos th)^2));
//                                 1 for r > 8
// (the constants and thresholds are single-precision values widened).
// Writes, for rows 1..NGROUP: PMULT(g) = mean of P over the row's piles
// (1.0 for a row of no piles: nothing stands near it), YMULT(g) = 1.0.
// Two piles at one position would give f = 0: check_reduction_estimate refuses them.
void REDFACY(const double& sign);

// REDFACZ(sign): the same for movement along Z (space), sign +1.0 toward +Z,
// -1.0 toward -Z; writes PMULTZ and YMULTZ.
void REDFACZ(const double& sign);

// check_reduction_estimate(): the model check of the estimate, made once when the model is
// prepared, before the first REDFACY or REDFACZ (the echo calls it for
// KREDFAC 1 and 3 only). Throws ModelRefused naming the input file when
//   - a head diameter the spacing ratio divides by is 0 or less: row 1's
//     (IAVGDIAM not 1: every pair is measured in it), or that of every row
//     with at least one pile (IAVGDIAM = 1);
//   - two piles of the arrangement stand at one position for an estimate
//     (along ratio below 1e-5 and no across offset): their pair factor
//     would be 0 and take every p-multiplier of both rows to 0, removing
//     the lateral soil resistance; both directions are checked in space;
//   - the work arrays of the model's total pile count cannot be obtained.
// Sizes the work arrays of the estimate for the total pile count.
void check_reduction_estimate();

// GFACTYZ(u, p, iter, torsonly): the applied factors of the space analysis
// for the direction of the cap's lateral movement.
//   u        (in, 6) cap displacement: DISP X, Y, Z, ROT X, Y, Z
//   p        (in, 6) cap load vector of the current load step
//   iter     (in) the solver's iteration number in the load step, from 1
//   torsonly (in) 1: the case's only cap load is the moment about X
// Steps (KREDFAC from GRPSCAL; nothing at all for KREDFAC <= 0, whose
// factors stay as the arrangement gave them):
//   0. A component of u(2..3) (of p(2..3)) within 1E-12 of the largest of
//      u(1..3) (of p(1..3)) counts as 0: at round-off it has no sense.
//   1. KREDFAC 1: REDFACY(+1 when u(2) >= 0 else -1; while u(2) is 0, by
//      p(2) alike), REDFACZ(likewise u(3), p(3)),
//      then PMULTIN, YMULTIN := PMULT, YMULT (the Y factors).
//   2. KREDFAC 3: the same with the senses of DEFMOVY and DEFMOVZ.
//   3. wy, wz = |u(2)|, |u(3)|; both 0: |p(2)|, |p(3)|; these 0 too: 1, 0.
//   4. KREDFAC 3 or 4: wy, wz = |DEFMOVY|, |DEFMOVZ|; both 0: 1, 1.
//   5. iter > 20 and torsonly = 1: KREDFAC 1 estimates again with +1, +1,
//      copies the Y factors and takes 1, 1; KREDFAC 2 takes 1, 1.
//   6. cy, cz = (wy, wz) / sqrt(wy^2 + wz^2).
//   7. rows 1..NGROUP: PMULT = sqrt((PMULTIN cy)^2 + (PMULTZ cz)^2),
//      YMULT = sqrt((YMULTIN cy)^2 + (YMULTZ cz)^2).
// PMULTIN, YMULTIN hold the factors for movement along Y, PMULTZ, YMULTZ
// those along Z (as entered for KREDFAC 2 and 4). The space solver calls it
// at the start of every iteration when KREDFAC > 0, and the numerical
// stiffness before each of its perturbed force evaluations.
void GFACTYZ(const Vec6& u, const Vec6& p, const int& iter, const int& torsonly);

// resolved_sense(v, resolution, previous): the sense of a movement or load
// v for REDFACY and REDFACZ: +1.0 or -1.0 by the sign of v when |v| is above
// `resolution` (what the solve resolves of it: below, its sign is round-off
// or the piles' noise, and a model and its mirror would take the two senses
// for one state), else `previous`, the sense in force, unchanged.
double resolved_sense(const double& v, const double& resolution, const double& previous);

// plane_movement_sense(uy, ures, py, pres, previous): the sense of the cap's
// lateral movement in a plane solve, for REDFACY with KREDFAC 1: that of the
// lateral displacement uy (DISP Y, length) when |uy| is above ures; while
// the cap has not moved by that much, that of the solve's lateral load py
// (force) when |py| is above pres; else `previous`.
double plane_movement_sense(const double& uy, const double& ures, const double& py, const double& pres,
                            const double& previous);

// movement_factors(my, mz): the applied factors of a cap moving along
// (my, mz) in the horizontal plane (Y and Z, any positive scale), for a solve
// that does not iterate on a rigid cap's displacement (a plate cap): GFACTYZ
// with the displacement (0, my, mz, 0, 0, 0) at the first iteration.
// KREDFAC 1 estimates the two directions for the senses of my and mz (+1 for
// 0), 3 for those of the defined movements; the weights are |my|, |mz| (Y
// alone when both are 0) for 1 and 2, the defined movements for 3 and 4.
// Nothing for KREDFAC <= 0.
void movement_factors(const double& my, const double& mz);

}  // namespace klova
