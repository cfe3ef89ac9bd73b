// store_test.cpp - the single-pile result store: pile-top and along-pile
// results with their running maxima and minima, the along-pile table, the
// rotations into structure axes, the origin slopes of the axial and torque
// curves and the copy of a pile's nodal springs.
//
// The work arrays the store uses are bound to small buffers (piles 1..3),
// filled with a marker so that every entry a routine must leave alone can be
// checked; a bounds-checked build stops any access past them.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "core/vec.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "pile/curvorigin.hpp"
#include "pile/nodestore.hpp"
#include "pile/nodetab.hpp"
#include "pile/pilecol.hpp"
#include "pile/pilestore.hpp"
#include "pile/ptopstore.hpp"
#include "pile/rotvec.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr int PILES = 3;
constexpr double MARK = 7.5;
constexpr double PI = 3.14159265358979323846;

// Binds work arrays to owned buffers for one test and unbinds them after.
class Bound {
 public:
  template <class T, int R>
  void bind(WrkArr<T, R>& a, std::array<long, R> ext, T fill) {
    std::array<Dim, R> dims;
    size_t n = 1;
    for (int d = 0; d < R; ++d) {
      dims[d] = Dim{1, ext[d]};
      n *= static_cast<size_t>(ext[d]);
    }
    auto buf = std::make_shared<std::vector<T>>(n, fill);
    a = WrkArr<T, R>(buf->data(), dims);
    keep_.push_back(buf);
    undo_.push_back([&a] { a.reset(); });
  }
  ~Bound() {
    for (auto& u : undo_) u();
  }

 private:
  std::vector<std::shared_ptr<void>> keep_;
  std::vector<std::function<void()>> undo_;
};

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    GRPSCAL.NGROUP = PILES;
    auto& W = WRKARR;
    for (auto* a : ptop()) b_.bind(*a, {PILES, 13}, MARK);
    for (auto* a : {&W.NODERES, &W.NODEMAX, &W.NODEMIN}) b_.bind(*a, {PILES, 207, 29}, MARK);
  }
  // PTOPRES1, PTOPRES2, PTOPENV1..4 in that order.
  static std::array<WrkArr<double, 2>*, 6> ptop() {
    auto& W = WRKARR;
    return {&W.PTOPRES1, &W.PTOPRES2, &W.PTOPENV1, &W.PTOPENV2, &W.PTOPENV3, &W.PTOPENV4};
  }
  // Expect row `pile` of array k to hold want[0..n-1] in columns 1..n and the
  // marker in the columns above n.
  static void expect_row(int k, int pile, const std::vector<double>& want) {
    const auto& a = *ptop()[k];
    for (int q = 1; q <= 13; ++q) {
      const double w = q <= static_cast<int>(want.size()) ? want[q - 1] : MARK;
      EXPECT_EQ(a(pile, q), w) << "array " << k << " pile " << pile << " column " << q;
    }
  }
  static void expect_untouched_piles(int pile) {
    for (int k = 0; k < 6; ++k)
      for (int p = 1; p <= PILES; ++p) {
        if (p == pile) continue;
        for (int q = 1; q <= 13; ++q) EXPECT_EQ((*ptop()[k])(p, q), MARK) << "array " << k << " pile " << p;
      }
  }
  Bound b_;
};

// ------------------------------------------------------------ pile-top store

