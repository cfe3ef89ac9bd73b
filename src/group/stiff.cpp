// stiff.cpp - STIFF, PILESTIF: the tangent stiffness of the space group and
// the head stiffness of one pile (contracts in stiff.hpp).
#include "group/stiff.hpp"

#include "core/atomiccode.hpp"
#include "core/setthrds.hpp"
#include "group/centraldiff.hpp"
#include "group/fvec.hpp"
#include "group/headjac.hpp"
#include "group/pilehead.hpp"
#include "group/piletran.hpp"
#include "model/blocks.hpp"
#include "model/clock.hpp"
#include "model/workarrays.hpp"

namespace klova {

void PILESTIF(const int& pile, Mat6& Kh, const Vec6& d, const Vec6& du, const int& it, const int& sw,
              int& code) {
  // 1.-2. The steps of every space tangent.
  double h = 0.0, r = 0.0;
  tangent_steps(du, it, sw, h, r);

  // 3. The unperturbed state first. Its forces are not used, but each pile
  // analysis starts from the state the last one left, so this evaluation
  // keeps the differences as the tangent has always formed them.
  Vec6 F0;
  PILEHEAD(pile, F0, d, code);

  // 4.-6. Plus side of every component, then minus side, each component
  // put back from its saved value; column j the difference over the step.
  central_differences(Kh, d, h, r, [&](Vec6& F, const Vec6& v) { PILEHEAD(pile, F, v, code); });
}

void STIFF(Mat6& K, const Vec6& u, const Vec6& du, const int& it, const int& sw, int& code) {
  auto& R = RUNOPTS;
  // PILEKCAP, the per-pile stiffness at the cap origin, is the work array
  // HEADSTIFF (2501 x 6 x 6), as PILEFORCE of FVEC is HEADFORCE.
  auto& PILEKCAP = PILEARR.HEADSTIFF;
  const int ngroup = GRPSCAL.NGROUP;

  // 1. Clear the rows.
  for (int i = 1; i <= ngroup; ++i)
    for (int c = 1; c <= 6; ++c)
      for (int r = 1; r <= 6; ++r) PILEKCAP(i, r, c) = 0.0;

  // 2.-3. Team size by the rule of the pile loops, then the clock.
  const int report = 0;
  SETTHRDS(R.NTHRUSER, R.NTHRMAX, R.NTHRUSED(1), R.NTHRUSED(2), ngroup, report);
  const double t0 = wall_seconds();

  // 4. One pile per iteration with its own code word (as FVEC): the code
  // returned does not depend on which thread reached a failure first.
  const int entry = get_code_atomic(code);
  PileCodes pcode;
#pragma omp parallel for schedule(static)
  for (int i = 1; i <= ngroup; ++i) {
    int c = entry;
    Mat6 A, B, C, D;
    PILETRAN(i, A, B, C, D);
    Vec6 d;
    MATVEC6(d, B, u, 1);  // cap displacements moved to the head
    Mat6 Kh, KhB, Kp;
    PILESTIF(i, Kh, d, du, it, sw, c);
    // Kp = A Kh B: displacements carried to the head, forces back.
    MATVECN6(KhB, Kh, B, 6);
    MATVECN6(Kp, A, KhB, 6);
    pcode(i) = c;
    for (int cc = 1; cc <= 6; ++cc)
      for (int rr = 1; rr <= 6; ++rr) PILEKCAP(i, rr, cc) = Kp(rr, cc);
  }

  // 5. The loop's time: report time in a result pass.
  const double dt = wall_seconds() - t0;
  if (ANLFLAGS.IRESPASS != 0) {
    R.TPARREP += dt;
  } else {
    R.TPARSOLV += dt;
  }

  // 6. The sum in pile order, on this thread: the same bits on any team.
  K.fill(0.0);
  for (int i = 1; i <= ngroup; ++i)
    for (int c = 1; c <= 6; ++c)
      for (int r = 1; r <= 6; ++r) K(r, c) += PILEKCAP(i, r, c);
  code = lowest_pile_code(entry, pcode, ngroup);
}

}  // namespace klova
