// samplers.hpp - the node samplers: the distributed load and the soil
// movement of every node of a pile, from the pile's profiles of the current
// load case or combination and from the soil-movement table, and the
// clearing of a node array.
//
// The single-pile analyses call them before each lateral analysis of a pile,
// inside the per-pile parallel loops: each call reads one pile's profile or
// table columns and writes only the caller's array.
#pragma once

#include "soil/pynode.hpp"

namespace klova {

// Samplers of the pile's load profiles. For every node k = 1..N+1 of pile
// `pile` (N the increments of its property), at d = XNODE2(pile, k) -
// XHEADP(pile), the node's distance along the pile from the head:
//   d outside the profile's first..last depth:      0 (not the end value)
//   else, with the first profile point j >= 2 whose depth D >= d and the
//   point before it at E:
//     |D - E| < 1e-5:  the mean of the two points' values
//     otherwise:       linear between them.
// A node exactly at a step (two points at one depth) takes the value of the
// step's first point, since the search stops there; a one-point profile
// gives its value at its own depth only.
//   DLOADNODY: DLDEPTH, DLOADY (NDLPTS points), the distributed load along Y
//   DLOADNODZ: DLDEPTH, DLOADZ (NDLPTS points), along Z
//   SMOVENODY: SMDEPTH, SMOVEY (NSMPTS points), the soil movement along Y
//   SMOVENODZ: SMDEPTH, SMOVEZ (NSMPTS points), along Z
// The callers call a sampler only for a pile whose profile has points (a
// profile without points leaves the values as they are). idum is not read.
// pile: 1..NGROUP. values (out): one value per node, 1..N+1.
void DLOADNODY(int& idum, int& pile, NodeVec& values);
void DLOADNODZ(int& idum, int& pile, NodeVec& values);
void SMOVENODY(int& idum, int& pile, NodeVec& values);
void SMOVENODZ(int& idum, int& pile, NodeVec& values);

// Samplers of the soil-movement table (TABLE J2) as SMTABPILE left it for
// the pile (SMTABDEP, SMTABY or SMTABZ, NMOVE points). For every node
// k = 1..N+1 at its depth z = XNODE(pile, k):
//   z above the ground surface (XHEADP + GROUNDREL > z), above the first
//   or below the last table depth:                   0
//   else, with the first table point j >= 2 whose depth D >= z and the
//   point before it at E:
//     |D - E| < 1e-5:  (m(j) + m(j-1)) / 2 x MOVFAC
//     otherwise:       the linear value between them x MOVFAC.
// Called only when NMOVE > 0 (with NMOVE <= 0 the values are left as they
// are). pile: 1..NGROUP+1. values (out): one movement per node, 1..N+1.
void SMTABNODY(int& pile, NodeVec& values);
void SMTABNODZ(int& pile, NodeVec& values);

// Sets the N+1 values of pile `pile`'s node array to 0 (N the increments of
// its property); nothing when N + 1 < 1.
void ZERONODES(int& pile, NodeVec& values);

}  // namespace klova