TEST_F(StoreTest, PlanePileTopHandChecked) {
  // First store of a series: current, maximum and minimum are the values.
  CAPENVS.KSTORE = 1;
  PTOPSTORE2D(2, 1.0, 2.0, 3.0, 11.0, 12.0, 13.0, 4.0, 5.0, 6.0, 14.0, 15.0, 16.0, 7.0);
  const std::vector<double> g1 = {1, 2, 3, 4, 5, 6, 7}, l1 = {11, 12, 13, 14, 15, 16, 7};
  for (int k : {0, 2, 4}) expect_row(k, 2, g1);  // structure axes
  for (int k : {1, 3, 5}) expect_row(k, 2, l1);  // pile axes
  expect_untouched_piles(2);

  // A later store: each extreme moves only where the new value passes it.
  CAPENVS.KSTORE = 2;
  PTOPSTORE2D(2, -1.0, 2.5, 3.0, 10.0, 12.5, -13.0, 4.0, 9.0, -6.0, 14.5, 15.0, 0.0, 8.0);
  expect_row(0, 2, {-1, 2.5, 3, 4, 9, -6, 8});
  expect_row(1, 2, {10, 12.5, -13, 14.5, 15, 0, 8});
  expect_row(2, 2, {1, 2.5, 3, 4, 9, 6, 8});        // maximum, structure axes
  expect_row(4, 2, {-1, 2, 3, 4, 5, -6, 7});        // minimum, structure axes
  expect_row(3, 2, {11, 12.5, 13, 14.5, 15, 16, 8});  // maximum, pile axes
  expect_row(5, 2, {10, 12, -13, 14, 15, 0, 7});      // minimum, pile axes
  expect_untouched_piles(2);
}

TEST_F(StoreTest, SpacePileTopColumns) {
  Vec6 Dg, Dl, Fg, Fl;
  for (int i = 1; i <= 6; ++i) {
    Dg(i) = i;
    Dl(i) = 10 + i;
    Fg(i) = 20 + i;
    Fl(i) = 30 + i;
  }
  CAPENVS.KSTORE = 1;
  PTOPSTORE(3, 99.0, Dg, Dl, Fg, Fl);
  const std::vector<double> g = {1, 2, 3, 4, 5, 6, 21, 22, 23, 24, 25, 26, 99};
  const std::vector<double> l = {11, 12, 13, 14, 15, 16, 31, 32, 33, 34, 35, 36, 99};
  for (int k : {0, 2, 4}) expect_row(k, 3, g);
  for (int k : {1, 3, 5}) expect_row(k, 3, l);
  expect_untouched_piles(3);
}

TEST_F(StoreTest, FirstStoreOfASeriesRestartsTheExtremes) {
  // Extremes left by an earlier series lie outside anything stored now.
  for (int q = 1; q <= 13; ++q) {
    WRKARR.PTOPENV1(1, q) = 1e9;
    WRKARR.PTOPENV3(1, q) = -1e9;
  }
  CAPENVS.KSTORE = 1;
  PTOPSTORE2D(1, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13);
  for (int q = 1; q <= 7; ++q) {
    EXPECT_EQ(WRKARR.PTOPENV1(1, q), WRKARR.PTOPRES1(1, q)) << "column " << q;
    EXPECT_EQ(WRKARR.PTOPENV3(1, q), WRKARR.PTOPRES1(1, q)) << "column " << q;
  }
  for (int q = 8; q <= 13; ++q) EXPECT_EQ(WRKARR.PTOPENV1(1, q), 1e9) << "plane leaves column " << q;
}

TEST_F(StoreTest, PileTopEnvelopeBoundsEveryStoredValue) {
  // 40 solves with values from a small set, so ties are frequent.
  std::mt19937 gen(5);
  std::uniform_int_distribution<int> pick(-3, 3);
  std::vector<std::array<double, 13>> G, L;
  for (int s = 1; s <= 40; ++s) {
    CAPENVS.KSTORE = s;
    Vec6 Dg, Dl, Fg, Fl;
    for (int i = 1; i <= 6; ++i) {
      Dg(i) = 0.5 * pick(gen);
      Dl(i) = 0.25 * pick(gen);
      Fg(i) = 100.0 * pick(gen);
      Fl(i) = -10.0 * pick(gen);
    }
    const double stress = 3.0 * pick(gen);
    PTOPSTORE(2, stress, Dg, Dl, Fg, Fl);
    std::array<double, 13> g, l;
    for (int i = 1; i <= 6; ++i) g[i - 1] = Dg(i), g[i + 5] = Fg(i), l[i - 1] = Dl(i), l[i + 5] = Fl(i);
    g[12] = l[12] = stress;
    G.push_back(g);
    L.push_back(l);
  }
  const auto& W = WRKARR;
  for (int q = 1; q <= 13; ++q) {
    double gmax = G[0][q - 1], gmin = gmax, lmax = L[0][q - 1], lmin = lmax;
    for (size_t s = 0; s < G.size(); ++s) {
      EXPECT_LE(W.PTOPENV3(2, q), G[s][q - 1]);
      EXPECT_LE(G[s][q - 1], W.PTOPENV1(2, q));
      EXPECT_LE(W.PTOPENV4(2, q), L[s][q - 1]);
      EXPECT_LE(L[s][q - 1], W.PTOPENV2(2, q));
      gmax = std::max(gmax, G[s][q - 1]), gmin = std::min(gmin, G[s][q - 1]);
      lmax = std::max(lmax, L[s][q - 1]), lmin = std::min(lmin, L[s][q - 1]);
    }
    // The extremes are stored values, and the current row is the last solve.
    EXPECT_EQ(W.PTOPENV1(2, q), gmax);
    EXPECT_EQ(W.PTOPENV3(2, q), gmin);
    EXPECT_EQ(W.PTOPENV2(2, q), lmax);
    EXPECT_EQ(W.PTOPENV4(2, q), lmin);
    EXPECT_EQ(W.PTOPRES1(2, q), G.back()[q - 1]);
    EXPECT_EQ(W.PTOPRES2(2, q), L.back()[q - 1]);
  }
}

