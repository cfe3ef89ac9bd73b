// capelfor.hpp - the deck's loads on the plate elements at the load factor
// of the step.
#pragma once

#include "capplate/capctrl.hpp"

namespace klova {

// The load factor of the current time: (TCUR - TINI) / (TEND - TINI), 1 when
// TEND equals TINI.
double plate_load_factor();

// CAPELFOR(...): adds to ELVEC(., e) the loads of the deck at the load
// factor LFAC (plate_load_factor):
//   nodal: LFAC times the values, in the first element (element order, then
//          local node order) that holds the node; a node in no element takes
//          nothing (the deck checks refuse such a node);
//   distributed: LFAC v N_a dV over the element (element rule, JACOB2);
//   concentrated: LFAC v N_a at the point's natural coordinates;
//   edge: the edge rule's shares on the side's nodes, in full at every step
//         (not scaled by LFAC).
// Scaled values below 1.0E-30 in magnitude are passed over (edge values are
// not). code (in/out): a distributed load on an element with a non-positive
// Jacobian ends the run (code 90, JACOB2).
void CAPELFOR(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& ELVEC,
              const PLATESTORE_t::View<double, 2>& NODLOD, const PLATESTORE_t::View<double, 2>& DISLOD,
              const PLATESTORE_t::View<double, 2>& CONLOD, const PLATESTORE_t::View<double, 2>& EDGLOD,
              const PLATESTORE_t::View<double, 2>& CLODXY, const PLATESTORE_t::View<int, 1>& NLNOD,
              const PLATESTORE_t::View<int, 1>& DLELM, const PLATESTORE_t::View<int, 1>& CLELM,
              const PLATESTORE_t::View<int, 2>& ELCOD, const PLATESTORE_t::View<int, 2>& ELNOD, int& code);

// deck_lateral_load(...): the deck's loads in the plane of the plate at the
// full load factor, summed: fy (out) along group Y (plate component 2), fz
// (out) along group Z (plate component 1), in the deck's force unit. Each
// record gives its own components only: nodal and concentrated values,
// distributed values times their element's area (the element rule on its
// Jacobian), edge values integrated along their side (integrate_along_side);
// a moment about the normal adds nothing (it has no resultant force).
// Records the deck reader refuses (a node in no element, a point in none)
// add nothing. The current element (ELXY) is left as the last one met.
// parts (out, when given): the sum of the magnitudes of the parts summed,
// the scale of the sums' round-off.
void deck_lateral_load(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& NODLOD,
                       const PLATESTORE_t::View<double, 2>& DISLOD, const PLATESTORE_t::View<double, 2>& CONLOD,
                       const PLATESTORE_t::View<double, 2>& EDGLOD, const PLATESTORE_t::View<int, 1>& DLELM,
                       const PLATESTORE_t::View<int, 1>& CLELM, const PLATESTORE_t::View<int, 2>& ELCOD,
                       const PLATESTORE_t::View<int, 2>& ELNOD, double& fy, double& fz,
                       double* parts = nullptr);

}  // namespace klova
