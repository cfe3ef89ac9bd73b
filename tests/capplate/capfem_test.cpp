// capfem_test.cpp - the plate analysis through hand-written decks: closed
// forms of square plates, a stiff plate on springs, linear piles against the
// rigid cap, the load stepping and its edge cases, the failures.
#include "capplate/capfem.hpp"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <array>
#include <cmath>
#include <numbers>
#include <sstream>
#include <string>
#include <vector>

#include "capplate/capelfor.hpp"
#include "capplate/capplate.hpp"
#include "capplate/capsprings.hpp"
#include "capplate/element.hpp"
#include "capplate/plate_deck.hpp"
#include "capplate/plate_fixture.hpp"
#include "capplate/platesink.hpp"
#include "capplate/plateunits.hpp"
#include "capplate/slabnames.hpp"
#include "model/units_table.hpp"

namespace klova {
namespace {

using test::PlateDeckText;
using test::V6;
using test::deck_group_component;

// What every converged step leaves behind.
struct StepState {
  double TCUR = 0.0;
  int ITER = 0;
  std::vector<double> ASDIS, GLVEC;
  double w(int node, int k) const { return ASDIS[6 * (node - 1) + (k - 1)]; }
  double r(int node, int k) const { return GLVEC[6 * (node - 1) + (k - 1)]; }
};
std::vector<StepState> g_steps;
std::vector<std::string> g_errlines;

void keep_step() {
  const auto& S = PLATESTORE;
  const int n = 6 * CAPCTRL.NPOIN;
  g_steps.push_back({CAPCTRL.TCUR, CAPCTRL.ITER, std::vector<double>(S.ASDIS.data(), S.ASDIS.data() + n),
                     std::vector<double>(S.GLVEC.data(), S.GLVEC.data() + n)});
}
void keep_line(std::string_view line) {
  g_errlines.emplace_back(line);
}

// Linear piles: head forces -K d, head stiffness -K (group axes at the head).
std::vector<Mat6> g_K;
double g_nan_above = 0.0;  // > 0: forces are not a number beyond this head deflection
int g_pile_code = 0;       // a code the fake piles return
double g_stif_scale = 1.0; // the head stiffness handed to the plate, times K (1: the exact tangent)
std::vector<Mat6> g_S;     // when given: the head stiffness handed to the plate is -g_S, not -K
// > 0: once the pile tolerance in force is below g_tight_below, the head
// stiffness handed to the plate is g_tight_scale times K instead.
double g_tight_below = 0.0;
double g_tight_scale = 1.0;
// > 0: the piles' forces carry the noise of a pile tolerance, each
// component jumping by up to its stiffness times the tolerance as the head
// moves (a pile iteration count that changes between neighbouring states):
// the tolerance in force (GRPDATA.TOLLLP), or g_noise_fixed when that is > 0.
double g_noise = 0.0;
double g_noise_fixed = 0.0;
void fake_head(const int& pile, Vec6& P, const Vec6& d, int& code) {
  const Mat6& K = g_K[pile - 1];
  const double tol = g_noise_fixed > 0.0 ? g_noise_fixed : GRPDATA.TOLLLP;
  const double jump = g_noise * tol * std::sin(1.0e9 * (d(1) + 2.0 * d(2) + 3.0 * d(3) + 5.0 * d(5)));
  for (int i = 1; i <= 6; ++i) {
    double v = 0.0;
    for (int j = 1; j <= 6; ++j) v -= K(i, j) * d(j);
    P(i) = v + jump * K(i, i);
  }
  if (g_nan_above > 0.0 && std::abs(d(1)) > g_nan_above) P(1) = std::nan("");
  if (g_pile_code != 0) code = g_pile_code;
}
void fake_stif(const int& pile, Mat6& Kh, const Vec6&, const Vec6&, const int&, const int& sw, int& code) {
  EXPECT_EQ(sw, 1);  // fixed steps: the plate keeps no history
  const Mat6& K = g_K[pile - 1];
  const double scale = g_tight_below > 0.0 && GRPDATA.TOLLLP < g_tight_below ? g_tight_scale : g_stif_scale;
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) Kh(i, j) = -scale * (g_S.empty() ? K : g_S[pile - 1])(i, j);
  if (g_pile_code != 0) code = g_pile_code;
}

class PlateAnalysis : public test::PlateRun {
 protected:
  void SetUp() override {
    PlateRun::SetUp();
    g_steps.clear();
    g_errlines.clear();
    g_K.clear();
    g_nan_above = 0.0;
    g_pile_code = 0;
    g_stif_scale = 1.0;
    g_S.clear();
    g_tight_below = 0.0;
    g_tight_scale = 1.0;
    g_noise = g_noise_fixed = 0.0;
    testhooks::plate_step_hook(&keep_step);
    set_plate_error_sink(&keep_line);
    saved_ = plate_pile_calls();
    plate_pile_calls() = {&fake_head, &fake_stif};
  }
  void TearDown() override {
    plate_pile_calls() = saved_;
    testhooks::plate_step_hook(nullptr);
    set_plate_error_sink(nullptr);
    release_plate_storage();
    PlateRun::TearDown();
  }
  // Writes the deck and the file list, runs CAPFEM; returns the code.
  int run(const PlateDeckText& d) {
    GRPSCAL.NGROUP = static_cast<int>(d.heads.size());  // a head per pile of the model
    write_file("deck.dat", d.text());
    write_file("gslab.dat", "k.key\ndeck.dat\np.lst\np.stp\np.log\n");
    int code = 0;
    CAPFEM(code);
    return code;
  }
  // The lines of the plate log that start with `prefix`.
  static int count_lines(const std::string& prefix) {
    int n = 0;
    std::ifstream in("p.log");
    for (std::string l; std::getline(in, l);) n += l.rfind(prefix, 0) == 0;
    return n;
  }
  PlatePileCalls saved_{};
};

// A square plate of side a under uniform q: simply supported (w and the
// tangential slope held) or clamped (w and both slopes held) on its edges,
// in-plane rigid motion held at two points.
PlateDeckText square_plate(int n, bool clamped) {
  PlateDeckText d;
  d.nx = d.ny = n;
  d.Lx = d.Ly = 1.0;
  d.t = 0.01;  // span to thickness 100
  const auto m = d.mesh();
  for (int p = 1; p <= m.npoin; ++p) {
    const auto [x, y] = d.xy(p);
    const bool ex = std::abs(std::abs(x) - 0.5) < 1e-12, ey = std::abs(std::abs(y) - 0.5) < 1e-12;
    if (!ex && !ey) continue;
    std::array<int, 6> code{0, 0, 1, 0, 0, 0};
    if (clamped || ey) code[3] = 1;  // slope x: tangential on the edges y = +-a/2
    if (clamped || ex) code[4] = 1;  // slope y: tangential on the edges x = +-a/2
    d.fix[p] = {code, V6{}};
  }
  const int a = d.node_at(-0.5, 0.0), b = d.node_at(0.5, 0.0);
  d.fix[a].first[0] = d.fix[a].first[1] = 1;
  d.fix[b].first[1] = 1;
  for (int e = 1; e <= m.nelem; ++e) d.disload.push_back({e, V6{0, 0, 1.0, 0, 0, 0}});
  return d;
}

TEST_F(PlateAnalysis, SquarePlatesMeetTheirClosedForms) {
  // Thin-plate coefficients of the centre deflection q a^4 / D. The elements
  // deform in shear too: for the simply supported plate the exact value of
  // such a plate is the thin-plate value plus (Mx + My) / ((1 + nu) 5/6 G t)
  // with the thin-plate centre moments 0.0479 q a^2, 5.18E-4 more at a / t =
  // 100; the clamped plate has no such closed form and is held to the
  // thin-plate value.
  struct Case {
    bool clamped;
    double coef, shear;
  };
  for (const Case c : {Case{false, 0.00406235, 5.18e-4}, Case{true, 0.00126532, 0.0}}) {
    SCOPED_TRACE(c.clamped ? "clamped" : "simply supported");
    double err[2] = {};
    int i = 0;
    for (int n : {4, 8}) {
      g_steps.clear();
      const PlateDeckText d = square_plate(n, c.clamped);
      ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
      ASSERT_EQ(g_steps.size(), 1u);
      const StepState& s = g_steps[0];
      const double D = d.E * d.t * d.t * d.t / (12.0 * (1.0 - d.nu * d.nu));
      const double wc = s.w(d.node_at(0.0, 0.0), 3);
      err[i++] = std::abs(wc / (c.coef * (1.0 + c.shear) / D) - 1.0);
      if (n == 8) { EXPECT_LT(std::abs(wc / (c.coef / D) - 1.0), 0.01); }
      // The reactions carry the load, q a^2.
      double R = 0.0;
      for (const auto& [node, cv] : d.fix) R += s.r(node, 3);
      EXPECT_NEAR(std::abs(R), 1.0, 1e-9);
      // Mirror symmetry about both axes.
      for (int p = 1; p <= d.mesh().npoin; ++p) {
        const auto [x, y] = d.xy(p);
        EXPECT_NEAR(s.w(d.node_at(-x, y), 3), s.w(p, 3), 1e-9 * std::abs(wc));
        EXPECT_NEAR(s.w(d.node_at(x, -y), 3), s.w(p, 3), 1e-9 * std::abs(wc));
      }
    }
    std::cout << "[ info ] centre deflection errors, 4 x 4: " << err[0] << ", 8 x 8: " << err[1] << "\n";
    EXPECT_LT(err[1], err[0]);
  }
}

// A very stiff plate on n identical vertical springs under an eccentric load.
TEST_F(PlateAnalysis, AStiffPlateSharesALoadOverSpringsLikeARigidBody) {
  PlateDeckText d;          // 4 x 4, 2 x 2 elements
  d.E = 1.0e10, d.t = 1.0;  // a million times the springs: rigid to 1E-6
  d.DT = 0.5;
  const double k = 1000.0, P = 100.0, ex = 0.5, ey = -0.7;
  std::vector<int> springs;
  for (double x : {-2.0, 0.0, 2.0})
    for (double y : {-2.0, 0.0, 2.0})
      if (x != 0.0 || y != 0.0) springs.push_back(d.node_at(x, y));
  for (int p : springs) d.nodstf.push_back({p, V6{0, 0, k, 0, 0, 0}});
  d.fix[d.node_at(-2, -2)] = {{1, 1, 0, 0, 0, 0}, V6{}};
  d.fix[d.node_at(2, -2)] = {{0, 1, 0, 0, 0, 0}, V6{}};
  d.conload.push_back({{ex, ey}, V6{0, 0, P, 0, 0, 0}});
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(g_steps.size(), 2u);
  double sx2 = 0.0, sy2 = 0.0;
  for (int p : springs) sx2 += d.xy(p)[0] * d.xy(p)[0], sy2 += d.xy(p)[1] * d.xy(p)[1];
  const double n = static_cast<double>(springs.size());
  for (const StepState& s : g_steps) {
    const double Ps = P * s.TCUR;  // the load at the step's factor
    double sum = 0.0;
    for (int p : springs) {
      const auto [x, y] = d.xy(p);
      const double f = k * s.w(p, 3), expect = Ps / n + Ps * ex * x / sx2 + Ps * ey * y / sy2;
      EXPECT_NEAR(f, expect, 1e-4 * std::abs(expect)) << "node " << p;
      sum += f;
    }
    EXPECT_NEAR(sum, Ps, 1e-8 * Ps);  // rounding of the stiff plate's internal forces
    EXPECT_EQ(s.ITER, 2);             // a linear model with exact tangent
  }
}

// Group components of a load at the origin turned into plate components.
V6 plate_of_group(const V6& g) {
  V6 p{};
  for (int k = 1; k <= 6; ++k) p[k - 1] = plate_load_sign(k) * g[deck_group_component(k) - 1];
  return p;
}

// Linear piles without torsion: a symmetric positive definite K on the
// components other than the twist.
Mat6 pile_matrix(unsigned seed) {
  std::srand(seed);
  Eigen::Matrix<double, 5, 5> A = Eigen::Matrix<double, 5, 5>::Random();
  Eigen::Matrix<double, 5, 5> K = A * A.transpose() + Eigen::Matrix<double, 5, 5>::Identity();
  const double scale[5] = {1000, 100, 100, 50, 50};
  Mat6 M;
  const int idx[5] = {1, 2, 3, 5, 6};
  for (int i = 0; i < 5; ++i)
    for (int j = 0; j < 5; ++j) M(idx[i], idx[j]) = K(i, j) * std::sqrt(scale[i] * scale[j]);
  return M;
}

// The head displacements in group axes of every head, from a state.
std::vector<Vec6> head_displacements(const PlateDeckText& d, const StepState& s) {
  std::vector<Vec6> out;
  const auto m = d.mesh();
  const auto& T = TPILE();
  CAPCTRL.NNODE = 8;
  for (const auto& h : d.heads) {
    // Locate the head by trying every element (Newton on a rectangle is exact).
    for (int e = 1; e <= m.nelem; ++e) {
      const auto& en = m.elnod[e - 1];
      const double x0 = m.z[en[2] - 1], x1 = m.z[en[0] - 1], y0 = m.y[en[0] - 1], y1 = m.y[en[1] - 1];
      if (h[0] < x0 - 1e-12 || h[0] > x1 + 1e-12 || h[1] < y0 - 1e-12 || h[1] > y1 + 1e-12) continue;
      // Corner 1 at (x1, y0), 2 at (x1, y1): xi runs along y, eta along -x.
      const double xi = 2 * (h[1] - y0) / (y1 - y0) - 1, eta = 1 - 2 * (h[0] - x0) / (x1 - x0);
      SHAPE8(xi, eta, 8);
      Vec6 dd, g;
      for (int i = 1; i <= 5; ++i)
        for (int a = 1; a <= 8; ++a) dd(i) += PLATEWK.SHPN(a) * s.w(en[a - 1], i);
      // About the normal: the membrane's rotation (dv/dx - du/dy) / 2, with
      // dxi/dy = 2 / (y1 - y0) and deta/dx = -2 / (x1 - x0) on the rectangle.
      for (int a = 1; a <= 8; ++a) {
        const double dNdx = PLATEWK.SHPD(2, a) * -2.0 / (x1 - x0), dNdy = PLATEWK.SHPD(1, a) * 2.0 / (y1 - y0);
        dd(6) += 0.5 * (dNdx * s.w(en[a - 1], 2) - dNdy * s.w(en[a - 1], 1));
      }
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) g(i) += T(j, i) * dd(j);
      out.push_back(g);
      break;
    }
  }
  return out;
}

