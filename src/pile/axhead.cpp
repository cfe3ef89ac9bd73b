// axhead.cpp - the axial head response AXLOAD2D, AXLOAD and the warning
// record WARNREC.
#include "pile/axhead.hpp"

#include <algorithm>
#include <atomic>
#include <cmath>

#include "core/atomiccode.hpp"
#include "core/sp.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The warning texts of one routine.
struct AxTexts {
  std::string_view bearing_held;
  std::string_view bearing_failed;
  std::string_view pullout_held;
  std::string_view pullout_failed;
};

constexpr AxTexts kPlane{"MAXIMUM LOAD REACHED IN BEARING  ", "APPARENT FAILURE IN BEARING     ",
                         "MAXIMUM LOAD REACHED IN PULLOUT  ", "APPARENT FAILURE IN PULL OUT    "};
constexpr AxTexts kSpace{"REACHED MAXIMUM LOAD IN BEARING  ", "APPARENT FAILURE IN BEARING    ,",
                         "REACHED MAXIMUM LOAD IN PULLOUT  ", "APPARENT FAILURE IN PULL OUT    "};

// A load-settlement curve: n points, displacement d(p), load f(p).
struct Curve {
  int n = 0;
  int c = 0;  // ILSUSER of the pile
  double d(int p) const { return c > 0 ? AXTABLES.AXWDISP(c, p) : AXGENCURV.AXGENDISP(-c, p); }
  double f(int p) const { return c > 0 ? AXTABLES.AXWLOAD(c, p) : AXGENCURV.AXGENLOAD(-c, p); }
};

// The pile's curve; n = 0 when it has none the tables hold.
Curve pile_curve(const int pile) {
  Curve cv;
  cv.c = PILEARR.ILSUSER(pile);
  if (cv.c > 0 && cv.c <= MAXUCURV) {
    cv.n = std::min(AXTABLES.AXWNPTS(cv.c), MAXUCPTS);
  } else if (cv.c < 0 && -cv.c <= AXGENCURV.AXGENNPT.ubound(1)) {
    cv.n = std::min(AXGENCURV.AXGENNPT(-cv.c), static_cast<int>(AXGENCURV.AXGENDISP.ubound(2)));
  }
  return cv;
}

// Rebuilds the pile's axial curves for its current state and solves the load
// transfer at the head displacement u. Returns false (profiles untouched)
// when a builder stored a run code.
bool rebuild(const int pile, const double u, const int npts, AxProfile& dprof, AxProfile& fprof, int& code) {
  // One work set per thread, cleared for each pile so no value of another
  // pile reaches this one.
  thread_local AXWORK_t W;
  renew_block(W);
  const int iprop = PILEARR.IPILEPROP(pile);
  int lc = 0;
  TZBUILD(pile, iprop, u, lc, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA,
          W.TZNPTS, W.AXNODEZ);
  if (lc == 0)
    QWBUILD(pile, iprop, u, lc, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA,
            W.AXNODEZ, W.QWLOAD, W.QWDISP);
  if (lc != 0) {
    // The tables are incomplete: solving on them would give no meaningful
    // profile, and the run ends on this code after the force evaluation.
    set_code_atomic(code, lc);
    return false;
  }
  AXSOLVE(pile, iprop, u, lc, npts, dprof, fprof, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.AXSECEA, W.AXSECZ,
          W.AXSECPER, W.AXSECDIA, W.TZNPTS, W.AXNODEZ, W.QWLOAD, W.QWDISP);
  return true;
}

void axial_head(const AxTexts& tx, const int pile, double& force, const double u, AxProfile& dprof,
                AxProfile& fprof, int& code) {
  auto& A = ANLFLAGS;
  // 1.-2. Zero profiles; no displacement, no force.
  dprof.fill(0.0);
  fprof.fill(0.0);
  force = 0.0;
  if (u == 0.0) return;

  const Curve cv = pile_curve(pile);
  if (cv.n < 2) return;  // no curve to read (refused when the model is prepared)
  const int n = cv.n;
  const bool extend = A.KEXTCURV == 1;
  const bool records = A.KWARNREC == 1;

  // 3. The first point at or beyond u.
  int p = 0;
  for (int q = 2; q <= n; ++q) {
    if (cv.d(q) >= u) {
      p = q;
      break;
    }
  }
  // 4. Beyond the bearing end.
  if (p == 0) {
    if (!extend) {
      if (records) WARNREC(tx.bearing_failed, pile, u, cv.d(n), 0.0, false, A.NWARNBRG);
      return;
    }
    force = cv.f(n);
    if (records) WARNREC(tx.bearing_held, pile, u, cv.d(n), force, false, A.NWARNBRG);
  }
  // 5. Below the pull-out end, or within the curve.
  if (u < cv.d(1)) {
    if (!extend) {
      force = 0.0;
      if (records) WARNREC(tx.pullout_failed, pile, u, cv.d(1), 0.0, false, A.NWARNPUL);
      return;
    }
    force = cv.f(1);
    if (records) WARNREC(tx.pullout_held, pile, u, cv.d(1), force, false, A.NWARNPUL);
  } else if (p > 0) {
    const double d0 = cv.d(p - 1);
    const double f0 = cv.f(p - 1);
    const double width = cv.d(p) - d0;
    // Two points at one displacement: the upper point's load.
    force = width != 0.0 ? f0 + (u - d0) * (cv.f(p) - f0) / width : cv.f(p);
  }

  // 6. The current state of a generated curve.
  if (RUNOPTS.IAXVAR != 1 || cv.c >= 0) return;
  if (!rebuild(pile, u, n, dprof, fprof, code)) return;
  force = std::fabs(u) < sp(1.0e-25f) ? u : fprof(4);
  const double fact = PILEARR.AXLFACT(pile);
  for (int j = 1; j <= AXPROFPTS; ++j) fprof(j) *= fact;
}

}  // namespace

void WARNREC(std::string_view text, const int& pile, const double& head, const double& end, const double& force,
             const bool& torsion, int& counter) {
  static constexpr std::string_view kAxial =
      "(/5X,'** WARNING **  ',A,2X,'PILE GROUP',I5/20X,'AX. DISP.=',E12.4,' > ',E12.4,5X,'AX. FORCE=',E12.4)";
  static constexpr std::string_view kTorsion =
      "(/5X,'** WARNING **  ',A,2X,'PILE GROUP',I5/20X,'ROTATION =',E12.4,' > ',E12.4,5X,'T. MOMENT=',E12.4)";
  seqio::write(WARNSCR, torsion ? kTorsion : kAxial, {text, pile, head, end, force});
  std::atomic_ref<int>(counter).fetch_add(1, std::memory_order_relaxed);
}

void AXLOAD2D(const int& pile, double& force, const double& disp, AxProfile& dprof, AxProfile& fprof, int& code) {
  axial_head(kPlane, pile, force, disp, dprof, fprof, code);
}

void AXLOAD(const int& pile, double& force, const double& disp, AxProfile& dprof, AxProfile& fprof, int& code) {
  axial_head(kSpace, pile, force, disp, dprof, fprof, code);
}

}  // namespace klova
