// fvec.cpp - FVEC, the space group force vector.
#include "group/fvec.hpp"

#include "core/atomiccode.hpp"
#include "core/matvec.hpp"
#include "core/setthrds.hpp"
#include "core/team.hpp"
#include "group/pilehead.hpp"
#include "group/piletran.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/workarrays.hpp"

namespace klova {

void FVEC(Vec6& F, const Vec6& u, int& code) {
  auto& R = RUNOPTS;
  auto& PILEFORCE = PILEARR.HEADFORCE;
  const int ngroup = GRPSCAL.NGROUP;

  // 1. Clear the sum and the rows.
  F.fill(0.0);
  for (int i = 1; i <= ngroup; ++i)
    for (int k = 1; k <= 6; ++k) PILEFORCE(i, k, 1) = 0.0;

  // 2.-3. Team size, then the clock.
  const int report = 0;
  SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), ngroup, report);
  const double t0 = wall_seconds();

  // 4. One row per iteration with its own code word (see FVEC2D).
  const int entry = get_code_atomic(code);
  PileCodes pcode;
  parallel_rows(1, ngroup, [&](const int i) {
    int c = entry;
    Mat6 A, B, C, D;
    PILETRAN(i, A, B, C, D);
    Vec6 d, P, row;
    MATVEC6(d, B, u, 1);  // cap displacements moved to the head
    PILEHEAD(i, P, d, c);
    MATVEC6(row, A, P, 1);  // head forces moved to the origin
    pcode(i) = c;
    if (c == 0) {
      for (int k = 1; k <= 6; ++k) PILEFORCE(i, k, 1) = row(k);
    }
  });
  R.TPARSOLV += wall_seconds() - t0;

  // 5. The sum in row order, on this thread.
  for (int i = 1; i <= ngroup; ++i)
    for (int k = 1; k <= 6; ++k) F(k) += PILEFORCE(i, k, 1);
  code = lowest_pile_code(entry, pcode, ngroup);
}

}  // namespace klova
