// capterm2d.cpp - the plane cap term and the point of definition
// (contracts in capterm2d.hpp).
#include "group/capterm2d.hpp"

#include <cassert>
#include <cmath>
#include <string>

#include "core/matinv.hpp"
#include "core/sp.hpp"
#include "group/capmove.hpp"
#include "group/capspring.hpp"
#include "group/fvec.hpp"
#include "group/solvlines.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// A degree of freedom whose load is given at the point (flag 1); flag 0
// prescribes its displacement. check_point_flags admits no other value.
bool load_given(const int flag) {
  return flag != 0;
}

// Displacement of the point (x, y) of the rigid cap in direction d for the
// cap displacement U: U1 - y U3, U2 + x U3, U3.
double point_disp(const int d, const Vec3& U, const double x, const double y) {
  if (d == 1) return U(1) - y * U(3);
  if (d == 2) return U(2) + x * U(3);
  return U(3);
}

}  // namespace

// ---------------------------------------------------------------- cap term

void passive_means_2d(double& gbar, double& pbar) {
  const int n = GRPSCAL.NGROUP;
  gbar = 0.0;
  pbar = 0.0;
  if (n >= 1) {
    const auto& GLDEPTH = CURVARR.GLDEPTH;
    const auto& PASSPU = CURVARR.CAPPUPILE;
    // Summed in row order, on the calling thread: the same on any team size.
    for (int i = 1; i <= n; ++i) {
      gbar += GLDEPTH(i);
      pbar += PASSPU(i);
    }
    gbar /= n;
    pbar /= n;
  }
  CAPPASS.AVGGLDEPTH = gbar;
  SOILLAYR.AVGPASSPU = pbar;
}

void passive_resultant(const double& gbar, const double& pbar, const double& z, double& R, double& M,
                       double& L, double& p) {
  R = 0.0;
  M = 0.0;
  L = 0.0;
  p = 0.0;
  // Only a ground line above the cap bottom (the heads) loads the cap face.
  if (GRPDATA.KPASSIVE == 1 && gbar < sp(-1.0e-6f)) {
    const double H = std::fabs(gbar);
    const double t = GRPDATA.CAPTHICK;
    if (H > t) {
      // Soil above the cap top: a trapezoid from pbar at the cap bottom
      // down to p at the cap top.
      p = (H - t) * pbar / H;
      L = t;
    } else {
      p = 0.0;
      L = H;
    }
    R = 0.5 * (pbar + p) * L;
    M = L * ((0.5 * L - z) * p + 0.5 * (pbar - p) * (L / 3.0 - z));
  }
}

void passive_pressure_term_2d(Vec3& C, const double& u2, const double& gbar, const double& pbar,
                              const double& z, double& hload, double& hpos) {
  double R = 0.0, Mo = 0.0, L = 0.0, p = 0.0;
  passive_resultant(gbar, pbar, z, R, Mo, L, p);
  // The soil resists the direction of movement; u2 = 0 counts as positive.
  const double s = u2 >= 0.0 ? 1.0 : -1.0;
  C(1) = 0.0;
  C(2) = -s * R;
  C(3) = s * Mo;
  hload = s * R;
  hpos = std::fabs(R) > 0.0 ? z - 0.5 * L * (p * L + (pbar - p) * L / 3.0) / std::fabs(s * R) : z;
}

