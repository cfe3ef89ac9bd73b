// numstiff.hpp - tangents of the space cap solution by central differences
// of whole group evaluations: NUMSTIFF differentiates the group force vector
// with the reduction factors re-evaluated at every perturbed displacement,
// NUMSTIFFP the passive resistance of the embedded cap.
//
// Matrices are 6x6 in column order (Mat6); K(i, j) is the change of force
// component i per unit change of displacement component j, with the sign of
// the vector differentiated. Both run on the calling thread; each group
// evaluation opens its own parallel pile loop.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// NUMSTIFF(K, u, du, p, it, sw, torsonly, code): K (out) = the derivative of
// FVEC at the cap displacements u (in; never changed: the perturbations act
// on a work copy). Steps h, r as PILESTIF (stiff.hpp). Twelve evaluations:
// u(1) + h, u(2) + h, u(3) + h, u(4) + r, u(5) + r, u(6) + r, then the same
// components minus their steps, one at a time, the component perturbed last
// restored exactly before the next; each evaluation calls
// GFACTYZ(w, p, it, torsonly) and then FVEC(F, w). Column j = (F+ - F-) /
// s(j) x 0.5. All 36 entries written; not symmetrised.
//   du        in: the previous Newton increment (selects the steps)
//   p         in: the cap load vector of the load step (GFACTYZ weights)
//   it        in: iteration number within the load step, from 1
//   sw        in: 1 keeps the large steps (soil movements, point of definition)
//   torsonly  in: 1 when the case's only cap load is the moment about X
//   code      in/out run code, handed to every evaluation, not tested.
// Side effect: PMULT and YMULT are left as the last GFACTYZ set them (at
// u(6) - r, whose lateral components are those of u), and with KREDFAC 1
// or 3 the direction arrays likewise.
void NUMSTIFF(Mat6& K, const Vec6& u, const Vec6& du, const Vec6& p, const int& it, const int& sw,
              const int& torsonly, int& code);

// NUMSTIFFP(K, u, du, it, sw, code): K (out) = the derivative of CAPPASV at
// u by the same steps, perturbations and formation as NUMSTIFF, with
// CAPPASV(F, w) in place of the GFACTYZ and FVEC pair. The reduction
// factors are not re-evaluated. u is never changed.
void NUMSTIFFP(Mat6& K, const Vec6& u, const Vec6& du, const int& it, const int& sw, int& code);

}  // namespace klova
