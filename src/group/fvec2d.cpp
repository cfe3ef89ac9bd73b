// fvec2d.cpp - FVEC2D, the plane group force vector, and the run code of a
// pile loop.
#include "core/atomiccode.hpp"
#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "group/fvec.hpp"
#include "group/pilehead.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/workarrays.hpp"

namespace klova {

int lowest_pile_code(const int entry, const PileCodes& pcode, const int n) {
  if (entry != 0) return entry;
  for (int i = 1; i <= n; ++i) {
    if (pcode(i) != 0) return pcode(i);
  }
  return 0;
}

void FVEC2D(Vec3& F, const Vec3& u, int& code) {
  auto& R = RUNOPTS;
  auto& PILEFORCE = PILEARR.HEADFORCE;
  const int ngroup = GRPSCAL.NGROUP;

  // 1. Clear the sum and the rows.
  F.fill(0.0);
  for (int i = 1; i <= ngroup; ++i)
    for (int k = 1; k <= 3; ++k) PILEFORCE(i, k, 1) = 0.0;

  // 2.-3. Team size, then the clock.
  const int report = 0;
  SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), ngroup, report);
  const double t0 = wall_seconds();

  // 4. One row per iteration, each with its own code word, so a failing row
  // neither hides nor is hidden by the others and the outcome does not
  // follow thread timing.
  const int entry = get_code_atomic(code);
  PileCodes pcode;
  parallel_rows(1, ngroup, [&](const int i) {
    int c = entry;
    Vec3 row;
    PILEHEAD2D(i, u, row, c);
    pcode(i) = c;
    if (c == 0) {
      for (int k = 1; k <= 3; ++k) PILEFORCE(i, k, 1) = row(k);
    }
  });

  // 5. The sum in row order, on this thread: independent of the team size.
  for (int i = 1; i <= ngroup; ++i)
    for (int k = 1; k <= 3; ++k) F(k) += PILEFORCE(i, k, 1);
  code = lowest_pile_code(entry, pcode, ngroup);

  // 6. A result pass counts as report time.
  const double dt = wall_seconds() - t0;
  if (ANLFLAGS.IRESPASS != 0) {
    R.TPARREP += dt;
  } else {
    R.TPARSOLV += dt;
  }
}

}  // namespace klova