// The rigid cap on the same piles: K u = load at the origin, every head
// moved with the cap (heads at X = 0).
Eigen::Matrix<double, 6, 1> rigid_cap(const PlateDeckText& d, const V6& load) {
  Eigen::Matrix<double, 6, 6> Kc = Eigen::Matrix<double, 6, 6>::Zero();
  for (std::size_t i = 0; i < d.heads.size(); ++i) {
    const double Y = d.heads[i][1], Z = d.heads[i][0];
    Eigen::Matrix<double, 6, 6> B = Eigen::Matrix<double, 6, 6>::Identity();  // d = B u
    // translation at the head = u + theta x r, r = (0, Y, Z)
    B(0, 4) = Z, B(0, 5) = -Y;
    B(1, 3) = -Z;
    B(2, 3) = Y;
    Eigen::Matrix<double, 6, 6> K;
    for (int r = 0; r < 6; ++r)
      for (int c = 0; c < 6; ++c) K(r, c) = g_K[i](r + 1, c + 1);
    Kc += B.transpose() * K * B;
  }
  Eigen::Matrix<double, 6, 1> f;
  for (int k = 0; k < 6; ++k) f(k) = load[k];
  return Kc.ldlt().solve(f);
}

PlateDeckText stiff_cap_on_piles() {
  PlateDeckText d;
  d.nx = 3, d.ny = 2, d.Ly = 6.0, d.Lx = 4.0;
  d.E = 1.0e13, d.t = 1.0;
  d.kpile = 1;
  d.heads = {{-1.3, -2.1}, {1.2, -1.0}, {-0.8, 0.4}, {1.5, 2.2}, {0.3, 1.1}};
  return d;
}

