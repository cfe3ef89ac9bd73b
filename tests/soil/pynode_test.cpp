// pynode_test.cpp - the p-y dispatch and the common frame: a whole pile on a
// layered soft clay profile against a plain evaluation of the formulas in
// this file (multipliers, modification factors, soil movement, the cap pass
// and the equivalent depth of the deeper layers), the nodes at and above the
// ground surface, the layers a print run treats, the soil-code table, and
// identical results on 1 and 8 threads.
#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "py_fixture.hpp"
#include "soil/pycriteria.hpp"

namespace klova {
namespace {

using pytest::PyModel;
using pytest::Soil;
using pytest::Springs;

const double kThird = static_cast<double>(1.0f / 3.0f);
const double kEps6 = static_cast<double>(1.0e-6f);

// ------------------------------------------------------------------ the profile
// Three layers (inch, pound): soft clay 0..100, soft clay with J = 0.8
// 100..220, modified soft clay with J = 0.6 and k = 300 from 220 to 400.
struct LayerData {
  double xt, xb;
  int code;
  Soil top, bot;
};
const LayerData kLayers[3] = {
    {0.0, 100.0, 1, {0.030, 4.0, 0.015, 0.0, 0.0}, {0.035, 8.0, 0.015, 0.0, 0.0}},
    {100.0, 220.0, 13, {0.040, 12.0, 0.008, 0.8, 0.0}, {0.040, 16.0, 0.008, 0.8, 0.0}},
    {220.0, 400.0, 14, {0.045, 20.0, 0.006, 0.6, 300.0}, {0.045, 20.0, 0.006, 0.6, 300.0}},
};

double lin(double x, const LayerData& L, double Soil::*f) {
  return L.top.*f + (x - L.xt) * (L.bot.*f - L.top.*f) / (L.xb - L.xt);
}
int layer_of(double x) {
  for (int L = 0; L < 3; ++L)
    if (x > kLayers[L].xt && x < kLayers[L].xb) return L;
  return -1;
}
// Mean effective unit weight from the soil top to x: the exact integral of
// the piecewise-linear profile over the depth.
double avg_gamma(double x) {
  double sum = 0.0;
  for (const LayerData& L : kLayers) {
    const double a = L.xt, b = std::min(x, L.xb);
    if (b <= a) break;
    sum += 0.5 * (L.top.gamma + lin(b, L, &Soil::gamma)) * (b - a);
  }
  return sum / (x - kLayers[0].xt);
}

// The soft clay curve at working depth z (static loading).
struct Node {
  double c, g, e50, J, k, b, z, pu, y50;
};
Node clay(double x, double z, double b) {
  const LayerData& L = kLayers[layer_of(x)];
  Node n{};
  n.c = lin(x, L, &Soil::c);
  n.g = avg_gamma(x);
  n.e50 = lin(x, L, &Soil::e50);
  n.J = L.code == 1 ? 0.5 : lin(x, L, &Soil::J);
  n.k = lin(x, L, &Soil::k);
  n.b = b;
  n.z = z;
  const double np = 3.0 + n.g * z / n.c + n.J * z / b;
  n.pu = std::min(np, 9.0) * n.c * b;
  n.y50 = 2.5 * n.e50 * b;
  return n;
}
double curve(const Node& n, double y, int code) {
  double p = y <= 8.0 * n.y50 ? 0.5 * n.pu * std::pow(y / n.y50, kThird) : n.pu;
  if (code == 14) p = std::min(p, n.k * n.z * y);
  return p;
}

// Equivalent depth of a soft clay layer with J (codes 13, 14) under static
// loading: the depth where the integral of the layer's own pu from the
// surface reaches F.
double eq_depth(const Node& n, double F) {
  const double c = n.c, g = n.g, b = n.b, J = n.J;
  const double xr = 6.0 * c * b / (J * c + g * b);
  const double A = 0.5 * J * c + 0.5 * g * b, B = 3.0 * c * b;
  const double Fr = (A * xr + B) * xr;
  if (Fr < F) return xr + (F - Fr) / (9.0 * c * b);
  return (std::sqrt(B * B + 4.0 * A * F) - B) / (2.0 * A);
}

// Modification set 1: depths 0, 150, 400 with p-factors 0.5, 0.8, 1.0 and
// y-factors 1.5, 1.2, 1.0.
void mod_factors(double x, double& fp, double& fy) {
  const double d[3] = {0.0, 150.0, 400.0}, P[3] = {0.5, 0.8, 1.0}, Y[3] = {1.5, 1.2, 1.0};
  const int j = x <= 150.0 ? 1 : 2;
  fp = P[j - 1] + (x - d[j - 1]) * (P[j] - P[j - 1]) / (d[j] - d[j - 1]);
  fy = Y[j - 1] + (x - d[j - 1]) * (Y[j] - Y[j - 1]) / (d[j] - d[j - 1]);
}

// A pile of 30 increments of 11 and diameter 18, head at d0, ground surface
// `ground` (depth coordinate); p-multiplier 0.7, y-multiplier 1.3; the
// modification set above; soil movement at every node (a movement profile
// for the current load); equivalent depths for the deeper layers.
struct Scenario {
  const char* what;
  double d0, ground;
  int kpassive;
};
constexpr double kH = 11.0, kDiam = 18.0, kCapWidth = 60.0, kPmult = 0.7, kYmult = 1.3;
constexpr int kN = 30;

class PyNodeTest : public PyModel {
 protected:
  void profile() {
    for (int L = 1; L <= 3; ++L)
      layer(L, kLayers[L - 1].xt, kLayers[L - 1].xb, kLayers[L - 1].code, kLayers[L - 1].top,
            kLayers[L - 1].bot);
    ANLFLAGS.KEQDEPTH = 1;
    PYMODTAB.PYMODFLAG = 1;
    PYMODTAB.NPYMOD = 1;
    PYMODTAB.PYMNPTS(1) = 3;
    const double d[3] = {0.0, 150.0, 400.0}, P[3] = {0.5, 0.8, 1.0}, Y[3] = {1.5, 1.2, 1.0};
    for (int j = 1; j <= 3; ++j) {
      PYMODTAB.PYMDEPTH(1, j) = d[j - 1];
      PYMODTAB.PYMPFAC(1, j) = P[j - 1];
      PYMODTAB.PYMYFAC(1, j) = Y[j - 1];
    }
    GRPDATA.CAPWIDTH = kCapWidth;
    property(1, kN, kN * kH, kDiam);
  }
  void scenario_pile(int i, const Scenario& sc) {
    pile(i, 1, sc.d0, sc.ground - sc.d0);
    PILEARR.PMULT(i) = kPmult;
    PILEARR.YMULT(i) = kYmult;
    PILEARR.IRFLSET(i) = 1;
    PILEARR.NSMPTS(i) = 4;
    GRPDATA.KPASSIVE = sc.kpassive;
  }
  static void fill(Springs& s) {
    for (int j = 1; j <= kN + 1; ++j) {
      s.y(j) = 0.8 * std::exp(-j / 8.0) - 0.05;  // crosses the soil movement down the pile
      s.sy(j) = 0.01 * j;
      s.sz(j) = -0.005 * j;
      s.E(j) = 55.0;  // what the caller's arrays held before
      s.Es(j) = 66.0;
      s.p(j) = 77.0;
    }
  }
};

TEST_F(PyNodeTest, WholePileMatchesThePlainFormulas) {
  const Scenario scenarios[] = {
      {"head 27 below the ground, with the cap pass", 27.0, 0.0, 1},
      {"head above the ground, a node exactly at the ground", 4.0, 15.0, 0},
  };
  // A plane call reads y - sY; a space call (y - sY, z - sZ), with the
  // deflection along z crossing the movement along Z as well.
  for (const Scenario& sc : scenarios)
    for (const bool space : {false, true}) {
      SCOPED_TRACE(::testing::Message() << sc.what << (space ? ", space" : ", plane"));
      profile();
      scenario_pile(1, sc);
      for (int L = 1; L <= 3; ++L) CURVARR.EQTOPLAY(1, L) = 0.0;
      set_up_nodes(1);
      Springs s{};
      fill(s);
      NodeVec zdef{};
      for (int j = 1; j <= kN + 1; ++j) zdef(j) = 0.3 * std::exp(-j / 5.0) - 0.06;
      int code = 0, prop = 1, p = 1;
      PYNODE(prop, code, p, p, s.y, s.E, s.sy, s.sz, s.Es, s.p, space ? &zdef : nullptr);
      ASSERT_EQ(code, 0);

    // The plain evaluation: layers in order; every node of a layer from its
    // highest point below the ground adds its share t pu to the layer's
    // integral; a deeper layer's working depth starts at the depth where its
    // own integral from the surface reaches the sum of the layers above.
    double F = 0.0;  // resistance integral of the layers above
    double eq[3] = {0.0, 0.0, 0.0};
    double sum[3] = {0.0, 0.0, 0.0};
    for (int L = 0; L < 3; ++L) {
      const LayerData& ld = kLayers[L];
      bool first = true;
      for (int j = -5; j <= kN + 1; ++j) {
        const double x = sc.d0 + (j - 1) * kH;
        if (layer_of(x) != L) continue;
        const double xg = x - sc.ground;
        if (xg < kEps6) continue;
        const Node n0 = clay(x, 0.0, kDiam);
        if (L > 0 && first) eq[L] = eq_depth(n0, F);
        first = false;
        const double z = L == 0 ? xg : x - ld.xt + eq[L];
        const Node n = clay(x, z, kDiam);
        double t = ld.xt > x - kH ? x - ld.xt : kH;
        if (x + kH > ld.xb) t += ld.xb - x;
        sum[L] += t * n.pu;
        if (j < 1) continue;

          double fp = 1.0, fy = 1.0;
          mod_factors(x, fp, fy);
          const double dy = s.y(j) - s.sy(j);
          const double dz = zdef(j) - s.sz(j);
          const double yy = space ? std::hypot(dy, dz) : std::fabs(dy);
          const double move = space ? std::hypot(s.sy(j), s.sz(j)) : s.sy(j);
          const double pc = curve(n, yy, ld.code);
          const double E = pc * kPmult / yy / kYmult * fp / fy;
          // Against the relative deflection: along y in the plane, along
          // itself in space.
          const double r = (space || dy > 0.0 ? -1.0 : 1.0) * pc * kPmult * fp;
          EXPECT_NEAR(s.E(j), E, 1e-10 * E) << "node " << j << " at " << x;
          EXPECT_NEAR(s.p(j), r, 1e-10 * std::fabs(r)) << "node " << j;
          EXPECT_NEAR(s.Es(j), E * move, 1e-10 * E * std::fabs(move)) << "node " << j;

          if (j == 1 && sc.kpassive == 1) {
            // The cap pass took node 1 with the cap width: CAPPUPILE keeps its
            // unmultiplied reaction, pass 2 then overwrote the node.
            const Node cap = clay(x, z, kCapWidth);
            EXPECT_NEAR(CURVARR.CAPPUPILE(1), curve(cap, yy, ld.code), 1e-10 * cap.pu);
          }
        }
        EXPECT_NEAR(CURVARR.PUSUMLAY(1, L + 1), sum[L], 1e-10 * sum[L]) << "layer " << L + 1;
        if (L > 0) {
          EXPECT_NEAR(CURVARR.EQTOPLAY(1, L + 1), eq[L], 1e-10 * eq[L]) << "layer " << L + 1;
        }
        F += sum[L];
      }
      EXPECT_GT(eq[1], 0.0);

      // Nodes above the ground: modulus 0, the rest as the caller left it; a
      // node exactly at the ground (less than 1e-6 below it) keeps even its
      // modulus.
      for (int j = 1; j <= kN + 1; ++j) {
        const double x = sc.d0 + (j - 1) * kH;
        if (x < sc.ground) {
          EXPECT_EQ(s.E(j), 0.0) << "node " << j;
          EXPECT_EQ(s.p(j), 77.0) << "node " << j;
        } else if (x == sc.ground) {
          EXPECT_EQ(s.E(j), 55.0) << "node " << j;
          EXPECT_EQ(s.p(j), 77.0) << "node " << j;
        }
      }
      EXPECT_EQ(CURVARR.GLDEPTH(1), sc.ground - sc.d0);
    }
}

// Without soil movement the deflection is the node's own: the reaction is
// odd in y, Es is not written, and a modification set number of 0 (or
// PYMODFLAG other than 1) leaves the spring unscaled.
TEST_F(PyNodeTest, NoMovementNoFactors) {
  profile();
  scenario_pile(1, {"", 0.0, 0.0, 0});
  PILEARR.NSMPTS(1) = 0;
  PILEARR.IRFLSET(1) = 0;
  PILEARR.PMULT(1) = 1.0;
  PILEARR.YMULT(1) = 1.0;
  set_up_nodes(1);
  int code = 0;
  const Springs a = springs_at(1, 0.4, code);
  const Springs m = springs_at(1, -0.4, code);
  PYMODTAB.PYMODFLAG = 0;
  PILEARR.IRFLSET(1) = 1;
  const Springs off = springs_at(1, 0.4, code);
  for (int j = 2; j <= kN + 1; ++j) {
    EXPECT_EQ(m.p(j), -a.p(j)) << "node " << j;
    EXPECT_EQ(m.E(j), a.E(j)) << "node " << j;
    EXPECT_EQ(a.Es(j), 0.0) << "node " << j;
    EXPECT_EQ(off.p(j), a.p(j)) << "node " << j;
    EXPECT_DOUBLE_EQ(a.E(j) * 0.4, -a.p(j)) << "node " << j;
  }
}

// Analysis runs treat a layer when its first or last node is set; print
// runs (PRNTPY = 1) only when the first is. A first node 0 (the point just
// above the head) thus drops out of a print run.
TEST_F(PyNodeTest, PrintRunsTreatLayersWithAFirstNodeOnly) {
  profile();
  scenario_pile(1, {"", 0.0, 0.0, 0});
  set_up_nodes(1);
  for (int L = 2; L <= 3; ++L) CURVARR.LAYFLAG1(1, L) = CURVARR.LAYFLAG2(1, L) = 0;
  CURVARR.LAYFLAG1(1, 1) = 0;
  CURVARR.LAYFLAG2(1, 1) = 4;
  for (int prntpy : {0, 1}) {
    RUNOPTS.PRNTPY = prntpy;
    Springs s{};
    fill(s);
    int code = 0, prop = 1, p = 1;
    PYNODE(prop, code, p, p, s.y, s.E, s.sy, s.sz, s.Es, s.p);
    if (prntpy == 0) {
      EXPECT_NE(s.p(3), 77.0);
    } else {
      EXPECT_EQ(s.p(3), 77.0);
    }
    EXPECT_EQ(s.p(5), 77.0) << "node 5 lies beyond the layer's last node";
  }
}

// The soil-code table: codes 1..14 in their order, soft clay for any other
// code; the printed names of the criteria.
TEST(PyCriterionTable, CodesAndNames) {
  const PyCriterion expect[15] = {PYSCLAY,    PYSCLAY,   PYSTCLAYW, PYSTCLAY,  PYSAND,
                                  PYUSERNODE, PYVUGLIME, PYSILT,    PYAPISAND, PYWROCK,
                                  PYSTCLAYK,  PYLIQSAND, PYELASUB,  PYSCLAYJ,  PYMSCLAYK};
  for (int k = 1; k <= 14; ++k) EXPECT_EQ(criterion_for_soil(k), expect[k]) << "code " << k;
  for (int k : {0, -1, 15, 99}) EXPECT_EQ(criterion_for_soil(k), PYSCLAY) << "code " << k;
  EXPECT_STREQ(criterion_caption(1), "SOFT CLAY CRITERIA");
  EXPECT_STREQ(criterion_caption(5), "");
  EXPECT_STREQ(criterion_caption(10), "STIFF CLAY W/O FREE WATER, WITH INITIAL K VALUE");
  EXPECT_STREQ(criterion_caption(14), "MOD. SOFT CLAY WITH INITIAL K VALUE CRITERIA");
  EXPECT_STREQ(criterion_caption(20), "");
}

// Forty piles of different head depths, multipliers and movements, set up
// and evaluated inside one parallel loop as the group solution does: every
// result is the same, bit for bit, on 1 and on 8 threads.
TEST_F(PyNodeTest, SameResultsOnOneAndEightThreads) {
  constexpr int kPiles = 40;
  profile();
  for (int i = 1; i <= kPiles; ++i) {
    scenario_pile(i, {"", 3.0 * (i % 9), 10.0, 1});
    PILEARR.PMULT(i) = 0.5 + 0.01 * i;
    PILEARR.YMULT(i) = 1.5 - 0.01 * i;
  }
  int code = 0;
  prepare_node_constants(code);
  ASSERT_EQ(code, 0);

  struct Result {
    std::vector<Springs> s;
    std::vector<double> words;
  };
  auto run = [&](int threads) {
    Result r;
    r.s.resize(kPiles + 1);
    for (int i = 1; i <= kPiles; ++i) {
      for (int L = 1; L <= 3; ++L) CURVARR.EQTOPLAY(i, L) = 0.0;
      fill(r.s[i]);
      for (int j = 1; j <= kN + 1; ++j) r.s[i].y(j) *= 1.0 + 0.1 * i;
    }
    int rc = 0;
#pragma omp parallel for schedule(static) num_threads(threads)
    for (int i = 1; i <= kPiles; ++i) {
      int pile = i, prop = 1;
      NODE2D(pile, rc);
      Springs& s = r.s[i];
      PYNODE(prop, rc, pile, pile, s.y, s.E, s.sy, s.sz, s.Es, s.p);
    }
    EXPECT_EQ(rc, 0);
    for (int i = 1; i <= kPiles; ++i) {
      r.words.push_back(CURVARR.GLDEPTH(i));
      r.words.push_back(CURVARR.CAPPUPILE(i));
      for (int L = 1; L <= 3; ++L) {
        r.words.push_back(CURVARR.PUSUMLAY(i, L));
        r.words.push_back(CURVARR.EQTOPLAY(i, L));
      }
    }
    return r;
  };
  const Result one = run(1);
  const Result eight = run(8);
  for (int i = 1; i <= kPiles; ++i) {
    EXPECT_EQ(std::memcmp(&one.s[i], &eight.s[i], sizeof(Springs)), 0) << "pile " << i;
  }
  ASSERT_EQ(one.words.size(), eight.words.size());
  EXPECT_EQ(std::memcmp(one.words.data(), eight.words.data(), one.words.size() * sizeof(double)), 0);
}

}  // namespace
}  // namespace klova
