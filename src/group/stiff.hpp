// stiff.hpp - the tangent stiffness of the space pile group at the cap
// origin (STIFF) and the head stiffness of one space pile (PILESTIF), both
// by central differences of the pile-head response PILEHEAD.
//
// Matrices are 6x6 in column order (Mat6): entry (r, c) is the change of
// force component r per unit change of displacement component c; three
// translations then three rotations, three forces then three moments. Signs
// follow FVEC and PILEHEAD: the forces that the piles apply to the cap.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// STIFF(K, u, du, it, sw, code): tangent stiffness K (out) of the group at
// the cap origin for the cap displacements u (in; length, radians).
// For every pile row i = 1..NGROUP, in one parallel loop with a static
// schedule (team size by SETTHRDS as in FVEC): PILETRAN(i, A, B, C, D);
// d = B u; PILESTIF(i, Kh, d, du, it, sw, code); Kp = A Kh B, stored in
// PILEKCAP(i) (PILEARR.HEADSTIFF) whatever the pile's code. After the loop,
// on the calling thread, K = the sum of the rows in row order, so K is
// bit-identical on any team size; K = 0 with no pile rows. Not symmetrised.
// The loop's wall time goes to TPARSOLV (TPARREP when IRESPASS is not 0).
//   du    in: the cap increment of the previous Newton iteration (it only
//         selects the difference steps, see PILESTIF)
//   it    in: iteration number within the load step, from 1
//   sw    in: 1 keeps the large steps at every iteration (soil movements or
//         a point of definition), else 0
//   code  in/out run code. Every pile is differentiated with all thirteen
//         evaluations and stored whatever the code. Each pile runs with its
//         own code word started from the entry code; on return code keeps a
//         non-zero entry value, else becomes the code of the lowest-numbered
//         pile that failed (0 when none did).
// Called on the calling thread, never inside a parallel region.
void STIFF(Mat6& K, const Vec6& u, const Vec6& du, const int& it, const int& sw, int& code);

// PILESTIF(pile, Kh, d, du, it, sw, code): head stiffness Kh (out) of space
// pile `pile` (1..NGROUP+1) in global axes at its head, for the head
// displacements d (in, global axes; length, radians).
// Steps: h0 = 1e-7 (inch; x 0.0254 metre in SI, single-precision factors
// widened), then the translation step h and rotation step r of PERTSTEP
// (headjac.hpp) from h0 and 1e-11 rad with du, sw and it. One evaluation
// PILEHEAD(pile, F0, d) whose forces are not used (it leaves the pile's
// analysis state as the tangent has always seen it), then the plus side of
// components 1..6, then the minus side, each perturbed component restored
// exactly before the next; column j = (F+(j) - F-(j)) / s(j) x 0.5 with
// s = h for j = 1..3 and r for j = 4..6. All 36 entries are written.
//   du, it, sw  as STIFF.
//   code        in/out run code, handed to every PILEHEAD and not tested.
// Touches no PILEKCAP row. Safe inside the parallel pile loop of STIFF (it
// writes only the pile's own entries) and on the calling thread outside any
// parallel region (the plate model of the cap calls it there).
void PILESTIF(const int& pile, Mat6& Kh, const Vec6& d, const Vec6& du, const int& it, const int& sw,
              int& code);

}  // namespace klova