TEST_F(PlateAnalysis, AStiffPlateOnLinearPilesReproducesTheRigidCap) {
  // Piles with torsion: the cap's twist turns the heads and the torsion
  // carries part of MX.
  for (unsigned s = 1; s <= 5; ++s) {
    g_K.push_back(pile_matrix(s));
    g_K.back()(4, 4) = 40.0 * s;
  }
  // FX, FY, FZ, MY, MZ alone; MX through a couple of eight tangential forces
  // MX / (8 r) on a circle of radius r, the deck's way of loading a twist.
  for (int comp : {1, 2, 3, 4, 5, 6}) {
    SCOPED_TRACE("load component " + std::to_string(comp));
    g_steps.clear();
    PlateDeckText d = stiff_cap_on_piles();
    V6 load{};
    load[comp - 1] = comp <= 3 ? 100.0 : 300.0;
    if (comp == 4) {
      const double r = 1.5, F = load[3] / (8.0 * r);
      for (int k = 0; k < 8; ++k) {
        const double t = k * std::numbers::pi / 4.0, Y = r * std::cos(t), Z = r * std::sin(t);
        d.conload.push_back({{Z, Y}, plate_of_group(V6{0.0, -F * std::sin(t), F * std::cos(t), 0, 0, 0})});
      }
    } else {
      d.conload.push_back({{0.0, 0.0}, plate_of_group(load)});
    }
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 1u);
    const auto u = rigid_cap(d, load);
    const auto heads = head_displacements(d, g_steps[0]);
    double largest = 0.0;
    for (const auto& h : heads)
      for (int i = 1; i <= 6; ++i) largest = std::max(largest, std::abs(h(i)));
    for (std::size_t i = 0; i < heads.size(); ++i) {
      const double Y = d.heads[i][1], Z = d.heads[i][0];
      const double rigid[6] = {
          u(0) + u(4) * Z - u(5) * Y, u(1) - u(3) * Z, u(2) + u(3) * Y, u(3), u(4), u(5)};
      for (int k = 1; k <= 6; ++k)
        EXPECT_NEAR(heads[i](k), rigid[k - 1], 1e-4 * largest) << "head " << i + 1 << " component " << k;
    }
  }
}

// Adds to R (group axes, at the origin) the forces the linear piles apply
// at the heads of a converged step, with their moments; returns the largest
// force or moment of a head.
double add_head_forces(const PlateDeckText& d, const StepState& s, double (&R)[6]) {
  const auto heads = head_displacements(d, s);
  double scale = 0.0;
  for (std::size_t i = 0; i < heads.size(); ++i) {
    double f[6];
    for (int r = 1; r <= 6; ++r) {
      double v = 0.0;
      for (int c = 1; c <= 6; ++c) v -= g_K[i](r, c) * heads[i](c);
      f[r - 1] = v;
      scale = std::max(scale, std::abs(v));
    }
    const double Y = d.heads[i][1], Z = d.heads[i][0];
    for (int k = 0; k < 6; ++k) R[k] += f[k];
    R[3] += Y * f[2] - Z * f[1];  // moments about the origin, r = (0, Y, Z)
    R[4] += Z * f[0];
    R[5] += -Y * f[0];
  }
  return scale;
}

TEST_F(PlateAnalysis, LoadsAndHeadForcesBalanceAtEveryStep) {
  for (unsigned s = 11; s <= 15; ++s) g_K.push_back(pile_matrix(s));
  struct Case {
    const char* name;
    bool on_nodes;
  };
  for (const Case c : {Case{"heads on nodes", true}, Case{"heads inside elements", false}}) {
    SCOPED_TRACE(c.name);
    g_steps.clear();
    PlateDeckText d = stiff_cap_on_piles();
    d.E = 3.0e6, d.t = 0.5;  // a flexible plate
    d.DT = 0.25;
    d.MAXITER = 50;
    if (c.on_nodes) d.heads = {{-2, -3}, {2, -1}, {0, 0}, {-1, 1}, {2, 3}};
    const V6 at_origin{-200.0, 30.0, -40.0, 0.0, 60.0, -80.0};
    d.conload.push_back({{0.7, -1.9}, plate_of_group(at_origin)});
    d.disload.push_back({2, V6{0, 0, 5.0, 0, 0, 0}});
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 4u);
    for (const StepState& s : g_steps) {
      EXPECT_EQ(s.ITER, 2);  // linear piles, the exact tangent: one correction
      const double lf = s.TCUR;
      // The deck's loads in group axes: the point load, and the distributed
      // load of element 2 (its area 4, at its centre) pointing along -X.
      const auto mesh = d.mesh();
      const auto& e2 = mesh.elnod[1];
      const double xc = (mesh.z[e2[0] - 1] + mesh.z[e2[2] - 1]) / 2,
                   yc = (mesh.y[e2[0] - 1] + mesh.y[e2[1] - 1]) / 2;
      double R[6] = {};
      const auto add = [&](double Y, double Z, const double(&f)[6]) {
        for (int k = 0; k < 6; ++k) R[k] += f[k];
        // moments of the forces about the origin, r = (0, Y, Z)
        R[3] += Y * f[2] - Z * f[1];
        R[4] += Z * f[0];
        R[5] += -Y * f[0];
      };
      double fp[6], fd[6] = {-lf * 5.0 * 4.0, 0, 0, 0, 0, 0};
      for (int k = 0; k < 6; ++k) fp[k] = lf * at_origin[k];
      add(-1.9, 0.7, fp);
      add(yc, xc, fd);
      const double scale = add_head_forces(d, s, R);
      const double tol = 1e-9 * std::max(scale, 200.0 * lf);
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(R[k], 0.0, tol * (k < 3 ? 1.0 : 6.0)) << "resultant " << k + 1;
    }
  }
}

