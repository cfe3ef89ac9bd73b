// capmove.hpp - the soil movement that the face of an embedded pile cap
// meets: the passive resistance of the cap acts against the cap's
// displacement relative to it, as the p-y springs of the piles act against
// each node's deflection relative to the soil.
#pragma once

namespace klova {

// cap_face_movement(sy, sz): the soil movement at the cap face, in the
// global axes (length): the mean over the pile rows 1..NGROUP of the
// movement at each row's head (node 1), sampled as the pile analyses sample
// it (the soil-movement table times MOVFAC, or the pile's own profile of the
// current load, which replaces the table; nothing above the ground), and
// turned back from the pile's axes into the horizontal movement whose part
// normal to the pile it is:
//   plane: sY = y / sin(pi/2 - BATANG); sz = 0
//   space: U = y cos T - z sin T, V = y sin T + z cos T, W = U / sin B,
//          sY = W cos A - V sin A, sZ = W sin A + V cos A
// (a vertical pile: the head's movement as sampled). A pile whose axis lies
// within 1e-6 of the horizontal adds its V alone. sy = sz = 0 exactly when no
// soil movement acts (no table and no pile profile) or there are no rows.
// Runs on the calling thread, never inside a parallel region: it rewrites
// the rows' per-pile table (SMTABPILE), as the pile analyses do.
void cap_face_movement(double& sy, double& sz);

}  // namespace klova
