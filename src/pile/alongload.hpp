// alongload.hpp - what the loads along a pile put on it in its last lateral
// analysis: the distributed loads and the soil's push from a movement.
//
// The head forces of a pile loaded along its length are the difference of
// two large integrals (the loads and the soil's resistance to them), so
// what the heads carry says nothing of how large the forces in play are: a
// pinned pile in moving soil carries next to nothing at its head while the
// soil pushes it with many kips. The cap solvers weigh the balance of such
// a state against these loads (capbalance.hpp).
//
// Each lateral analysis writes its own pile's entry when it closes, from
// the parallel pile loops: no two threads share an entry. Entries are read
// on the solver's thread after the loop.
#pragma once

#include "pile/pileei.hpp"

namespace klova {

// The loads along one pile in one lateral direction of the pile's axes,
// by their magnitude: with W(s) the load per unit length at distance s
// from the head along the axis (the distributed load plus the secant
// modulus times the soil movement, as the analysis applied it),
//   force = integral |W(s)| ds,  moment = integral |W(s)| s ds
// (force, and force x length about the head), by the trapezoidal rule
// over the nodes, as the head force is formed.
struct AlongLoad {
  double force = 0.0;   // (force)
  double moment = 0.0;  // (force x length)
};

// store_along_load(pile, N, h, Wy, Wz): pile's entry (1..NGROUP+1) := the
// loads of working points 4..N+4 (nodes 1..N+1, spacing h > 0) of Wy
// (along the pile's y axis) and Wz (its z axis; the plane passes a zero
// profile).
void store_along_load(const int pile, const int N, const double h, const WPtReal& Wy, const WPtReal& Wz);

// along_load(pile, dir): the entry of pile (1..NGROUP+1) in direction dir
// (1 the pile's y axis, 2 its z axis) as its last closed lateral analysis
// left it; zeros before any.
const AlongLoad& along_load(const int pile, const int dir);

}  // namespace klova