TEST_F(StoreTest, TiesKeepTheFirstStoredValue) {
  // +0 and -0 are equal: the sign of the first one stays in both extremes,
  // while the current row takes the latest.
  CAPENVS.KSTORE = 1;
  PTOPSTORE2D(1, 0.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  CAPENVS.KSTORE = 2;
  PTOPSTORE2D(1, -0.0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  EXPECT_FALSE(std::signbit(WRKARR.PTOPENV1(1, 1)));
  EXPECT_FALSE(std::signbit(WRKARR.PTOPENV3(1, 1)));
  EXPECT_TRUE(std::signbit(WRKARR.PTOPRES1(1, 1)));

  NodeTab t;
  t(4, 1) = -0.0;
  CAPENVS.KSTORE = 1;
  PILESTORE(1, 4, t);
  t(4, 1) = 0.0;
  CAPENVS.KSTORE = 2;
  PILESTORE(1, 4, t);
  EXPECT_TRUE(std::signbit(WRKARR.NODEMAX(1, 4, 1)));
  EXPECT_TRUE(std::signbit(WRKARR.NODEMIN(1, 4, 1)));
  EXPECT_FALSE(std::signbit(WRKARR.NODERES(1, 4, 1)));
}

// ------------------------------------------------------------ along-pile table

// Argument k (1-based, in call order) holds 1000 k + m at working point m.
NodeVec marked(int k) {
  NodeVec v;
  for (int m = 1; m <= NODEPTS; ++m) v(m) = 1000.0 * k + m;
  return v;
}

// Every column q of t holds argument col_arg[q] (0: zeros).
void expect_columns(const NodeTab& t, const int (&col_arg)[NODEQTY + 1], const char* what) {
  for (int q = 1; q <= NODEQTY; ++q)
    for (int m = 1; m <= NODEPTS; ++m) {
      const double want = col_arg[q] ? 1000.0 * col_arg[q] + m : 0.0;
      ASSERT_EQ(t(m, q), want) << what << " column " << q << " point " << m;
    }
}

TEST(NodeTable, PlaneColumns) {
  NodeTab t;
  t.fill(-1.0);  // stale contents
  NodeIVec hinge;
  for (int m = 1; m <= NODEPTS; ++m) hinge(m) = 15000 + m;  // argument 15, as an integer
  // Arguments: 1 y, 2 M, 3 V, 4 PE, 5 stress, 6 EI, 7 ratioM, 8 ratioV,
  // 9 axdisp, 10 axforce, 11 X, 12 Y, 13 W, 14 slope, 15 hinge.
  PILESTORE2D(t, marked(1), marked(2), marked(3), marked(4), marked(5), marked(6), marked(7), marked(8),
              marked(9), marked(10), marked(11), marked(12), marked(13), marked(14), hinge);
  //                           q: 0  1  2  3  4  5   6  7  8  9 10 11 12 13 14 15 16 17 18  19 20 21  22 23 24 25  26 27  28 29
  const int col_arg[NODEQTY + 1] = {0, 9, 1, 0, 0, 11, 12, 0, 0, 2, 0, 0, 3, 0, 0, 4, 0, 0, 10, 5, 6, 0, 13, 0, 7, 8, 14, 0, 15, 0};
  expect_columns(t, col_arg, "plane");
}

TEST(NodeTable, SpaceColumns) {
  NodeTab t;
  t.fill(-1.0);
  NodeIVec hy, hz;
  for (int m = 1; m <= NODEPTS; ++m) hy(m) = 28000 + m, hz(m) = 29000 + m;
  // Arguments 1..29 in call order: y z Mz My Vy Vz PEy PEz stress EIz EIy
  // |defl| |M| |PE| |V| ratioM ratioV axdisp axforce X Y Z |YZ| Wy Wz
  // slopey slopez hingey hingez.
  NODESTORE(t, marked(1), marked(2), marked(3), marked(4), marked(5), marked(6), marked(7), marked(8), marked(9),
            marked(10), marked(11), marked(12), marked(13), marked(14), marked(15), marked(16), marked(17),
            marked(18), marked(19), marked(20), marked(21), marked(22), marked(23), marked(24), marked(25),
            marked(26), marked(27), hy, hz);
  //                           q: 0   1  2  3   4   5   6   7   8  9 10  11 12 13  14 15 16  17  18 19  20  21  22  23  24  25  26  27  28  29
  const int col_arg[NODEQTY + 1] = {0, 18, 1, 2, 12, 20, 21, 22, 23, 3, 4, 13, 5, 6, 15, 7, 8, 14, 19, 9, 10, 11, 24, 25, 16, 17, 26, 27, 28, 29};
  expect_columns(t, col_arg, "space");
}

TEST_F(StoreTest, AlongPileMergeTouchesOnlyTheNodeRows) {
  // A pile of 5 increments: nodes at working points 4..9.
  NodeTab t;
  for (int m = 1; m <= NODEPTS; ++m)
    for (int q = 1; q <= NODEQTY; ++q) t(m, q) = 100.0 * m + q;
  CAPENVS.KSTORE = 1;
  PILESTORE(2, 9, t);
  const auto& W = WRKARR;
  int wrong = 0;
  for (int p = 1; p <= PILES; ++p)
    for (int m = 1; m <= NODEPTS; ++m)
      for (int q = 1; q <= NODEQTY; ++q) {
        const double want = p == 2 && m >= 4 && m <= 9 ? t(m, q) : MARK;
        wrong += W.NODERES(p, m, q) != want;
        wrong += W.NODEMAX(p, m, q) != want;
        wrong += W.NODEMIN(p, m, q) != want;
      }
  EXPECT_EQ(wrong, 0);

  // A tip beyond the last working point stops at 207.
  CAPENVS.KSTORE = 1;
  PILESTORE(3, 300, t);
  EXPECT_EQ(W.NODERES(3, 207, 29), t(207, 29));
  EXPECT_EQ(W.NODERES(3, 3, 29), MARK);
}

TEST_F(StoreTest, AlongPileEnvelopeBoundsEveryStoredValue) {
  std::mt19937 gen(9);
  std::uniform_int_distribution<int> pick(-4, 4);
  const int last = 12;
  std::vector<NodeTab> seq;
  for (int s = 1; s <= 25; ++s) {
    NodeTab t;
    for (int m = 4; m <= last; ++m)
      for (int q = 1; q <= NODEQTY; ++q) t(m, q) = 0.5 * pick(gen);
    CAPENVS.KSTORE = s;
    PILESTORE(1, last, t);
    seq.push_back(t);
  }
  const auto& W = WRKARR;
  int wrong = 0;
  for (int m = 4; m <= last; ++m)
    for (int q = 1; q <= NODEQTY; ++q) {
      double hi = seq[0](m, q), lo = hi;
      for (const NodeTab& t : seq) {
        wrong += !(W.NODEMIN(1, m, q) <= t(m, q) && t(m, q) <= W.NODEMAX(1, m, q));
        hi = std::max(hi, t(m, q));
        lo = std::min(lo, t(m, q));
      }
      wrong += W.NODEMAX(1, m, q) != hi || W.NODEMIN(1, m, q) != lo;
      wrong += W.NODERES(1, m, q) != seq.back()(m, q);
    }
  EXPECT_EQ(wrong, 0);
}

// ------------------------------------------------------------ rotations

class RotvecTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto& P = PILEARR;
    for (auto* a : {&P.ALPHA, &P.BETA, &P.THETA}) b_.bind(*a, {4}, 0.0);
  }
  static void angles(int pile, double alpha, double beta, double theta) {
    PILEARR.ALPHA(pile) = alpha;
    PILEARR.BETA(pile) = beta;
    PILEARR.THETA(pile) = theta;
  }
  // Column j of the rotation: the image of the j-th pile-axis unit vector.
  static std::array<std::array<double, 3>, 3> matrix(int pile) {
    std::array<std::array<double, 3>, 3> R{};
    for (int j = 0; j < 3; ++j) {
      const double e[3] = {j == 0 ? 1.0 : 0.0, j == 1 ? 1.0 : 0.0, j == 2 ? 1.0 : 0.0};
      ROTVEC3(pile, e[0], e[1], e[2], R[0][j], R[1][j], R[2][j]);
    }
    return R;
  }
  Bound b_;
};

