// capsprings.hpp - the springs under the plate: nodal, distributed,
// concentrated and edge stiffnesses of the deck and the pile heads, added
// element by element inside CAPSTIFF.
#pragma once

#include <functional>

#include "capplate/capctrl.hpp"
#include "capplate/pointrows.hpp"
#include "core/farray.hpp"
#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// The arrays the springs read (and ELVEC, NSNOD they change), as CAPSTIFF
// received them.
struct PlateSprings {
  const PLATESTORE_t::View<double, 2>& ASDIS;  // accumulated displacements of the converged steps
  const PLATESTORE_t::View<double, 2>& TSDIS;  // increment of the current step
  const PLATESTORE_t::View<double, 2>&
      ELVEC;  // element residuals: spring forces subtracted, head forces added
  const PLATESTORE_t::View<double, 2>& NODSTF;  // nodal stiffness values
  const PLATESTORE_t::View<double, 2>& DISSTF;  // distributed stiffness values (per unit area)
  const PLATESTORE_t::View<double, 2>& CONSTF;  // concentrated stiffness values
  const PLATESTORE_t::View<double, 2>& CTSTXY;  // pile heads: natural coordinates in their elements
  const PLATESTORE_t::View<double, 2>& EDGSTF;  // edge stiffness values (per unit length)
  const PLATESTORE_t::View<double, 2>& CSTFXY;  // concentrated stiffnesses: natural coordinates
  const PLATESTORE_t::View<int, 1>& NSNOD;      // nodes of the nodal stiffnesses (negated once placed)
  const PLATESTORE_t::View<int, 1>& DSELM;      // elements of the distributed stiffnesses
  const PLATESTORE_t::View<int, 1>& CSELM;      // elements of the concentrated stiffnesses
  const PLATESTORE_t::View<int, 1>& CTELM;      // elements of the pile heads
  const PLATESTORE_t::View<int, 2>& ESCOD;      // element, side, plate component of each edge stiffness
  const PLATESTORE_t::View<int, 2>& ELNOD;      // connectivity
  const PLATESTORE_t::View<double, 2>& XYNOD;  // node coordinates (the elements sharing a pile head)
};

// add_element_springs(e, EKEL, s, code): the springs on element e, the current element
// of CAPSTIFF (its nodes in ELXY), added in this order:
//  1. nodal: each entry once per pass, in the first element holding its node
//     (the entry's node negated; CAPSTIFF restores the signs after the pass);
//  2. distributed: N_a dV v on the diagonal, integrated with the element rule;
//  3. concentrated: N_a v at the point;
//  4. edge: the edge rule's shares on the side's nodes;
//  5. pile heads (KPILE > 0): the plate displacements at the head d = B u
//     (B from head_displacement_rows, u the element's 54 values of ASDIS + TSDIS) turned
//     into group axes, p = TPILE' d, and carried to the head on its rigid
//     arm (head_offset, offset_motion); the head stiffness S (PILESTIF,
//     fixed steps, no history; made symmetric, each coupling pair by its
//     geometric mean, 0 when they differ in sign) and forces F (PILEHEAD)
//     of pile k, both in group axes and carried back to the plate point
//     through the arm (offset_stiffness, offset_forces);
//     with S' = TPILE S TPILE' the element gets B' (-S') B in its
//     matrix and B' TPILE F in its forces: the forces are the pile's own,
//     the tangent the symmetric part of their derivative by geometric means
//     (sqrt|S(i, j)| sqrt|S(j, i)| with their common sign, 0 where the signs
//     differ), the derivative itself where the pile's stiffness is
//     symmetric. Trace lines "DDD  ", "DD2  ", "SS2  ", "SS   " on
//     PLATETRACE. A head on a side or a node (point_shares) takes the mean
//     d of the displacements of the elements that share it; its S and F are
//     formed once, at the share of the lowest element, and each share e
//     gets, with its weight w, w B_e' (-S') B_e and w B_e' (TPILE F + S'
//     (B_e u - d)): together the pile's forces at the mean, each share's
//     tangent the symmetric part of the derivative of its forces.
// Every spring adds c on the diagonal and subtracts c u from ELVEC(., e), u =
// ASDIS + TSDIS; values below 1.0E-30 in magnitude are passed over (edge
// values are not). The pile routines run with MOVFAC 1 (the soil movement of
// the case at full value), KWARNREC 0 and IRESPASS 0, on the calling thread.
// code (in/out): a pile routine's non-zero code (3: a pile below the deepest
// layer, its message written by the pile set-up) is returned and the element
// left unfinished.
void add_element_springs(int e, FArray<double, E1<54>, E1<54>>& EKEL, const PlateSprings& s, int& code);

// for_each_deck_spring(e, s, code, at): the deck's springs on element e
// (steps 1 to 4 above, in their order, the element's nodes in ELXY): at(a,
// d, c) for every amount c a spring puts on the diagonal of local node a
// (1..NNODE), plate component d (1..6); the spring's force on the plate is
// -c u there. Nodal entries are negated as they are placed: the caller
// restores their signs after its pass over the elements. False when the
// element rule ended the run (code 90).
bool for_each_deck_spring(int e, const PlateSprings& s, int& code, const std::function<void(int, int, double)>& at);

// The pile routines the plate calls: PILEHEAD and PILESTIF of the group
// solution; tests put linear piles in their place.
struct PlatePileCalls {
  void (*head)(const int& pile, Vec6& P, const Vec6& d, int& code);
  void (*stif)(const int& pile, Mat6& Kh, const Vec6& d, const Vec6& du, const int& it, const int& sw,
               int& code);
};
PlatePileCalls& plate_pile_calls();

// Sets the run state the plate's pile analyses run with: the soil movement
// of the case at its full value, no warning records, nothing stored.
void plate_pile_state();

}  // namespace klova