TEST_F(PlateAnalysis, AStepStalledInThePilesNoiseIsSolvedWithTighterPilesOrStopsSayingWhatItTried) {
  // Piles whose forces jump by their stiffness times the pile tolerance: at
  // TOLLLP 1E-5 m the plate's corrections soon lie within that noise while
  // the heads are out of balance by about 1E-4 of the load. The step is
  // solved again with the piles converged a hundred times tighter (one line
  // in the runtime log) and is accepted balanced; the case's tolerance is
  // in force again afterwards. Noise that no tightening reduces halves the
  // increment down to DTMIN and stops the stepping (KSHORT 1) with no step
  // accepted and lines saying what was tried and measured: the tolerances,
  // the last correction, and the floor at which the stall came back.
  for (unsigned s = 11; s <= 15; ++s) g_K.push_back(pile_matrix(s));
  struct Case {
    const char* name;
    double fixed;  // noise that does not follow the tolerance
  };
  for (const Case c : {Case{"noise of the tolerance", 0.0}, Case{"noise of its own", 1.0e-5}}) {
    SCOPED_TRACE(c.name);
    g_steps.clear();
    RUNSTATE.NOTES.clear();
    g_noise = 1.0, g_noise_fixed = c.fixed;
    GRPDATA.TOLLLP = 1.0e-5;
    seqio::open(RUNLOG, "run.log");
    PlateDeckText d = stiff_cap_on_piles();
    d.E = 3.0e8, d.t = 0.5;
    d.MAXITER = 50;
    const V6 at_origin{-200.0, 30.0, -40.0, 0.0, 60.0, -80.0};
    d.conload.push_back({{0.7, -1.9}, plate_of_group(at_origin)});
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    seqio::close(RUNLOG);
    EXPECT_EQ(GRPDATA.TOLLLP, 1.0e-5);
    const auto count_in = [](const std::string& file, const std::string& line) {
      std::ifstream in(file);
      int n = 0;
      for (std::string l; std::getline(in, l);) n += l == line ? 1 : 0;
      return n;
    };
    EXPECT_GE(count_in("run.log", "     RETRY WITH PILE TOLERANCE LCTOLLLP =  0.100E-06"), 1);
    const std::vector<std::string> stop = {
        "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-04, 0.100E-06, 0.100E-08",
        "     THE STALL PERSISTED WITH THE PILES CONVERGED TO LCTOLLLP = 0.100E-08"};
    if (c.fixed > 0.0) {
      EXPECT_EQ(CAPCTRL.KSHORT, 1);
      EXPECT_TRUE(g_steps.empty());
      EXPECT_EQ(count_lines("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 1);
      for (const std::string& l : stop) {
        EXPECT_EQ(count_in("p.log", l), 1) << l;
        EXPECT_EQ(count_in("run.log", l), 1) << l;
      }
      // The same lines, once, for the klova command to print: the
      // tolerances, the last correction, the persisting stall.
      ASSERT_EQ(RUNSTATE.NOTES.size(), 1u);
      const std::vector<std::string>& note = RUNSTATE.NOTES[0].LINES;
      ASSERT_EQ(note.size(), 3u);
      EXPECT_EQ(note[0], stop[0]);
      EXPECT_EQ(note[1].rfind("     MEASURED: CAP CORRECTION ", 0), 0u) << note[1];
      EXPECT_EQ(note[2], stop[1]);
      continue;
    }
    EXPECT_EQ(CAPCTRL.KSHORT, 0);
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(count_in("p.log", stop[0]), 0);
    EXPECT_TRUE(RUNSTATE.NOTES.empty());
    EXPECT_GE(count_lines("STEP "), 2);  // the step solved again
    // The forces of the linear piles at the accepted state balance the load.
    double R[6] = {};
    for (int k = 0; k < 6; ++k) R[k] = at_origin[k];
    R[3] += -1.9 * at_origin[2] - 0.7 * at_origin[1];
    R[4] += 0.7 * at_origin[0];
    R[5] += 1.9 * at_origin[0];
    add_head_forces(d, g_steps[0], R);
    const double radius = std::hypot(2.1, 1.3);  // the farthest head
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(R[k], 0.0, 1e-5 * 200.0 * (k < 3 ? 1.0 : radius)) << k + 1;
  }
}

// The corrections of an attempt as the plate log prints them: per ITER line
// of the last attempt (after the last STEP line), D and R.
std::vector<std::array<double, 2>> last_attempt_corrections() {
  std::vector<std::array<double, 2>> c;
  std::ifstream in("p.log");
  for (std::string l; std::getline(in, l);) {
    if (l.rfind("STEP ", 0) == 0) c.clear();
    if (l.rfind("ITER =", 0) != 0) continue;
    std::string r;
    std::getline(in, r);
    c.push_back({std::stod(l.substr(l.find(" D = ") + 5, 11)), std::stod(r.substr(r.find(" R = ") + 5, 11))});
  }
  return c;
}

TEST_F(PlateAnalysis, AStopWhoseLastAttemptDivergedSaysSoWithItsOwnCorrection) {
  // The piles of the stall above, whose noise does not follow the
  // tolerance: the full step stalls in it and is solved again with the
  // piles a hundred times tighter, where the piles state a twentieth of
  // their stiffness: that attempt's corrections grow a thousandfold, and
  // so do those of the halved attempts (which keep the tighter tolerance)
  // down to DTMIN. The stop lines give the tolerances tried, the last
  // attempt's own last correction (the larger of D and R times the plan
  // diagonal, as its last ITER line in the plate log prints them; not 0),
  // and that it diverged, which the log shows: its last correction is a
  // thousand times its first.
  for (unsigned s = 11; s <= 15; ++s) g_K.push_back(pile_matrix(s));
  g_noise = 1.0, g_noise_fixed = 1.0e-5;
  g_tight_below = 1.0e-5, g_tight_scale = 0.05;
  GRPDATA.TOLLLP = 1.0e-5;
  seqio::open(RUNLOG, "run.log");
  PlateDeckText d = stiff_cap_on_piles();
  d.E = 3.0e8, d.t = 0.5;
  d.MAXITER = 50;
  d.DTMIN = 0.25;
  d.conload.push_back({{0.7, -1.9}, plate_of_group(V6{-200.0, 30.0, -40.0, 0.0, 60.0, -80.0})});
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  seqio::close(RUNLOG);
  EXPECT_EQ(CAPCTRL.KSHORT, 1);
  EXPECT_TRUE(g_steps.empty());
  const std::vector<std::array<double, 2>> c = last_attempt_corrections();
  ASSERT_GE(c.size(), 2u);
  const double diagonal = std::hypot(d.Lx, d.Ly);
  const auto size = [&](const std::array<double, 2>& x) { return std::max(x[0], x[1] * diagonal); };
  EXPECT_TRUE(c.back()[0] > 1.0e3 * c.front()[0] || c.back()[1] > 1.0e3 * c.front()[1]);
  ASSERT_EQ(RUNSTATE.NOTES.size(), 1u);
  const std::vector<std::string>& note = RUNSTATE.NOTES[0].LINES;
  ASSERT_EQ(note.size(), 3u);
  EXPECT_EQ(note[0], "     PILE TOLERANCES TRIED: LCTOLLLP = 0.100E-04, 0.100E-06");
  const std::string lead = "     MEASURED: CAP CORRECTION";
  ASSERT_EQ(note[1].substr(0, lead.size()), lead) << note[1];
  const double measured = std::stod(note[1].substr(lead.size()));
  EXPECT_GT(measured, 0.0);
  // Half a unit of the third digit printed, and of the fourth digit of the
  // log's D and R (R times the diagonal).
  const double unit = std::pow(10.0, std::floor(std::log10(measured)) + 1.0);
  EXPECT_NEAR(measured, size(c.back()), 0.5e-3 * unit + 0.5e-4 * unit * diagonal);
  EXPECT_EQ(note[2], "     THE LAST ATTEMPT DIVERGED");
}

TEST_F(PlateAnalysis, RigidMotionsGiveNoResultantsAndTiltsReachThePilesAsRotations) {
  // A plate on heads only through the deck's restraints: prescribed rigid
  // motions (code 1) of every node move the heads.
  g_K = {pile_matrix(3)};
  struct Case {
    const char* name;
    V6 plate;       // UX UY UZ, slopes, about z: of the rigid motion at the origin
    int group_rot;  // the group rotation it must show (0 none)
  };
  for (const Case c : {Case{"translation", V6{0.01, -0.02, 0.03, 0, 0, 0}, 0},
                       Case{"tilt about group Y", V6{0, 0, 0, -0.001, 0, 0}, 5},
                       Case{"tilt about group Z", V6{0, 0, 0, 0, 0.001, 0}, 6},
                       Case{"rotation about z alone", V6{0, 0, 0, 0, 0, 0.002}, 0}}) {
    SCOPED_TRACE(c.name);
    g_steps.clear();
    PlateDeckText d;
    d.kpile = 1;
    d.heads = {{0.6, -0.9}};
    const auto m = d.mesh();
    for (int p = 1; p <= m.npoin; ++p) {
      const auto [x, y] = d.xy(p);
      // w = w0 + sx x + sy y; slopes sx, sy; in-plane translation; rotation about z only on dof 6.
      const V6 v{c.plate[0], c.plate[1], c.plate[2] + c.plate[3] * x + c.plate[4] * y,
                 c.plate[3], c.plate[4], c.plate[5]};
      d.fix[p] = {{1, 1, 1, 1, 1, 1}, v};
    }
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 1u);
    const StepState& s = g_steps[0];
    // Every node reached its value in full, whatever the iterations.
    for (int p = 1; p <= m.npoin; ++p)
      for (int k = 1; k <= 6; ++k) EXPECT_NEAR(s.w(p, k), d.fix[p].second[k - 1], 1e-12);
    // No stress resultant anywhere: the step results hold zeros.
    const std::string stp = read_file("p.stp");
    std::istringstream in(stp);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
      std::istringstream l(line);
      int label = 0;
      double v[14];
      if (!(l >> label)) continue;
      bool ok = true;
      for (double& x : v) ok = ok && static_cast<bool>(l >> x);
      if (!ok) continue;
      ++lines;
      for (int k = 6; k < 14; ++k) EXPECT_LT(std::abs(v[k]), 1e-6) << line;
    }
    EXPECT_EQ(lines, m.npoin);
    const auto g = head_displacements(d, s);
    ASSERT_EQ(g.size(), 1u);
    if (c.group_rot != 0) {
      for (int k = 4; k <= 6; ++k)
        if (k != c.group_rot) { EXPECT_NEAR(g[0](k), 0.0, 1e-15); }
      EXPECT_NEAR(std::abs(g[0](c.group_rot)), 0.001, 1e-15);
    }
    if (std::string(c.name) == "translation") {
      EXPECT_NEAR(g[0](1), -0.03, 1e-15);  // (-UZ, UY, UX)
      EXPECT_NEAR(g[0](2), -0.02, 1e-15);
      EXPECT_NEAR(g[0](3), 0.01, 1e-15);
    }
  }
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

// A small supported plate: w and the slopes held along the edge x = -2, the
// in-plane motion at two of its nodes.
PlateDeckText cantilever() {
  PlateDeckText d;
  for (double y : {-2.0, -1.0, 0.0, 1.0, 2.0}) d.fix[d.node_at(-2.0, y)] = {{0, 0, 1, 1, 1, 0}, V6{}};
  d.fix[d.node_at(-2.0, -2.0)].first = {1, 1, 1, 1, 1, 0};
  d.fix[d.node_at(-2.0, 2.0)].first = {1, 0, 1, 1, 1, 0};
  return d;
}

// The lines of the plate log "p.log": the step and iteration lines go there
// (not to the standard-error sink).
std::vector<std::string> log_lines() {
  std::vector<std::string> v;
  std::ifstream in("p.log");
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

std::vector<double> attempt_times() {
  std::vector<double> t;
  for (const auto& l : log_lines())
    if (l.rfind("STEP ", 0) == 0) t.push_back(std::stod(l.substr(l.find('=') + 1, 10)));
  return t;
}

TEST_F(PlateAnalysis, AFirstStepBeyondTheEndEndsThere) {
  // DT 1.5 on a time line of 0 to 1: one step, at TEND, to the full load
  // (the displacement of the same plate in one step of 1).
  std::vector<std::vector<double>> full;
  for (const double dt : {1.0, 1.5}) {
    g_steps.clear();
    PlateDeckText d = cantilever();
    d.DT = dt, d.TEND = 1.0;
    d.nodload.push_back({d.node_at(2, 2), V6{0, 0, 1, 0, 0, 0}});
    ASSERT_EQ(run(d), 0);
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(g_steps[0].TCUR, 1.0);
    full.push_back(g_steps[0].ASDIS);
  }
  EXPECT_EQ(full[0], full[1]);
}

TEST_F(PlateAnalysis, AZeroLoadConvergesInTwoIterationsAtEveryStep) {
  PlateDeckText d = cantilever();
  d.DT = 0.25;
  ASSERT_EQ(run(d), 0);
  ASSERT_EQ(g_steps.size(), 4u);
  for (const StepState& s : g_steps) EXPECT_EQ(s.ITER, 2);
  EXPECT_EQ(count_lines("ITER ="), 8);
  // The step results: the header once, a block per step, the closing line.
  const std::string stp = read_file("p.stp");
  EXPECT_EQ(
      stp.rfind("STEP_DATA\n14\nUX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ\n", 0),
      0u);
  int blocks = 0;
  for (std::size_t at = 0; (at = stp.find("\nSTEP ", at)) != std::string::npos; ++at) ++blocks;
  EXPECT_EQ(blocks, 4);
  EXPECT_EQ(stp.substr(stp.size() - 14), "END_STEP_DATA\n");
}

TEST_F(PlateAnalysis, LoadFactorsFollowTheTimeLine) {
  // A nodal load on a linear plate: each step's displacement is the full
  // load's times the step's factor (TEND = TINI leaves no step to solve: DT
  // is positive).
  struct Case {
    double DT, TINI, TEND;
    std::vector<double> factors;
  };
  std::vector<double> full;
  for (const Case& c :
       {Case{1.0, 0.0, 1.0, {1.0}}, Case{0.4, 0.0, 1.0, {0.4, 0.8, 1.0}}, Case{0.5, 2.0, 3.0, {0.5, 1.0}}}) {
    SCOPED_TRACE("DT " + std::to_string(c.DT) + " TINI " + std::to_string(c.TINI));
    g_steps.clear();
    PlateDeckText d = cantilever();
    d.DT = c.DT, d.TINI = c.TINI, d.TEND = c.TEND, d.DTMIN = 1e-5;
    d.nodload.push_back({d.node_at(2, 2), V6{0, 0, 10, 0, 0, 0}});
    d.conload.push_back({{1.0, -0.5}, V6{0, 0, 4, 0, 0, 0}});
    d.disload.push_back({3, V6{0, 0, 0.5, 0, 0, 0}});
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), c.factors.size());
    if (full.empty()) full = g_steps.back().ASDIS;
    for (std::size_t i = 0; i < c.factors.size(); ++i)
      for (std::size_t k = 0; k < full.size(); ++k)
        EXPECT_NEAR(g_steps[i].ASDIS[k], c.factors[i] * full[k], 1e-9 * std::abs(full[k]) + 1e-15);
  }
}

