// centraldiff.hpp - the central-difference pattern of the space tangents
// (HEADJAC, PILESTIF, NUMSTIFF, NUMSTIFFP): twelve evaluations of a
// six-component response, one displacement component moved at a time.
#pragma once

#include "core/matvec.hpp"
#include "core/vec.hpp"

namespace klova {

// central_differences(K, u, h, r, eval): K (out, 6x6 column order), column
// j = (F+(j) - F-(j)) / s(j) x 0.5, s = h for j = 1..3 and r for j = 4..6.
// eval(F, w) gives the response F (out) at w. The evaluations run in this
// order: w = u with w(j) = u(j) + s(j) for j = 1..6, then with u(j) - s(j)
// for j = 1..6, on a work copy w; the component moved last is put back from
// u (exactly, never by subtracting the step) before the next one moves. The
// order is part of the result: every pile analysis starts from the state the
// previous one left. u is only read. All 36 entries of K are written.
template <class Eval>
void central_differences(Mat6& K, const Vec6& u, const double h, const double r, Eval&& eval) {
  Vec6 w = u;
  Vec6 Fp[7], Fm[7];
  for (int j = 1; j <= 6; ++j) {
    const double s = j <= 3 ? h : r;
    w(j) = u(j) + s;
    eval(Fp[j], w);
    w(j) = u(j);
  }
  for (int j = 1; j <= 6; ++j) {
    const double s = j <= 3 ? h : r;
    w(j) = u(j) - s;
    eval(Fm[j], w);
    w(j) = u(j);
  }
  for (int j = 1; j <= 6; ++j) {
    const double s = j <= 3 ? h : r;
    for (int i = 1; i <= 6; ++i) K(i, j) = (Fp[j](i) - Fm[j](i)) / s * 0.5;
  }
}

}  // namespace klova
