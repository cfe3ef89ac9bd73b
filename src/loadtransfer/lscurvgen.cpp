// lscurvgen.cpp - LSCURVGEN: one branch of a generated load-settlement
// curve, by the load-transfer march at nine assumed tip movements.
#include "loadtransfer/lscurvgen.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/sp.hpp"
#include "loadtransfer/axlists.hpp"
#include "loadtransfer/axsolve.hpp"
#include "loadtransfer/tzbuild.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/lookups.hpp"

namespace klova {

namespace {

const double EPS10 = sp(1.0e-10f);  // a tip capacity below it is not given

// Assumed tip movements 1..8 (inch); the ninth is max(2 inch, 0.05 D).
constexpr float kTipW[8] = {0.0001f, 0.001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.5f, 1.0f};

// Tip movement j (1..9) for a pile of head diameter D.
double tip_movement(const int j, const double D) {
  const bool si = GRPSCAL.IUNSYS == 2;
  if (j <= 8) return si ? sp(kTipW[j - 1]) * sp(0.0254f) : sp(kTipW[j - 1]);
  const double w9 = si ? sp(0.0508f) : 2.0;
  return std::max(w9, sp(0.05f) * D);
}

// The tip capacity of the generation from QWBUILD's: the bearing-capacity
// default belongs to sand, silt and API sand alone (an elastic-subgrade tip
// keeps qmax A), and a silt tip adds 9 c A to its default.
void generation_capacity(QwTip& tip) {
  const bool defaulted = tip.qmax * tip.atip < EPS10;  // step 8 applied its default
  if (tip.ksoil == 12) tip.Q = tip.qmax * tip.atip;
  if (tip.ksoil == 7 && defaulted) tip.Q += 9.0 * tip.c * tip.atip;
}

}  // namespace

void LSCURVGEN(const int& property, const int& branch, const int& curve, const int& pile, int& code, int& n,
               GenBranch& loads, GenBranch& movements) {
  const int q = property;
  const int k = curve;
  const int ninc = PILESECT.NINC(q);
  const int nn = ninc + 1;
  const int ptype = PILESECT.IPTYPE(q);
  const double L = PILESECT.PLEN(q);
  const double D = PILESECT.DIAMTOP(q, 1);
  const int m = PILESECT.NSECT(q);
  auto ws = std::make_unique<AXWORK_t>();
  AXWORK_t& W = *ws;
  auto& WK1 = AXGENCURV.AXGENWK1;  // head load
  auto& WK2 = AXGENCURV.AXGENWK2;  // head movement
  auto& WK3 = AXGENCURV.AXGENWK3;  // tip movement
  auto& WK4 = AXGENCURV.AXGENWK4;  // tip load

  // 1. Section tables.
  fill_axial_section_tables(q, W.AXSECEA, W.AXSECZ, W.AXSECPER, W.AXSECDIA);

  // 2. Layer nodes, for the listing of branch 1.
  if (branch == 1) {
    int lc = 0;
    int nlay = 0;
    build_layer_nodes(pile, q, lc, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI, W.TZNPTS, W.AXNODEZ, nlay);
    if (lc != 0) {
      code = lc;
      return;
    }
    write_node_tz_curves(AXDIAG, k, nlay, W.AXNODEZ, W.TZLOAD, W.TZDISP, false, pile, q);
  }

  // 3. Pile nodes: as TZBUILD, but the head nodes keep their own side friction.
  const double Lv = ANLFLAGS.IBATADJ == 1 ? L * std::cos(PILEARR.BATANG(pile)) : L;
  const double dz = Lv / ninc;
  W.AXNODEZ(1) = PILEARR.XHEADP(pile);
  for (int j = 1; j <= ninc; ++j) W.AXNODEZ(j + 1) = W.AXNODEZ(j) + dz;
  for (int j = 1; j <= nn; ++j) {
    int ks = SOILCODE(W.AXNODEZ(j));
    int lc = 0;
    build_tz_node(pile, q, j, W.AXNODEZ(j), W.AXNODEZ(1), ks, 0, D, W.TZLOAD, W.TZDISP, W.TZMAX, W.TZPHI,
                  W.TZNPTS, lc);
    if (lc != 0) {
      code = lc;
      return;
    }
  }
  if (branch == 1) write_node_tz_curves(AXCURVOUT, k, nn, W.AXNODEZ, W.TZLOAD, W.TZDISP, true, pile, q);

  // 4. Tip q-w curve: a pulled pile has practically no tip area.
  {
    QwTip tip;
    int lc = 0;
    compute_tip_state(pile, q, branch == 1 ? -1.0 : 1.0, lc, tip);
    if (lc != 0) {
      code = lc;
      return;
    }
    generation_capacity(tip);
    const double dtip = m >= 1 ? PILESECT.DIAMTOP(q, m) : 0.0;
    build_tip_curve(pile, ptype, tip, D, dtip, W.TZPHI(nn), W.QWLOAD, W.QWDISP, lc);
    if (lc != 0) {
      code = lc;
      return;
    }
  }
  if (branch == 2) write_tip_qw_curve(k, W.QWLOAD, W.QWDISP);
  if (branch == 1) write_axial_list_head(k, ninc, L);

  // 5-6. The march at each assumed tip movement.
  GenBranch headload, headmove, tipmove, tipload;
  AxProfile dprof, fprof;
  int nstall = 0;
  for (int j = 1; j <= 9; ++j) {
    const double w = tip_movement(j, D);
    double T = 0.0;
    int ns = 0;
    march_load_transfer(pile, q, w, W.TZLOAD, W.TZDISP, W.TZNPTS, W.AXNODEZ, W.AXSECEA, W.AXSECZ, W.AXSECPER,
                        W.QWLOAD, W.QWDISP, dprof, fprof, T, ns);
    nstall += ns;
    headload(j) = fprof(4);
    headmove(j) = T;
    tipmove(j) = w;
    tipload(j) = fprof(ninc + 4);
    write_axial_list_march(branch, ninc, L, fprof, dprof);
  }
  if (nstall > 0) {
    // No solver reads a warning word here: tell the echo and the log.
    constexpr const char* kRep =
        "(/29X,'**** WARNING ****'/5X,'LOAD-SETTLEMENT CURVE',I5,', BRANCH',I2,':',I6,"
        "' SEGMENT(S) OF THE MARCH NOT CONVERGED IN',I6,' REPETITIONS;'/5X,'THE LAST ITERATE IS USED')";
    seqio::write(ECHOFILE, kRep, {k, branch, nstall, AXMAXREP});
    seqio::write(RUNLOG, kRep, {k, branch, nstall, AXMAXREP});
  }

  // 7. Summary, the start tables of curve k and the points.
  write_branch_summary(branch, headload, headmove, tipmove, tipload);
  for (int j = 1; j <= 9; ++j) {
    const int r = branch == 2 ? 10 + j : 10 - j;
    const double sg = branch == 2 ? 1.0 : -1.0;
    WK1(k, r) = sg * headload(j);
    WK2(k, r) = sg * headmove(j);
    WK3(k, r) = sg * tipmove(j);
    WK4(k, r) = sg * tipload(j);
    loads(j) = headload(j);
    movements(j) = headmove(j);
  }
  WK1(k, 10) = WK2(k, 10) = WK3(k, 10) = WK4(k, 10) = 0.0;
  n = 9;
}

}  // namespace klova