TEST_F(RotvecTest, PlaneHandChecked) {
  angles(1, 0.0, 0.0, 0.0);
  double x = 0, y = 0;
  ROTVEC2(1, 3.0, -2.0, x, y);
  EXPECT_EQ(x, 3.0);
  EXPECT_EQ(y, -2.0);
  // A pile battered by alpha: its axis (1, 0) points along (cos, sin) in
  // (X, Y), the axis that the load resolution of the solvers uses.
  const double a = 0.3;
  angles(2, a, 0.0, 0.0);
  ROTVEC2(2, 1.0, 0.0, x, y);
  EXPECT_DOUBLE_EQ(x, std::cos(a));
  EXPECT_DOUBLE_EQ(y, std::sin(a));
  ROTVEC2(2, 0.0, 1.0, x, y);
  EXPECT_DOUBLE_EQ(x, -std::sin(a));
  EXPECT_DOUBLE_EQ(y, std::cos(a));
}

TEST_F(RotvecTest, PlaneRoundTripAndLength) {
  angles(1, 0.7, 0.0, 0.0);
  angles(2, -0.7, 0.0, 0.0);
  double a = 2.5, b = -1.25;
  ROTVEC2(1, a, b, a, b);  // outputs on the inputs' storage
  EXPECT_NEAR(std::hypot(a, b), std::hypot(2.5, -1.25), 1e-15);
  ROTVEC2(2, a, b, a, b);
  EXPECT_NEAR(a, 2.5, 1e-15);
  EXPECT_NEAR(b, -1.25, 1e-15);
}