bool embedded_cap_term_2d(Vec3& F, Mat3& D, double& hload, double& hpos, Vec3& u, const double& h,
                          const double& d, int& code) {
  D.fill(0.0);
  hload = 0.0;
  hpos = 0.0;
  if (GRPDATA.KPASSIVE <= 0) return false;
  const int path = CAPOPTS.STIFFPATH;
  if (path != 0 && path != 1) return false;

  const int n = GRPSCAL.NGROUP;
  const auto& XHEADP = PILEARR.XHEADP;
  const auto& XHEAD = PILEARR.XHEAD;

  // Base state. The means come from the base evaluation just run; the
  // perturbed states below reuse them.
  // The pressure acts against the cap's displacement relative to the soil
  // at its face: u(2) - sY (u(2) itself without soil movement).
  double gbar = 0.0, pbar = 0.0, z = 0.0, my = 0.0, mz = 0.0;
  Vec3 C0;
  if (path == 0) {
    passive_means_2d(gbar, pbar);
    cap_face_movement(my, mz);
    CAPOPTS.CAPDISPL = std::fabs(u(2) - my);  // the user p-y curves' cap pass reads it
    z = n >= 1 ? XHEADP(n) : 0.0;
    passive_pressure_term_2d(C0, u(2) - my, gbar, pbar, z, hload, hpos);
  } else {
    HEADJAC2D(C0, u, code);
    hload = std::fabs(C0(2));
    hpos = std::fabs(C0(2)) > 0.0 ? C0(3) / C0(2) : (n >= 1 ? XHEAD(n) : 0.0);
  }
  for (int i = 1; i <= 3; ++i) F(i) -= C0(i);

  // The term at one perturbed state. The group force vector is evaluated
  // there too (its forces are not used): the pile analyses keep state from
  // one evaluation to the next, so the sequence of states must be the same
  // whatever term is active.
  const auto term = [&](Vec3& C) {
    Vec3 W;
    FVEC2D(W, u, code);
    if (path == 0) {
      double hl = 0.0, hp = 0.0;
      passive_pressure_term_2d(C, u(2) - my, gbar, pbar, z, hl, hp);
    } else {
      HEADJAC2D(C, u, code);
    }
  };
  Vec3 Ca, Cb, Cc, Cd, Ce, Cf;
  u(1) -= h;
  term(Ca);
  u(1) += h;
  u(2) -= h;
  term(Cb);
  u(2) += h;
  u(3) -= d;
  term(Cc);
  u(3) += d;
  u(1) += h;
  term(Cd);
  u(1) -= h;
  u(2) += h;
  term(Ce);
  u(2) -= h;
  u(3) += d;
  term(Cf);
  u(3) -= d;

  // Column j: derivative with respect to unknown j.
  for (int i = 1; i <= 3; ++i) {
    D(i, 1) = 0.5 * (Cd(i) - Ca(i)) / h;
    D(i, 2) = 0.5 * (Ce(i) - Cb(i)) / h;
    D(i, 3) = 0.5 * (Cf(i) - Cc(i)) / d;
  }
  return true;
}

// ---------------------------------------------------------------- point of definition

void check_point_flags() {
  const auto& T = LCASETAB;
  const auto& X = LCASEAUX;
  const int ndof = ANLFLAGS.NDIM == 2 ? 3 : 6;
  const int ncase = T.NLCASE < MAXLCASE ? T.NLCASE : MAXLCASE;
  for (int i = 1; i <= ncase; ++i) {
    if (X.LCPTFLAG(i) <= 0) continue;
    for (int k = 1; k <= ndof; ++k) {
      const int f = X.PTKIND(i, k);
      if (f == 0 || f == 1) continue;
      ModelRefused e(std::string(FILENAMES.INPFILE.trimmed()), 0, 0,
                     "0 (displacement prescribed) or 1 (load given)", std::to_string(f), k);
      e.set_context("load case " + std::to_string(i) + ", point of definition, flag of degree of freedom " +
                    std::to_string(k) + " (PTKIND)");
      throw e;
    }
  }
}

void limit_coupling_terms(std::span<double> K, const int& n) {
  assert(n >= 1 && K.size() >= static_cast<std::size_t>(n) * static_cast<std::size_t>(n));
  const auto at = [&](int i, int j) -> double& { return K[static_cast<std::size_t>((j - 1) * n + (i - 1))]; };
  for (int i = 1; i <= n; ++i) {
    const double a = 0.5 * std::fabs(at(i, i));
    for (int j = 1; j <= n; ++j) {
      if (j == i) continue;
      const double kij = at(i, j);
      if (std::fabs(kij) > a) {
        const double v = (kij / std::fabs(kij)) * a;
        at(i, j) = v;
        at(j, i) = v;
      }
    }
  }
}

void CAPINIT2D(Mat6& M, const Mat3& K, const Vec3& xy, const IVec6& flags) {
  const double x = xy(1), y = xy(2);
  M.fill(0.0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) M(i, j) = K(i, j);
  for (int d = 1; d <= 3; ++d) {
    if (load_given(flags(d))) {
      // No constraint: the multiplier's row and column decouple.
      M(3 + d, 3 + d) = 1.0;
      continue;
    }
    // Constraint row 3+d: the point's displacement in direction d.
    M(3 + d, d) = 1.0;
    M(d, 3 + d) = 1.0;
    if (d == 1) {
      M(4, 3) = -y;
      M(3, 4) = -y;
    } else if (d == 2) {
      M(5, 3) = x;
      M(3, 5) = x;
    }
  }
}

void LOADSET2D(Vec6& rhs, Vec6& fk, const Vec3& R, const Vec3& F, const Vec6& presc, const Vec3& U,
               const Vec3& xy, const IVec6& flags) {
  for (int i = 1; i <= 3; ++i) {
    rhs(i) = R(i);
    fk(i) = F(i);
  }
  for (int d = 1; d <= 3; ++d) {
    if (load_given(flags(d))) {
      rhs(3 + d) = 0.0;
      fk(3 + d) = 0.0;
    } else {
      fk(3 + d) = presc(d);
      rhs(3 + d) = presc(d) - point_disp(d, U, xy(1), xy(2));
    }
  }
}

