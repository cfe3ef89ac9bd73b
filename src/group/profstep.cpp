// profstep.cpp - DLOADSAVE, SMOVESAVE, DLOADFRAC, SMOVEFRAC.
#include "group/profstep.hpp"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

using Prof = WrkArr<double, 2>;

// The team of the case's pile loops.
int threads() {
  return loop_threads(RUNOPTS.NTHRUSER, GRPSCAL.NGROUP);
}

// to(p, k) := from(p, k) for points 1..201 of pile p.
void copy_profile(const Prof& to, const Prof& from, int p) {
  for (int k = 1; k <= wrkext::PROF_POINTS; ++k) to(p, k) = from(p, k);
}

// to(p, k) := from(p, k) x f for points 1..201 of piles 1..NGROUP, the
// piles over the case's team (each pile's points are its own); a factor of
// 1.0 reproduces the copy exactly.
void scale_profiles(const Prof& toy, const Prof& fromy, const Prof& toz, const Prof& fromz, double f) {
  parallel_rows(1, GRPSCAL.NGROUP, threads(), [&](const int p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) toy(p, k) = fromy(p, k) * f;
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) toz(p, k) = fromz(p, k) * f;
  });
}

}  // namespace

void DLOADSAVE() {
  auto& P = PILEARR;
  parallel_rows(1, GRPSCAL.NGROUP, threads(), [&](const int p) {
    copy_profile(P.DLOADY0, P.DLOADY, p);
    copy_profile(P.DLOADZ0, P.DLOADZ, p);
  });
}

void SMOVESAVE(int& flag) {
  auto& P = PILEARR;
  const int NGROUP = GRPSCAL.NGROUP;
  // moved[p - 1]: pile p has a movement; each pile sets only its own.
  std::vector<char> moved(static_cast<std::size_t>(std::max(NGROUP, 0)), 0);
  parallel_rows(1, NGROUP, threads(), [&](const int p) {
    copy_profile(P.SMOVEY0, P.SMOVEY, p);
    copy_profile(P.SMOVEZ0, P.SMOVEZ, p);
    // "> 0" is false for a NaN, so a NaN alone does not mark movement.
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k)
      if (std::abs(P.SMOVEY0(p, k)) > 0.0 || std::abs(P.SMOVEZ0(p, k)) > 0.0) {
        moved[static_cast<std::size_t>(p - 1)] = 1;
        break;
      }
  });
  flag = std::find(moved.begin(), moved.end(), 1) != moved.end() ? 1 : 0;
}

void DLOADFRAC(const double& f) {
  auto& P = PILEARR;
  scale_profiles(P.DLOADY, P.DLOADY0, P.DLOADZ, P.DLOADZ0, f);
}

void SMOVEFRAC(const double& f) {
  auto& P = PILEARR;
  scale_profiles(P.SMOVEY, P.SMOVEY0, P.SMOVEZ, P.SMOVEZ0, f);
}

}  // namespace klova