TEST_F(RotvecTest, SpaceRotationIsOrthogonal) {
  const double cases[][3] = {{0.0, PI / 2, 0.0}, {0.4, 1.1, -0.3}, {2.5, -0.2, 1.9}, {-1.0, 0.0, PI}};
  for (const auto& c : cases) {
    angles(1, c[0], c[1], c[2]);
    const auto R = matrix(1);
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) {
        double s = 0.0;
        for (int k = 0; k < 3; ++k) s += R[k][i] * R[k][j];
        EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-15) << "R'R " << i << "," << j;
      }
    const double det = R[0][0] * (R[1][1] * R[2][2] - R[1][2] * R[2][1]) -
                       R[0][1] * (R[1][0] * R[2][2] - R[1][2] * R[2][0]) +
                       R[0][2] * (R[1][0] * R[2][1] - R[1][1] * R[2][0]);
    EXPECT_NEAR(det, 1.0, 1e-15) << "a rotation, not a reflection";
    // The pile axis: (sin beta, cos beta cos alpha, cos beta sin alpha).
    EXPECT_NEAR(R[0][0], std::sin(c[1]), 1e-15);
    EXPECT_NEAR(R[1][0], std::cos(c[1]) * std::cos(c[0]), 1e-15);
    EXPECT_NEAR(R[2][0], std::cos(c[1]) * std::sin(c[0]), 1e-15);
  }
}