TEST_F(PlateAnalysis, AttemptsEndAtTheSecondIterationAndHalveDownToTheSmallestIncrement) {
  // Piles whose stated stiffness is half their true one: the iterations
  // converge only linearly, so with MAXITER 0 or 1 every attempt fails at its
  // second iteration and the increment halves, down to DTMIN and no further.
  g_K = {pile_matrix(21), pile_matrix(22), pile_matrix(23)};
  g_stif_scale = 0.5;
  struct Case {
    int maxiter;
    double dtmin;
    int attempts;
  };
  for (const Case c : {Case{0, 0.125, 3}, Case{1, 0.125, 3}, Case{1, 0.13, 2}}) {
    SCOPED_TRACE("MAXITER " + std::to_string(c.maxiter) + " DTMIN " + std::to_string(c.dtmin));
    g_steps.clear();
    g_errlines.clear();
    PlateDeckText d;
    d.E = 3.0e6, d.t = 0.3;
    d.kpile = 1;
    d.heads = {{-1.3, -1.1}, {1.2, 0.3}, {-0.4, 1.6}};
    d.conload.push_back({{0.2, 0.1}, V6{0, 0, 100.0, 0, 0, 0}});
    d.DT = 0.5, d.DTMIN = c.dtmin, d.MAXITER = c.maxiter;
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_TRUE(g_steps.empty());
    EXPECT_EQ(count_lines("STEP "), c.attempts);
    EXPECT_EQ(count_lines("ITER ="), 2 * c.attempts);
    EXPECT_EQ(count_lines("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), 1);
    EXPECT_EQ(CAPCTRL.KSHORT, 1);
    EXPECT_EQ(read_file("p.stp"), "END_STEP_DATA\n");
    EXPECT_NE(read_file("p.log").find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"),
              std::string::npos);
  }
}

TEST_F(PlateAnalysis, AnIterationThatIsNotANumberFailsItsAttemptAtOnce) {
  // Piles whose forces are not a number once the heads move: the second
  // iteration of every attempt meets them, and its attempt fails there
  // (not after MAXITER iterations, never as converged); the increment
  // halves down to DTMIN and the stepping ends below the full load.
  g_K = {pile_matrix(71), pile_matrix(72)};
  g_nan_above = 1e-300;
  PlateDeckText d;
  d.kpile = 1;
  d.heads = {{-1.3, -1.1}, {1.2, 0.3}};
  d.conload.push_back({{0.2, 0.1}, V6{0, 0, 100.0, 0, 0, 0}});
  d.DT = 0.5, d.DTMIN = 0.2, d.MAXITER = 1000;
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(count_lines("STEP "), 2);  // 0.5, then 0.25; 0.125 is below DTMIN
  EXPECT_EQ(count_lines("ITER ="), 4);
  EXPECT_EQ(CAPCTRL.KSHORT, 1);
  EXPECT_EQ(read_file("p.stp"), "END_STEP_DATA\n");
}

TEST_F(PlateAnalysis, AnAttemptWhoseCorrectionsGrowAThousandfoldHalvesAtOnce) {
  // Piles that state a twentieth of their stiffness on a flexible plate:
  // each correction overshoots, and the corrections grow by an order of
  // magnitude per iteration. An attempt stops once they have grown a
  // thousandfold over its first, long before MAXITER or an overflow, and
  // the increment halves down to DTMIN.
  g_K = {pile_matrix(41), pile_matrix(42), pile_matrix(43)};
  g_stif_scale = 0.05;
  PlateDeckText d;
  d.E = 3.0e5, d.t = 0.2;
  d.kpile = 1;
  d.heads = {{-1.3, -1.1}, {1.2, 0.3}, {-0.4, 1.6}};
  d.conload.push_back({{0.2, 0.1}, V6{0, 0, 100.0, 0, 0, 0}});
  d.DT = 0.5, d.DTMIN = 0.2, d.MAXITER = 1000;
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_TRUE(g_steps.empty());
  EXPECT_EQ(count_lines("STEP "), 2);  // 0.5, then 0.25; 0.125 is below DTMIN
  EXPECT_LE(count_lines("ITER ="), 2 * 8);
  EXPECT_EQ(CAPCTRL.KSHORT, 1);
}

TEST_F(PlateAnalysis, AFailedStepIsRetriedAboveTheLastConvergedTime) {
  g_K = {pile_matrix(31), pile_matrix(32)};
  PlateDeckText d;
  d.kpile = 1;
  d.heads = {{-2.0, -2.0}, {2.0, 2.0}};  // on nodes: two iterations per step
  d.conload.push_back({{0.5, 0.5}, V6{0, 0, 100.0, 0, 0, 0}});
  d.DT = 0.45, d.DTMIN = 0.05;
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(g_steps.size(), 3u);  // 0.45, 0.9, 1.0
  // The head deflections grow with the load: piles that fail beyond 97 % of
  // the full load's largest deflection.
  const auto full = head_displacements(d, g_steps.back());
  g_nan_above = 0.97 * std::max(std::abs(full[0](1)), std::abs(full[1](1)));
  g_steps.clear();
  g_errlines.clear();
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  // Converged 0.45 and 0.9; 1.0 fails with the increment cut to what is
  // left, 0.1; its half, 0.05, converges at 0.95; 1.0 fails again and
  // 0.025 < DTMIN. Every retry tries a new time.
  const std::vector<double> expect = {0.45, 0.9, 1.0, 0.95, 1.0};
  const auto times = attempt_times();
  ASSERT_EQ(times.size(), expect.size()) << read_file("p.log");
  for (std::size_t i = 0; i < expect.size(); ++i)
    EXPECT_NEAR(times[i], expect[i], 1e-4) << "attempt " << i + 1;
  ASSERT_EQ(g_steps.size(), 3u);
  EXPECT_DOUBLE_EQ(CAPCTRL.TCONV, 0.95);
  EXPECT_EQ(CAPCTRL.KSHORT, 1);
  // The converged steps' results stay, the heads are reported.
  EXPECT_NE(read_file("p.stp").find("STEP       3"), std::string::npos);
  EXPECT_NE(read_file("model_plate.trc").find("DD2  "), std::string::npos);
}

TEST_F(PlateAnalysis, PrescribedValuesAreReachedAtTheLoadFactorWhateverTheIterations) {
  // A code-1 value of the deck, reached in proportion to the load factor;
  // a pile that states half its stiffness makes every step iterate several
  // times.
  g_K = {pile_matrix(41)};
  g_stif_scale = 0.5;
  PlateDeckText d = cantilever();
  d.E = 3.0e6, d.t = 0.5;
  d.kpile = 1;
  d.heads = {{1.3, 0.7}};
  const int n = d.node_at(-2.0, 0.0);
  d.fix[n] = {{0, 0, 1, 1, 1, 0}, V6{0, 0, 0.02, 0.001, 0, 0}};
  d.DT = 0.25;
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(g_steps.size(), 4u);
  bool iterated = false;
  for (const StepState& s : g_steps) {
    iterated = iterated || s.ITER > 2;
    EXPECT_NEAR(s.w(n, 3), 0.02 * s.TCUR, 1e-14);
    EXPECT_NEAR(s.w(n, 4), 0.001 * s.TCUR, 1e-15);
    EXPECT_EQ(s.w(d.node_at(-2.0, 1.0), 3), 0.0);  // a value of 0 stays fixed
  }
  EXPECT_TRUE(iterated);
}

TEST_F(PlateAnalysis, FailuresEndWithTheirCodeAndKeepTheFilesWritten) {
  struct Case {
    const char* name;
    int code;
    const char* message;
    bool listing;  // the plate listing was written before the failure
  };
  const auto prepare = [&](const std::string& name) {
    PlateDeckText d = cantilever();
    d.nodload.push_back({d.node_at(2, 2), V6{0, 0, 1, 0, 0, 0}});
    if (name == "deck check") d.ngaus = 5;
    if (name == "clockwise element") d.clockwise_first = true;
    if (name == "pile below the deepest layer") {
      g_K = {pile_matrix(1)};
      d.kpile = 1;
      d.heads = {{1.0, 1.0}};
      g_pile_code = 3;
    }
    return d;
  };
  for (const Case c :
       {Case{"deck check", 90, "check 1", true}, Case{"clockwise element", 90, "zero or negative area", true},
        Case{"pile below the deepest layer", 3, "", true}, Case{"missing deck", 91, "plate mode 2", false},
        Case{"missing file list", 91, "gslab.dat", false},
        Case{"short file list", 91, "gslab.dat line 4", false}}) {
    SCOPED_TRACE(c.name);
    RUNSTATE = RUNSTATE_t{};
    g_pile_code = 0;
    std::filesystem::remove("p.lst");
    const PlateDeckText d = prepare(c.name);
    int code = 0;
    if (std::string(c.name) == "missing deck") {
      write_file("gslab.dat", "k.key\nnone.dat\np.lst\np.stp\np.log\n");
      CAPFEM(code);
    } else if (std::string(c.name) == "missing file list") {
      std::filesystem::remove("gslab.dat");
      CAPFEM(code);
    } else if (std::string(c.name) == "short file list") {
      write_file("gslab.dat", "k.key\ndeck.dat\np.lst\n");
      CAPFEM(code);
    } else {
      code = run(d);
    }
    EXPECT_EQ(code, c.code) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find(c.message), std::string_view::npos) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(exists("p.lst"), c.listing);
    if (c.listing) { EXPECT_FALSE(read_file("p.lst").empty()); }
    // Nothing stays open or held.
    for (int u : {PLATEDECK, PLATELIST, PLATESTEP, PLATELOG, PLATETRACE, PLATEFRONT, PLATEELEM})
      EXPECT_FALSE(seqio::is_open(u)) << "unit " << u;
    EXPECT_EQ(PLATESTORE.reals.size(), 0u);
  }
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

TEST_F(PlateAnalysis, ThePlateCapDriverAnalysesTheDeckOncePerSolve) {
  // Two solves of an analysis mode: their plot lines and headings, the deck's
  // loads (not the solve's), and warnings when the stepping ends below the
  // full load, with the status line of a solve that stopped short.
  seqio::open(RESFILE, "res.out");
  seqio::open(SUMFILE, "sum.out");
  seqio::open(PLOTFILE, "plot.out");
  seqio::open(RUNLOG, "run.log");
  seqio::open(STATFILE, "stat.out");
  GRPDATA.IPLATE = 5, GRPDATA.KFSTIFF = 3, GRPSCAL.IUNSYS = 2;
  g_K = {pile_matrix(51), pile_matrix(52)};
  PlateDeckText d;
  d.E = 3.0e6, d.t = 0.3, d.kpile = 1, d.MAXITER = 0, d.DT = 0.5, d.DTMIN = 0.2;
  d.heads = {{-1.3, -1.1}, {1.2, 0.3}};
  g_stif_scale = 0.5;  // a tangent off by half: every attempt fails at MAXITER 0
  d.conload.push_back({{0.2, 0.1}, V6{0, 0, 100.0, 0, 0, 0}});
  GRPSCAL.NGROUP = 2;
  write_file(plate_file_names()[1], d.text());
  for (int solve = 1; solve <= 2; ++solve) {
    int code = 0;
    Vec6 load;
    load(1) = 1.0e9;  // the solve's load is not the plate's
    CAPPLATE(load, code);
    ASSERT_EQ(code, 0) << RUNSTATE.ERRMSG.trimmed();
  }
  for (int u : {RESFILE, SUMFILE, PLOTFILE, RUNLOG, STATFILE}) seqio::close(u);
  EXPECT_EQ(read_file("stat.out"), "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD\n"
                                   "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD\n");
  EXPECT_EQ(read_file("plot.out"),
            "            3\n"
            "            2           1           2\n"
            "            3\n"
            "            2           1           2\n");
  const std::string heading =
      "\n\n\n                 *****     COMPUTATION RESULTS     *****\n\n"
      "\n\n\n     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE\n";
  // Each solve's results are marked as those of the part of the load carried.
  const std::string partial =
      "\n     ** WARNING **    GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD\n" + std::string(22, ' ') +
      "RESULTS ARE FOR     0.00% OF THE TOTAL LOAD\n\n";
  for (const char* f : {"res.out", "sum.out"})
    EXPECT_EQ(read_file(f), heading + partial + heading + partial) << f;
  const std::string warning =
      "\n     ** WARNING ** PLATE ANALYSIS ENDED BELOW FULL LOAD AT LOAD FACTOR =    0.0000\n";
  EXPECT_EQ(read_file("run.log"), warning + warning);
  EXPECT_EQ(read_file(plate_file_names()[3]), "END_STEP_DATA\n");
}

TEST_F(PlateAnalysis, TablesShowPositionsAndTheStepRecordsLabels) {
  PlateDeckText d = cantilever();
  d.label_offset = 100;
  d.nodload.push_back({d.node_at(2, 2), V6{0, 0, 1, 0, 0, 0}});
  ASSERT_EQ(run(d), 0);
  const std::string lst = read_file("p.lst");
  EXPECT_NE(lst.find("   STEP =    1   TIME =    1.0000\n\n      DISPLACEMENTS\n\n      NODE     X-DISP"),
            std::string::npos);
  EXPECT_NE(lst.find("\n         1 "), std::string::npos);            // the displacement table: position 1
  EXPECT_EQ(lst.find("\n       101 "), std::string::npos);            // never the label
  EXPECT_NE(read_file("p.stp").find("\n  101 "), std::string::npos);  // the step record: label 101
  EXPECT_NE(lst.find("          MAXIMUM STRESSES\n\n"), std::string::npos);
  EXPECT_NE(lst.find("          STRESS         "), std::string::npos);
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

// The reference of a linear model with heads inside elements: the plate's
// own matrix and load vector of the converged step, the piles coupled to
// every pair of the element's nodes by N_a N_b T K T', solved densely.
Eigen::VectorXd g_dense;
void dense_solve() {
  auto& c = CAPCTRL;
  auto& S = PLATESTORE;
  const int N = 6 * c.NPOIN;
  const int kpile = c.KPILE;
  std::vector<double> u(S.ASDIS.data(), S.ASDIS.data() + N);
  std::fill(S.ASDIS.data(), S.ASDIS.data() + N, 0.0);
  std::fill(S.TSDIS.data(), S.TSDIS.data() + N, 0.0);
  std::fill(S.ELVEC.data(), S.ELVEC.data() + c.NEVAB * c.NELEM, 0.0);
  c.KPILE = 0;  // the plate alone
  int code = 0;
  CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
           S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
  c.KPILE = kpile;
  std::fill(S.ELVEC.data(), S.ELVEC.data() + c.NEVAB * c.NELEM, 0.0);
  CAPELFOR(S.XYNOD, S.ELVEC, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.CLODXY, S.NLNOD, S.DLELM, S.CLELM,
           S.ELCOD, S.ELNOD, code);
  Eigen::MatrixXd K = Eigen::MatrixXd::Zero(N, N);
  Eigen::VectorXd f = Eigen::VectorXd::Zero(N);
  for (int e = 1; e <= c.NELEM; ++e)
    for (int r = 1; r <= c.NEVAB; ++r) {
      const int R = 6 * (S.ELNOD((r - 1) / 6 + 1, e) - 1) + (r - 1) % 6;
      f(R) += S.ELVEC(r, e);
      for (int q = 1; q <= c.NEVAB; ++q)
        K(R, 6 * (S.ELNOD((q - 1) / 6 + 1, e) - 1) + (q - 1) % 6) +=
            S.ELSTF(std::min(r, q), std::max(r, q), e);
    }
  const auto& T = TPILE();
  for (int h = 1; h <= c.NCTSTI; ++h) {
    const int e = S.CTELM(h);
    SHAPE8(S.CTSTXY(1, h), S.CTSTXY(2, h), c.NNODE);
    Mat6 Kp;
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        for (int a = 1; a <= 6; ++a)
          for (int b = 1; b <= 6; ++b) Kp(i, j) += T(i, a) * g_K[h - 1](a, b) * T(j, b);
    for (int a = 1; a <= c.NNODE; ++a)
      for (int b = 1; b <= c.NNODE; ++b)
        for (int i = 1; i <= 6; ++i)
          for (int j = 1; j <= 6; ++j)
            K(6 * (S.ELNOD(a, e) - 1) + i - 1, 6 * (S.ELNOD(b, e) - 1) + j - 1) +=
                PLATEWK.SHPN(a) * PLATEWK.SHPN(b) * Kp(i, j);
  }
  for (int r = 1; r <= c.NVFIX; ++r)  // held at 0
    for (int k = 1; k <= 6; ++k)
      if (S.FIXCOD(k, r) == 1) {
        const int R = 6 * (S.FIXNOD(r) - 1) + k - 1;
        K.row(R).setZero();
        K.col(R).setZero();
        K(R, R) = 1.0;
        f(R) = 0.0;
      }
  g_dense = K.partialPivLu().solve(f);
  std::copy(u.begin(), u.end(), S.ASDIS.data());
  keep_step();
}

TEST_F(PlateAnalysis, HeadsInsideElementsConvergeToTheDenseSolveOfTheLinearSystem) {
  g_K = {pile_matrix(61), pile_matrix(62)};
  testhooks::plate_step_hook(&dense_solve);
  PlateDeckText d = cantilever();
  d.E = 3.0e6, d.t = 0.5;
  d.kpile = 1;
  d.heads = {{1.3, 0.7}, {0.4, -1.5}};
  d.conload.push_back({{1.7, 1.2}, V6{0, 0, 50.0, 0, 0, 0}});
  d.disload.push_back({4, V6{0, 0, 2.0, 0, 0, 0}});
  ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_EQ(g_steps.size(), 1u);
  const StepState& s = g_steps[0];
  const double largest = g_dense.cwiseAbs().maxCoeff();
  for (int i = 0; i < g_dense.size(); ++i) EXPECT_NEAR(s.ASDIS[i], g_dense(i), 1e-5 * largest) << i;
  std::cout << "[ info ] iterations with heads inside elements: " << s.ITER << "\n";
}

TEST_F(PlateAnalysis, AMomentAboutTheNormalInTheDeckIsCarriedByThePiles) {
  // A moment about the vertical (group MX) written into the deck in each of
  // its forms: the piles' forces balance it, whatever element or node it
  // acts on.
  for (unsigned s = 21; s <= 25; ++s) {
    g_K.push_back(pile_matrix(s));
    g_K.back()(4, 4) = 40.0 * s;
  }
  const double M = 90.0, sign = plate_load_sign(6);
  const V6 twist{0, 0, 0, 0, 0, sign * M};  // plate components: MX about the vertical
  struct Case {
    const char* what;
    void (*put)(PlateDeckText&, const V6&);
  };
  const Case cases[] = {
      {"concentrated, inside an element", [](PlateDeckText& d, const V6& v) { d.conload.push_back({{0.7, -1.9}, v}); }},
      {"concentrated, on a node of four elements",
       [](PlateDeckText& d, const V6& v) { d.conload.push_back({{0.0, -1.0}, v}); }},
      {"concentrated, on a side of two elements",
       [](PlateDeckText& d, const V6& v) { d.conload.push_back({{0.0, 2.3}, v}); }},
      {"nodal, on a mid-side node", [](PlateDeckText& d, const V6& v) { d.nodload.push_back({d.node_at(0.0, 2.0), v}); }},
      {"distributed over element 2 (area 4)",
       [](PlateDeckText& d, const V6& v) {
         V6 q = v;
         q[5] /= 4.0;
         d.disload.push_back({2, q});
       }},
      {"along side 1 of element 4 (length 2)",
       [](PlateDeckText& d, const V6& v) { d.edgload.push_back({4, 1, 6, {v[5] / 2.0, v[5] / 2.0, v[5] / 2.0}}); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    g_steps.clear();
    PlateDeckText d = stiff_cap_on_piles();
    d.E = 3.0e6, d.t = 0.5;  // flexible: the membrane carries the moment to the heads
    d.heads[1] = {1.2, -1.3};  // every head inside an element, as head_displacements takes them
    d.DT = 0.5;
    c.put(d, twist);
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 2u);
    for (const StepState& st : g_steps) {
      // Edge loads act in full at every step; the others grow with the time.
      const double lf = d.edgload.empty() ? st.TCUR : 1.0;
      double R[6] = {0, 0, 0, lf * M, 0, 0};  // the deck's load, then the heads' forces
      add_head_forces(d, st, R);
      for (int k = 0; k < 6; ++k) EXPECT_NEAR(R[k], 0.0, 1e-6 * M) << "resultant " << k + 1 << " at " << st.TCUR;
    }
  }
}

TEST_F(PlateAnalysis, ASixPileCapConvergesOnAHeadStiffnessThatIsNotSymmetric) {
  // Six piles (3 by 2, 48 and 24 in apart) under a cap 144 in by 96 in, 36 in
  // thick, 600 kips down, 30 kips along Z and 1200 kip-in about Y, in lb and
  // in. The piles are linear with the first tangent of a 16 in pipe in soft
  // clay, whose derivatives with respect to the rotations come out 17 %
  // stiffer than those with respect to the displacements (the difference
  // steps of rotations are the smaller, the clay's secant stiffer there): a
  // head stiffness that is not symmetric. Every mesh converges, the heads on
  // nodes (6 by 4, 12 by 8) and inside elements (3 by 2), and they agree;
  // a stiff plate gives the rigid cap.
  Mat6 K;
  K(1, 1) = 1.3222e6;
  K(2, 2) = K(3, 3) = 6.956e6;
  K(4, 4) = 4.6569e7;
  K(5, 5) = K(6, 6) = 2.5222e9;
  K(3, 5) = K(5, 3) = 1.0745e8;   // along Z with the rotation about Y
  K(2, 6) = K(6, 2) = -1.0745e8;  // along Y with the rotation about Z
  Mat6 S = K;
  S(3, 5) *= 1.17, S(2, 6) *= 1.17;  // the rotations' columns
  const V6 load{600000.0, 0.0, 30000.0, 0.0, 1.2e6, 0.0};
  struct Case {
    int nx, ny;
    double E;
  };
  std::vector<std::vector<Vec6>> heads;
  for (const Case c : {Case{6, 4, 3.6e6}, Case{3, 2, 3.6e6}, Case{12, 8, 3.6e6}, Case{6, 4, 1.0e13}}) {
    SCOPED_TRACE(std::to_string(c.nx) + " by " + std::to_string(c.ny) + " elements, E = " + std::to_string(c.E));
    g_steps.clear();
    g_K.clear();
    g_S.clear();
    PlateDeckText d;
    d.nx = c.nx, d.ny = c.ny, d.Ly = 144.0, d.Lx = 96.0;
    d.E = c.E, d.nu = 0.2, d.t = 36.0;
    d.kpile = 1;
    d.MAXITER = 20, d.DTMIN = 0.25;
    for (double y : {-48.0, 0.0, 48.0})
      for (double x : {24.0, -24.0}) {
        d.heads.push_back({x, y});
        g_K.push_back(K);
        g_S.push_back(S);
      }
    d.conload.push_back({{0.0, 0.0}, plate_of_group(load)});
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 1u);  // the full load in one step
    EXPECT_LE(g_steps[0].ITER, 12);
    const auto h = head_displacements(d, g_steps[0]);
    if (c.E > 1.0e12) {
      // The plate's test passes a rotation correction within 1E-4 of the
      // step's translation carried over the plan diagonal, so a head's
      // lateral displacement, small against the settlement, is converged to
      // a few 1E-4 of itself.
      const auto u = rigid_cap(d, load);
      for (std::size_t i = 0; i < h.size(); ++i) {
        const double Y = d.heads[i][1], Z = d.heads[i][0];
        EXPECT_NEAR(h[i](1), u(0) + u(4) * Z - u(5) * Y, 1e-4 * std::abs(u(0))) << "head " << i + 1;
        EXPECT_NEAR(h[i](3), u(2) + u(3) * Y, 5e-4 * std::abs(u(2))) << "head " << i + 1;
      }
      continue;
    }
    heads.push_back(h);
    // The axial forces agree with the first mesh's to 0.5 %; the forces
    // along Z carry the load along Z.
    double fz = 0.0;
    for (std::size_t i = 0; i < h.size(); ++i) {
      double f = 0.0, f0 = 0.0;
      for (int j = 1; j <= 6; ++j) f += K(1, j) * h[i](j), f0 += K(1, j) * heads[0][i](j), fz += K(3, j) * h[i](j);
      EXPECT_NEAR(f, f0, 0.005 * std::abs(f0)) << "head " << i + 1;
    }
    EXPECT_NEAR(fz, load[2], 1e-4 * load[2]);  // to the tolerance of the iterations
  }
}

// The pile heads of the last converged step as the listing gives them:
// displacements in group axes, one row per head.
std::vector<std::array<double, 6>> listed_heads(const std::string& lst, int n) {
  std::vector<std::array<double, 6>> out;
  std::size_t at = lst.rfind("PILE-HEAD DISPLACEMENTS AND FORCES");
  if (at == std::string::npos) return out;
  at = lst.find('\n', lst.find("DISP. X", at)) + 1;
  std::istringstream in(lst.substr(at));
  for (int i = 0; i < n; ++i) {
    int p = 0;
    std::array<double, 6> v{};
    in >> p;
    for (double& x : v) in >> x;
    out.push_back(v);
  }
  return out;
}

TEST_F(PlateAnalysis, HeadsOnSidesAndNodesDoNotDependOnTheElementNumbering) {
  // A flexible cap on piles with torsion, heads on a corner node shared by
  // four elements, on a mid-side node and on sides between two elements,
  // one inside an element. Numbering the elements backwards changes no head,
  // and the mirror image of the model (group Y to -Y) gives the mirrored
  // heads, though its elements lie the other way round each head.
  const std::vector<std::array<double, 2>> heads = {{0.0, -1.0}, {0.0, 2.0}, {0.0, -2.4}, {-1.3, 1.0}, {1.5, -2.2}};
  const V6 load{-200.0, 30.0, -40.0, 70.0, 60.0, -80.0};  // group components at (Y, Z) = (-1.9, 0.7)
  const double D[6] = {1, -1, 1, -1, 1, -1};                // the mirror Y to -Y on group components
  std::vector<Mat6> piles;
  for (unsigned s = 31; s <= 35; ++s) {
    piles.push_back(pile_matrix(s));
    piles.back()(4, 4) = 500.0;
    piles.back()(1, 4) = piles.back()(4, 1) = 20.0;  // twist coupled to the axial force
  }
  struct Case {
    const char* what;
    bool reversed, mirrored;
  };
  std::vector<std::array<double, 6>> reference;
  for (const Case c : {Case{"as numbered", false, false}, Case{"elements numbered backwards", true, false},
                       Case{"mirrored", false, true}, Case{"mirrored, numbered backwards", true, true}}) {
    SCOPED_TRACE(c.what);
    g_steps.clear();
    g_K.clear();
    for (const Mat6& K : piles) {
      Mat6 Km;
      for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) Km(i, j) = (c.mirrored ? D[i - 1] * D[j - 1] : 1.0) * K(i, j);
      g_K.push_back(Km);
    }
    PlateDeckText d = stiff_cap_on_piles();
    d.E = 3.0e6, d.t = 0.5;
    const double my = c.mirrored ? -1.0 : 1.0;
    d.heads.clear();
    for (const auto& h : heads) d.heads.push_back({h[0], my * h[1]});
    V6 g = load;
    for (int k = 0; k < 6; ++k) g[k] *= c.mirrored ? D[k] : 1.0;
    d.conload.push_back({{0.7, my * -1.9}, plate_of_group(g)});
    if (c.reversed)
      for (int e = d.nx * d.ny; e >= 1; --e) d.element_order.push_back(e);
    ASSERT_EQ(run(d), 0) << RUNSTATE.ERRMSG.trimmed();
    ASSERT_EQ(g_steps.size(), 1u);
    EXPECT_EQ(g_steps[0].ITER, 2);  // linear piles: each share's tangent is exact
    auto got = listed_heads(read_file("p.lst"), static_cast<int>(heads.size()));
    ASSERT_EQ(got.size(), heads.size());
    if (c.mirrored)
      for (auto& h : got)
        for (int k = 0; k < 6; ++k) h[k] *= D[k];
    if (reference.empty()) {
      reference = got;
      continue;
    }
    double largest = 0.0;
    for (const auto& h : reference)
      for (double v : h) largest = std::max(largest, std::abs(v));
    for (std::size_t i = 0; i < heads.size(); ++i)
      for (int k = 0; k < 6; ++k)
        EXPECT_NEAR(got[i][k], reference[i][k], 1e-6 * largest) << "head " << i + 1 << " component " << k + 1;
  }
}

}  // namespace
}  // namespace klova

namespace klova {
namespace {

TEST_F(PlateAnalysis, FileListNamesAreReadWholeWithoutTrailingBlanks) {
  // A deck in a folder whose path runs past 128 characters, the line padded
  // with blanks.
  const std::string folder(140, 'd');
  std::filesystem::create_directory(folder);
  PlateDeckText d = cantilever();
  write_file(folder + "/deck.dat", d.text());
  write_file("gslab.dat", "k.key\n" + folder + "/deck.dat      \n" + folder + "/p.lst\np.stp   \np.log\n");
  int code = 0;
  CAPFEM(code);
  EXPECT_EQ(code, 0) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_TRUE(exists(folder + "/p.lst"));
  EXPECT_EQ(read_file("p.stp").substr(0, 9), "STEP_DATA");
}

}  // namespace
}  // namespace klova
