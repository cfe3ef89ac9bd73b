// capbalance.hpp - the balance a cap state must meet to be accepted: each
// component of its residual (each force, each moment) within a part of
// that component's own scale.
//
// A residual measured against the whole load lets a small component go:
// 100 lb across under 200 kips down passes with its lateral residual at
// 160 lb, a part in a thousand of the whole. A residual measured against
// what the load and the heads carry fails a step carried by loads along
// the piles (a soil movement, distributed loads, no cap load): the heads
// then carry round-off, and round-off over round-off is about 1 whatever
// the state. So each component is weighed against what is in play in it:
// what the load puts in it, what the pile heads carry in it, and what the
// loads along the piles put in it; and a component with nothing in play is
// judged against what the arithmetic and the piles' own tolerance resolve
// (balance_scales).
//
// Both cap solvers judge every state they accept by balance_ratio, after
// their convergence test and after the acceptance of a stalled step
// (stallaccept.hpp). All routines run on the solver's (calling) thread,
// after a group force evaluation, whose per-pile forces and along-pile
// loads they read.
#pragma once

#include <span>

namespace klova {

// The most a state a cap solver accepts may be out of balance, as a part
// of each component's scale (balance_ratio). Far above what a converged
// state keeps (the round-off and the piles' noise, parts in a million at
// TOLCAP and TOLLLP 1E-5), far below an imbalance that would change a
// design.
inline constexpr double kBalanceBound = 1.0e-3;

// The floor of arithmetic, in units in the last place of the sums the
// residual is formed from (see balance_scales and arithmetic_floor).
inline constexpr double kFloorUlps = 64.0;

// A point of definition, for the balance: its coordinates and which of
// its components carry a given load. Empty spans: no point.
struct BalancePoint {
  std::span<const double> xyz;  // x, y (plane) or x, y, z (space), length
  std::span<const int> given;   // per component (n): 1 the load is given, 0 the displacement
};

// moment_length(n, K, lever): the length over which a force weighs as much
// as a moment in a cap vector: max(lever, sqrt(kr / kt)), kt and kr the
// softest translation and rotation stiffnesses of the tangent K (n x n,
// column order): one over the largest magnitude of the diagonal of K's
// inverse among the translations, likewise the rotations (every other
// component free to follow; signs ignored: the solvers' tangents differ
// in sign). lever alone when K cannot be inverted or such an entry is 0 or
// not finite. A single pile at the origin (lever 0) gets the length at
// which its rotation and sway stiffnesses balance.
//   n      3 (plane: translations 1, 2, rotation 3) or 6 (space:
//          translations 1..3, rotations 4..6).
//   K      n x n (n * n entries); lever >= 0 (length).
double moment_length(const int n, std::span<const double> K, const double lever);

// The scale of each component of a cap residual and the floor below which
// no imbalance in it can be told (force, or force x length for the
// moments; 0-based components in the solver's order).
struct BalanceScales {
  double scale[6] = {};  // what is in play in the component, or what the piles' tolerance resolves
  double floor[6] = {};  // what the arithmetic resolves
};

// balance_scales(n, load, K, lever, point): the scales of the state of the
// last group force evaluation, every moment taken about the point of
// definition (about the origin without one). For component k:
//   scale(k) = the largest of |load(k)|; sum over the piles i = 1..NGROUP
//     of |row i of PILEARR.HEADFORCE in k| (what the heads carry in it);
//     sum over the piles of what the loads along them put in k
//     (along_load, both directions): for a load W per unit length along
//     lateral axis e of pile i, at distance s from its head h along its
//     axis a, NPILEROW times integral |W| |e_k| ds for a force, and
//     integral |W| (|((h - c) x e)_k| + s |(a x e)_k|) ds for a moment (c
//     the point); and the piles' tolerance, what the group's stiffness
//     does over a deflection of GRPDATA.TOLLLP: TOLLLP |K(k, k)| for a
//     force, TOLLLP |K(k, k)| / moment_length for a moment (none when that
//     length is 0) plus |c| times the largest force's;
//   floor(k) = the arithmetic floor, kFloorUlps eps times the sums the
//     component is formed from (for the forces: |forces of load| + the
//     heads' force norms + the loads along the piles; for the moments:
//     |moments of load| + the heads' moment norms + (lever + |c|) times
//     their force norms + the loads' moments along the piles).
// A component with nothing in play is thus weighed against what piles
// converged to TOLLLP resolve (its balance within kBalanceBound of that is
// a deflection of a thousandth of TOLLLP), and nothing is asked below the
// rounding of its sums.
//   n      3 (plane: forces 1, 2, moment 3) or 6 (space: forces 1..3,
//          moments 4..6); at most the size of every span.
//   load   the load of the state's fraction at the origin.
//   K      a tangent of the step, n x n in column order.
//   lever  stall_lever(), the largest distance of a pile head from the
//          origin (length).
//   point  a point of definition (moments about it), or none.
BalanceScales balance_scales(const int n, std::span<const double> load, std::span<const double> K,
                             const double lever, const BalancePoint& point = {});

// balance_ratio(n, load, r, K, lever, point): how far a cap state is from
// balancing its load, as a part of each component's scale: the largest
// over the components k of |r(k)| / max(scale(k), floor(k) /
// kBalanceBound) (balance_scales), so that a ratio within kBalanceBound
// is each component within kBalanceBound of its scale or within its
// floor. At a point of definition the load and r are taken about the point
// and the components whose displacement is prescribed are left out of r:
// their reactions take them. 0 for a zero residual; infinite for a
// component over a scale and floor of 0, and for a residual that is not
// finite.
//   r      the residual at the state: the load less the forces the piles
//          and the cap term carry (n entries); the rest as balance_scales.
double balance_ratio(const int n, std::span<const double> load, std::span<const double> r,
                     std::span<const double> K, const double lever, const BalancePoint& point = {});

}  // namespace klova