TEST_F(RotvecTest, SpaceHandCheckedAndRoundTrip) {
  // A vertical pile without twist: pile axes are the structure axes.
  angles(1, 0.0, PI / 2, 0.0);
  double x = 0, y = 0, z = 0;
  ROTVEC3(1, 1.5, -2.0, 0.25, x, y, z);
  EXPECT_NEAR(x, 1.5, 1e-15);
  EXPECT_NEAR(y, -2.0, 1e-15);
  EXPECT_NEAR(z, 0.25, 1e-15);
  // Twisted by 90 degrees: the y deflection turns into z and z into -y.
  angles(1, 0.0, PI / 2, PI / 2);
  ROTVEC3(1, 0.0, 1.0, 0.0, x, y, z);
  EXPECT_NEAR(x, 0.0, 1e-15);
  EXPECT_NEAR(y, 0.0, 1e-15);
  EXPECT_NEAR(z, 1.0, 1e-15);

  // Round trip: the transpose of the rotation brings a vector back.
  angles(2, 0.9, 0.6, -1.2);
  const auto R = matrix(2);
  double a = 0.3, b = -0.8, c = 1.7;
  ROTVEC3(2, a, b, c, a, b, c);  // outputs on the inputs' storage
  const double back[3] = {R[0][0] * a + R[1][0] * b + R[2][0] * c, R[0][1] * a + R[1][1] * b + R[2][1] * c,
                          R[0][2] * a + R[1][2] * b + R[2][2] * c};
  EXPECT_NEAR(back[0], 0.3, 1e-15);
  EXPECT_NEAR(back[1], -0.8, 1e-15);
  EXPECT_NEAR(back[2], 1.7, 1e-15);
}

// ------------------------------------------------------------ origin slopes, nodal springs

class OriginTest : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    auto& P = PILEARR;
    b_.bind(P.ILSUSER, {4}, 0);
    b_.bind(P.ITRUSER, {4}, 0);
    b_.bind(AXGENCURV.AXGENLOAD, {3, 50}, 0.0);
    b_.bind(AXGENCURV.AXGENDISP, {3, 50}, 0.0);
    b_.bind(AXGENCURV.AXGENNPT, {3}, 0);
    b_.bind(TQGENCURV.TQGENTORQ, {3, 50}, 0.0);
    b_.bind(TQGENCURV.TQGENROT, {3, 50}, 0.0);
    b_.bind(TQGENCURV.TQGENNPT, {3}, 0);
  }
  static void user_axial(int c, const std::vector<double>& d, const std::vector<double>& f) {
    AXTABLES.AXWNPTS(c) = static_cast<int>(d.size());
    for (size_t j = 0; j < d.size(); ++j) AXTABLES.AXWDISP(c, j + 1) = d[j], AXTABLES.AXWLOAD(c, j + 1) = f[j];
  }
  static void gen_axial(int k, const std::vector<double>& d, const std::vector<double>& f) {
    AXGENCURV.AXGENNPT(k) = static_cast<int>(d.size());
    for (size_t j = 0; j < d.size(); ++j) AXGENCURV.AXGENDISP(k, j + 1) = d[j], AXGENCURV.AXGENLOAD(k, j + 1) = f[j];
  }
  static double ax(int pile, int flag) {
    double s = -99.0;
    AXORIGIN(pile, flag, s);
    return s;
  }
  Bound b_;
};

TEST_F(OriginTest, AxialCurveSlopes) {
  // User curve 2: secant (50 + 40) / (3 + 2) = 18; the segment reaching
  // zero displacement runs from -1 to 0: 30 / 1.
  user_axial(2, {-2, -1, 0, 1, 3}, {-40, -30, 0, 10, 50});
  // Generated curve 3: secant 10 / 0.4; the segment reaching zero from -0.1
  // to 0.1 (no point at zero): 8 / 0.2.
  gen_axial(3, {-0.2, -0.1, 0.1, 0.2}, {-5, -4, 4, 5});
  // Generated curve 1, displacements all negative: the last segment.
  gen_axial(1, {-3, -2, -0.5}, {-9, -7, -1});
  auto& ILSCURVE = PILEARR.ILSUSER;
  ILSCURVE(1) = 2;
  ILSCURVE(2) = -3;
  ILSCURVE(3) = -1;
  EXPECT_EQ(ax(1, 0), 18.0);
  EXPECT_EQ(ax(1, 1), 30.0);
  EXPECT_EQ(ax(1, 5), 30.0) << "any flag other than 0";
  EXPECT_DOUBLE_EQ(ax(2, 0), 25.0);
  EXPECT_DOUBLE_EQ(ax(2, 1), 40.0);
  EXPECT_EQ(ax(3, 1), 4.0);
  EXPECT_EQ(ax(3, 0), 8.0 / 2.5);
}

