// mctables.hpp - the moment-curvature tables MCTABLES: the user sets and the
// sets of the nonlinear cross sections, each with its bilinear form and the
// capacity values taken from it.
//
// Written once per run by the input echo (build_mc_tables, tablej.hpp) on the
// calling thread, before the main loop; afterwards read only, by the
// nonlinear flexural rigidity of the single-pile analyses (PILEEI, MCURVEI)
// inside the parallel pile loops.
//
// Index s = 1..150 the set (1..NMCUSER the user sets, then the sets of the
// nonlinear cross sections in cross-section order: about z and, in space,
// about y), c = 1..25 a curve of the set (one per axial load), k a point.
// The set index varies fastest, then the curve, then the point.
//
// About 24 MB: never build a temporary of the block; reset_blocks() clears it
// in place.
#pragma once

#include "core/farray.hpp"

namespace klova {

inline constexpr int MAXMCTSET = 150;  // sets of MCTABLES
inline constexpr int MAXMCTCRV = 25;   // curves of one set
inline constexpr int MAXMCTPTS = 400;  // points of one curve
inline constexpr int MAXMCTBL = 10;    // points of a bilinear form (3 symmetric, 5 non-symmetric used)

struct MCTABLES_t {
  template <class T>
  using PS = FArray<T, E1<MAXMCTSET>>;  // (s)
  template <class T>
  using PC = FArray<T, E1<MAXMCTSET>, E1<MAXMCTCRV>>;                      // (s, c)
  using PP = FArray<double, E1<MAXMCTSET>, E1<MAXMCTCRV>, E1<MAXMCTPTS>>;  // (s, c, k)
  using PB = FArray<double, E1<MAXMCTSET>, E1<MAXMCTCRV>, E1<MAXMCTBL>>;   // (s, c, k) bilinear form

  int NMCSET = 0;       // sets counted by the echo: NMCUSER (the user sets), in every run
  PS<int> MCNCURV;      // curves of set s, 0..25
  PC<double> MCAXLOAD;  // (s, c) axial load of curve c (force), increasing with c
  PC<int> MCNPTS;       // (s, c) points of curve c, 0..399
  PC<int> NPTSBL;       // (s, c) points of the bilinear form of curve c: 3 symmetric, 5 non-symmetric
  PS<int> IBILIN;       // 1: set s has a bilinear form, 0: not
  PP MCMOM;             // (s, c, k) moment of point k (force x length)
  PP MCCURV;            // (s, c, k) curvature of point k (1/length), increasing with k
  PB MOMBL;             // (s, c, k) moment of point k of the bilinear form
  PB CURVBL;            // (s, c, k) curvature of point k of the bilinear form
  // Capacity values of a bilinear set, copied from the yield points of its
  // bilinear form (symmetric: point 2; non-symmetric: point 2 negative side,
  // point 4 positive side).
  PS<int> MCCAPSET;     // 1: set s is evaluated from the capacity values (= IBILIN)
  PC<double> MCCAPCV1;  // (s, c) capacity curvature: symmetric sections, negative side of non-symmetric ones
  PC<double> MCCAPM1;   // (s, c) capacity moment that goes with MCCAPCV1
  PC<double> MCCAPCV2;  // (s, c) capacity curvature: zero or positive side, non-symmetric (0 symmetric)
  PC<double> MCCAPM2;   // (s, c) capacity moment that goes with MCCAPCV2
};

inline MCTABLES_t MCTABLES{};

}  // namespace klova