void point_increment_2d(Mat3& K, const int& first, const Vec3& R, const Vec3& F, const Vec6& presc,
                        const Vec3& U, const Vec3& xy, const IVec6& flags, Vec6& w, Vec6& rhs, Vec6& fk,
                        int& ising) {
  if (first == 1) limit_coupling_terms(K);
  Mat6 M;
  CAPINIT2D(M, K, xy, flags);
  trace_augmented_6(M);
  MATINV(M, 6, 6, ising);
  if (ising != 0) return;
  LOADSET2D(rhs, fk, R, F, presc, U, xy, flags);
  MATVECN6(w, M, rhs, 1);
}

void COPY3(const Vec3& source, Vec3& target) {
  for (int i = 1; i <= 3; ++i) target(i) = source(i);
}

void COPY3(const Vec6& source, Vec3& target) {
  for (int i = 1; i <= 3; ++i) target(i) = source(i);
}

void PTDEF2D(const Vec3& U, const Vec3& load, const Vec3& xy, Vec3& dispP, Vec3& loadP, const Vec6& ptloads,
             const IVec6& flags, int& ptflag) {
  const double x = xy(1), y = xy(2);
  if (x == 0.0 && y == 0.0) {
    ptflag = 0;
    return;
  }
  const double Fx = load(1), Fy = load(2), Mz = load(3);
  dispP(1) = U(1) - y * U(3);
  dispP(2) = x * U(3) + U(2);
  dispP(3) = U(3);
  loadP(1) = load_given(flags(1)) ? ptloads(1) : Fx;
  loadP(2) = load_given(flags(2)) ? ptloads(2) : Fy;
  loadP(3) = load_given(flags(3)) ? ptloads(3) : Mz - x * Fy + y * Fx;
  ptflag = 1;
}

void DOFFLAG2D(const IVec6& flags, Marks3& lmarks, Marks3& dmarks) {
  const auto& U = ULABELS;
  for (int d = 1; d <= 3; ++d) {
    const bool given = load_given(flags(d));
    lmarks(d) = given ? U.ULSTAR : U.ULBLANK;
    dmarks(d) = given ? U.ULBLANK : U.ULSTAR;
  }
}

void write_point_tables_2d(const Vec3& xy, const Vec3& dispP, const Vec3& loadP, const Marks3& lmarks,
                           const Marks3& dmarks) {
  const auto& L = ULABELS;
  // The summary gets the same tables after the results report.
  for (const int unit : {RESFILE, SUMFILE}) {
    seqio::write(unit, "(//5X,'* POINT OF DEFINITION',' DISPLACEMENT/LOADS *')");
    seqio::write(unit, "(//10X,'  COORD. X ,',A2,6X,'   COORD. Y ,',A2)", {L.ULDEPTH2.view(), L.ULDEPTH2.view()});
    WRBLANKS(unit, 5);
    WRREALG(unit, 19, 5, CVODEPTH(xy(1)));
    WRREALG(unit, 19, 5, CVODEPTH(xy(2)));
    WREOL(unit);

    seqio::write(unit,
                 "(//5X,'* CONCENTRATED LOAD',' AT SPECIFIED POINT *'/13X,'VERT. LOAD,',A4,A1,3X,'HORI. LOAD,',A4,"
                 "A1,3X,'MOMENT,',A3,A1,A2,A1)",
                 {L.ULFOROUT4.view(), lmarks(1).view(), L.ULFOROUT4.view(), lmarks(2).view(), L.ULFOROUT3.view(),
                  L.ULDASH.view(), L.ULLEN2.view(), lmarks(3).view()});
    WRBLANKS(unit, 10);
    for (int d = 1; d <= 3; ++d) WRREALG(unit, 18, 5, CVOFORCE(loadP(d)));
    WREOL(unit);

    seqio::write(unit,
                 "(//5X,'* DISPLACEMENT OF GROUPED PILE ','FOUNDATION AT SPECIFIED POINT *'/16X,'VERTICAL,',A2,A1,"
                 "5X,'HORIZONTAL,',A2,A1,4X,'ROTATION,',A3,A1)",
                 {L.ULLEN2.view(), dmarks(1).view(), L.ULLEN2.view(), dmarks(2).view(), L.ULRAD.view(),
                  dmarks(3).view()});
    WRBLANKS(unit, 10);
    for (int d = 1; d <= 3; ++d) WRREALG(unit, 18, 5, dispP(d));
    WREOL(unit);
  }
}

}  // namespace klova