TEST_F(OriginTest, NoUsableCurveGivesZero) {
  // Each would divide by zero or read outside the curve.
  auto& ILSCURVE = PILEARR.ILSUSER;
  ILSCURVE(1) = 0;  // no curve at all
  EXPECT_EQ(ax(1, 0), 0.0);
  EXPECT_EQ(ax(1, 1), 0.0);
  user_axial(4, {0.5}, {3});  // one point
  ILSCURVE(2) = 4;
  EXPECT_EQ(ax(2, 1), 0.0);
  gen_axial(2, {0, 0, 1}, {0, 5, 6});  // a vertical step at the origin
  ILSCURVE(3) = -2;
  EXPECT_EQ(ax(3, 1), 0.0);
  EXPECT_EQ(ax(3, 0), 6.0) << "the secant is still defined";
  gen_axial(1, {2, 2}, {1, 3});  // no width at all
  ILSCURVE(4) = -1;
  EXPECT_EQ(ax(4, 0), 0.0);
}

TEST_F(OriginTest, TorqueCurveSlopes) {
  // User torque curve 1 and generated curve 2, through ITRUSER.
  TQTABLES.TQWNPTS(1) = 3;
  const double r1[] = {-0.01, 0.0, 0.02}, t1[] = {-50, 0, 60};
  for (int j = 1; j <= 3; ++j) TQTABLES.TQWROT(1, j) = r1[j - 1], TQTABLES.TQWTORQ(1, j) = t1[j - 1];
  TQGENCURV.TQGENNPT(2) = 3;
  const double r2[] = {-0.5, -0.25, 0.25}, t2[] = {-4, -3, 3};
  for (int j = 1; j <= 3; ++j) TQGENCURV.TQGENROT(2, j) = r2[j - 1], TQGENCURV.TQGENTORQ(2, j) = t2[j - 1];
  PILEARR.ITRUSER(1) = 1;
  PILEARR.ITRUSER(2) = -2;
  PILEARR.ILSUSER(1) = 7;  // the axial selection does not steer the torque curve
  double s = 0;
  TQORIGIN(1, 1, s);
  EXPECT_DOUBLE_EQ(s, 5000.0);
  TQORIGIN(1, 0, s);
  EXPECT_DOUBLE_EQ(s, 110.0 / 0.03);
  TQORIGIN(2, 1, s);
  EXPECT_EQ(s, 12.0);
  TQORIGIN(3, 1, s);
  EXPECT_EQ(s, 0.0) << "no torque curve";
}

TEST(Pilecol, CopiesTheNodesOfThePile) {
  reset_blocks();
  Bound b;
  b.bind(PILEARR.IPILEPROP, {3}, 0);
  b.bind(WRKARR.NODESPRK, {3, 207}, 0.0);
  PILEARR.IPILEPROP(2) = 5;
  PILESECT.NINC(5) = 4;  // nodes 1..5
  for (int p = 1; p <= 3; ++p)
    for (int j = 1; j <= 207; ++j) WRKARR.NODESPRK(p, j) = 1000.0 * p + j;
  NodeVec v;
  v.fill(-1.0);
  PILECOL(2, v);
  for (int j = 1; j <= 5; ++j) EXPECT_EQ(v(j), 2000.0 + j) << "node " << j;
  for (int j = 6; j <= 207; ++j) ASSERT_EQ(v(j), -1.0) << "beyond the tip, entry " << j;
}

}  // namespace
}  // namespace klova
