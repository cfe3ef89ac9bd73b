// profstep.cpp - DLOADSAVE, SMOVESAVE, DLOADFRAC, SMOVEFRAC.
#include "group/profstep.hpp"

#include <cmath>

#include "model/blocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

using Prof = WrkArr<double, 2>;

// to(p, k) := from(p, k) for piles 1..NGROUP and points 1..201.
void copy_profile(const Prof& to, const Prof& from) {
  const int NGROUP = GRPSCAL.NGROUP;
  for (int p = 1; p <= NGROUP; ++p)
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) to(p, k) = from(p, k);
}

// to(p, k) := from(p, k) x f; a factor of 1.0 reproduces the copy exactly.
void scale_profile(const Prof& to, const Prof& from, double f) {
  const int NGROUP = GRPSCAL.NGROUP;
  for (int p = 1; p <= NGROUP; ++p)
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) to(p, k) = from(p, k) * f;
}

}  // namespace

void DLOADSAVE() {
  copy_profile(PILEARR.DLOADY0, PILEARR.DLOADY);
  copy_profile(PILEARR.DLOADZ0, PILEARR.DLOADZ);
}

void SMOVESAVE(int& flag) {
  flag = 0;
  auto& SMOVEY0 = PILEARR.SMOVEY0;
  auto& SMOVEZ0 = PILEARR.SMOVEZ0;
  copy_profile(SMOVEY0, PILEARR.SMOVEY);
  copy_profile(SMOVEZ0, PILEARR.SMOVEZ);
  // "> 0" is false for a NaN, so a NaN alone does not mark movement.
  const int NGROUP = GRPSCAL.NGROUP;
  for (int p = 1; p <= NGROUP; ++p) {
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      if (std::abs(SMOVEY0(p, k)) > 0.0 || std::abs(SMOVEZ0(p, k)) > 0.0) {
        flag = 1;
        return;
      }
    }
  }
}

void DLOADFRAC(const double& f) {
  scale_profile(PILEARR.DLOADY, PILEARR.DLOADY0, f);
  scale_profile(PILEARR.DLOADZ, PILEARR.DLOADZ0, f);
}

void SMOVEFRAC(const double& f) {
  scale_profile(PILEARR.SMOVEY, PILEARR.SMOVEY0, f);
  scale_profile(PILEARR.SMOVEZ, PILEARR.SMOVEZ0, f);
}

}  // namespace klova
