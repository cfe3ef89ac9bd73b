// axcheck.cpp - check_axial_model, the model check of the axial and torsional
// curves made when the model is prepared.
#include "loadtransfer/axcheck.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/modelchk.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Whether an analysed case or combination varies the axial load.
bool axial_variation() {
  for (int i = 1; i <= std::min(LCASETAB.NLCASE, MAXLCASE); ++i)
    if (LCASETAB.LCSKIP(i) != 1 && LCASETAB.LCIAXVAR(i) == 1) return true;
  for (int m = 1; m <= std::min(COMBTAB.NLCOMB, MAXLCOMB); ++m)
    if (COMBTAB.CBSKIP(m) != 1 && COMBTAB.CBIAXVAR(m) == 1) return true;
  return false;
}

// The generated axial curve of pile i: -ILSUSER after the echo's
// redirection, ILSGEN before it (0: none).
int generated_axial(const int i) {
  const int c = PILEARR.ILSUSER(i);
  if (c < 0) return -c;
  if (c == 0 && SOILLAYR.NLAYER >= 1) return PILEARR.ILSGEN(i);
  return 0;
}

// The soil lookups at the tip succeed (the range rules of the strength and
// unit-weight lookups): otherwise the build stops with their codes before
// the tip curve.
bool tip_lookups_succeed(const double x) {
  const auto& S = SOILLAYR;
  const int n = S.NPTSTR;
  if (n < 2 || n > MAXSPOINT || x > S.XSTRGTH(n) + sp(1.0e-8f)) return false;
  const int m = S.NPTUWT;
  const double x0 = S.XT(1);
  if (m >= 2 && m <= MAXSPOINT && x >= x0 && x - x0 >= sp(1.0e-6f) && x > S.XUNITWT(m) + sp(1.0e-8f)) return false;
  return true;
}

bool sand_like_tip(const int ksoil) {
  switch (ksoil) {
    case 4: case 7: case 8: case 9: case 11: case 12:
      return true;
    default:
      return false;
  }
}

// The axial curves of pile i with property q are built: check the
// divisions of the march and of the tip curve.
void check_built(const int i, const int q) {
  const std::string prop = "pile property " + std::to_string(q);
  const std::string group = "pile group " + std::to_string(i);
  const int m = PILESECT.NSECT(q);
  if (m < 1) refuse_model(prop + " with at least one section (" + group + " has axial curves)", "no section");

  // Axial rigidity at the middle of every segment of the march.
  AxSecTable ea, z, per, dia;
  fill_axial_section_tables(q, ea, z, per, dia);
  const int n = PILESECT.NINC(q);
  const double L = PILESECT.PLEN(q);
  for (int k = 1; k <= n; ++k) {
    const double s = L - (k - 0.5) * (L / n);
    double p = 0.0;
    double EA = 0.0;
    perimeter_and_rigidity_at(s, m, z, per, ea, p, EA);
    if (!(EA > 0.0))
      refuse_model(prop + " with an axial rigidity E x A greater than 0 along the pile (" + group + " has axial curves)",
             "E x A = " + msg_real(EA) + " at " + msg_real(s) + " below the head");
  }

  // The tip curve.
  const double D = PILESECT.DIAMTOP(q, 1);
  const double dtip = PILESECT.DIAMTOP(q, m);
  const int ptype = PILESECT.IPTYPE(q);
  if (ptype != 1 && ptype != 2) return;
  const double xtip = PILEARR.XHEADP(i) + (ANLFLAGS.IBATADJ == 1 ? L * std::cos(PILEARR.BATANG(i)) : L);
  if (!tip_lookups_succeed(xtip)) return;
  QwTip push, pull;
  int lc = 0;
  compute_tip_state(i, q, 1.0, lc, push);
  compute_tip_state(i, q, -1.0, lc, pull);
  if (lc != 0) return;
  const int ks = push.ksoil;
  const bool scaled_by_d = ptype == 2 || ks == 5 || sand_like_tip(ks);
  if (scaled_by_d && !(D > 0.0))
    refuse_model(prop + " with a diameter greater than 0 at the top of its first section (the tip curve of " + group +
               " scales with it)",
           "diameter " + msg_real(D));
  if (ptype == 1 && !scaled_by_d) {
    const bool zero_e50 = std::fabs(push.e50) < 1.0e-14;
    const bool zero_q = std::fabs(push.Q) < 1.0e-14 && std::fabs(pull.Q) < 1.0e-14;
    if (!zero_e50 && !zero_q && !(2.0 * dtip * push.e50 > 0.0))
      refuse_model(prop + " with a tip diameter greater than 0 and a strain at 50 percent stress greater than 0 at the "
                    "tip of " + group + " (cohesive tip curve of a driven pile)",
             "tip diameter " + msg_real(dtip) + ", e50 " + msg_real(push.e50));
  }
}

// The user curve c of n(c) points is one the analysis reads.
template <class N>
bool user_curve_ok(const int c, const int kswitch, const int count, const N& npts) {
  return kswitch == 1 && c >= 1 && c <= count && c <= MAXUCURV && npts(c) >= 2;
}

void check_curves(const int i) {
  const auto& P = PILEARR;
  const std::string group = "pile group " + std::to_string(i);
  const int ca = P.ILSUSER(i);
  const bool axial = ca > 0 ? user_curve_ok(ca, RUNOPTS.KUSERAX, AXTABLES.NAXUSER, AXTABLES.AXUNPTS)
                            : generated_axial(i) >= 1;
  if (!axial)
    refuse_model("a load-settlement curve for " + group +
               " (a user curve of at least two points, or a generated curve with a soil profile)",
           ca > 0 ? "user curve " + std::to_string(ca) + " without two points" : std::string("no curve"));
  if (ANLFLAGS.NDIM != 3) return;
  const int ct = P.ITRUSER(i);
  bool torsion = false;
  if (ct > 0)
    torsion = user_curve_ok(ct, ANLFLAGS.KUSERTQ, TQTABLES.NTQUSER, TQTABLES.TQUNPTS);
  else if (ct < 0)
    torsion = true;  // already redirected to its generated curve
  else
    torsion = P.ITRGEN(i) >= 1 && SOILLAYR.NLAYER >= 1;
  if (!torsion)
    refuse_model("a torque-rotation curve for " + group +
               " (a user curve of at least two points, or a generated curve with a soil profile)",
           ct > 0 ? "user curve " + std::to_string(ct) + " without two points" : std::string("no curve"));
}

}  // namespace

void check_axial_model() {
  const int ngroup = std::min(GRPSCAL.NGROUP, MAXROWS);
  if (ngroup < 1) return;

  if (any_case_analysed())
    for (int i = 1; i <= ngroup; ++i) check_curves(i);

  // The piles of the axial-curve generation list, when it runs.
  bool generation = false;
  if (SOILLAYR.NLAYER >= 1)
    for (int i = 1; i <= ngroup; ++i)
      if (PILEARR.ILSUSER(i) <= 0) generation = true;
  if (generation) {
    for (int k = 1; k <= std::min(AXTABLES.NAXGLIST, MAXGENLIST); ++k) {
      const int p = PILEARR.AXGENLIST(k);
      if (p >= 1 && p <= ngroup) check_built(p, PILEARR.IPILEPROP(p));
    }
  }

  // Every pile whose generated curve the analysis rebuilds.
  if (axial_variation())
    for (int i = 1; i <= ngroup; ++i)
      if (generated_axial(i) >= 1) check_built(i, PILEARR.IPILEPROP(i));
}

}  // namespace klova
