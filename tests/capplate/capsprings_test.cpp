// capsprings_test.cpp - the deck's loads and springs on the elements, with
// worked numbers: a 4 by 2 rectangle (area 8) whose 8-node shape functions
// integrate to -2/3 at the corners and 8/3 at the mid-sides, the element
// centre where they take -1/4 and 1/2, a node where one of them is 1; and
// the pile heads through linear fake piles. The Gauss abscissae are single-
// precision values, so integrals over the area hold to 1E-6 relative.
#include "capplate/capsprings.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "capplate/capelfor.hpp"
#include "capplate/element.hpp"
#include "capplate/plateunits.hpp"
#include "model/curveblocks.hpp"
#include "model/runstate.hpp"
#include "runctl/rundir_fixture.hpp"

namespace klova {
namespace {

// Plan coordinates of the two elements: element 1 is the rectangle (0..4) x
// (0..2), element 2 its neighbour (4..8) x (0..2), sharing nodes 2, 6, 3.
constexpr double XY[13][2] = {{0, 0}, {4, 0}, {4, 2}, {0, 2}, {2, 0}, {4, 1}, {2, 2},
                              {0, 1}, {8, 0}, {8, 2}, {6, 0}, {8, 1}, {6, 2}};
constexpr int NODES[2][8] = {{1, 2, 3, 4, 5, 6, 7, 8}, {2, 9, 10, 3, 11, 12, 13, 6}};

Mat6 g_K;
Vec6 g_seen;  // the head displacements the fake piles were given
void fake_head(const int&, Vec6& P, const Vec6& d, int&) {
  g_seen = d;
  for (int i = 1; i <= 6; ++i) {
    P(i) = 0.0;
    for (int j = 1; j <= 6; ++j) P(i) -= g_K(i, j) * d(j);
  }
}
void fake_stif(const int&, Mat6& Kh, const Vec6&, const Vec6&, const int&, const int&, int&) {
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) Kh(i, j) = -g_K(i, j);
}

class ElementLoads : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    RUNSTATE = RUNSTATE_t{};
    seqio::open(PLATELIST, "plate.lst");
    seqio::open(PLATETRACE, "plate.trc");
    seqio::open(PLATEELEM, "fort3", seqio::Form::Unformatted);
    saved_ = plate_pile_calls();
    plate_pile_calls() = {&fake_head, &fake_stif};
  }
  void TearDown() override {
    plate_pile_calls() = saved_;
    release_plate_storage();
    seqio::close_all();
    RUNSTATE = RUNSTATE_t{};
    RunDir::TearDown();
  }
  // The model of `nelem` elements with the counts `set` gives.
  void model(int nelem, const std::function<void(CAPCTRL_t&)>& set = {}) {
    CAPCTRL = CAPCTRL_t{};
    auto& c = CAPCTRL;
    c.NPOIN = nelem == 1 ? 8 : 13, c.NELEM = nelem, c.NMATS = 1, c.NNODE = 8, c.NGAUS = 2;
    c.TINI = 0.0, c.TEND = 1.0, c.TCUR = 1.0;
    if (set) set(c);
    ASSERT_EQ(obtain_plate_storage(), "");
    GAUSSTAB();
    auto& S = PLATESTORE;
    for (int p = 1; p <= c.NPOIN; ++p) S.XYNOD(1, p) = XY[p - 1][0], S.XYNOD(2, p) = XY[p - 1][1];
    for (int e = 1; e <= nelem; ++e) {
      S.ELMAT(e) = 1;
      for (int a = 1; a <= 8; ++a) S.ELNOD(a, e) = NODES[e - 1][a - 1];
    }
    S.PROPM(1, 1) = 1.0e6, S.PROPM(2, 1) = 0.25, S.PROPM(3, 1) = 0.2;
  }
  static int elvec_loads(int& code) {
    auto& S = PLATESTORE;
    CAPELFOR(S.XYNOD, S.ELVEC, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.CLODXY, S.NLNOD, S.DLELM, S.CLELM,
             S.ELCOD, S.ELNOD, code);
    return code;
  }
  static void stiffness(int& code) {
    auto& S = PLATESTORE;
    CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
             S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
  }
  PlatePileCalls saved_{};
};

// Shares of a unit value on the nodes of element 1, component 3.
using Shares = std::array<double, 8>;
constexpr Shares AREA = {-2.0 / 3, -2.0 / 3, -2.0 / 3, -2.0 / 3, 8.0 / 3, 8.0 / 3, 8.0 / 3, 8.0 / 3};
constexpr Shares CENTRE = {-0.25, -0.25, -0.25, -0.25, 0.5, 0.5, 0.5, 0.5};
constexpr Shares NODE2 = {0, 1, 0, 0, 0, 0, 0, 0};
constexpr Shares SIDE1 = {2.0 / 3, 2.0 / 3, 0, 0, 8.0 / 3, 0, 0, 0};  // q = 1 along the side of length 4

TEST_F(ElementLoads, EachLoadKindSharesItsValueAsItsShapeFunctionsIntegrate) {
  struct Case {
    const char* name;
    double lfac;
    Shares expect;  // per unit value, before the load factor
    bool scaled;    // grows with the load factor
  };
  for (const Case& c :
       {Case{"distributed", 0.25, AREA, true}, Case{"concentrated at the centre", 0.5, CENTRE, true},
        Case{"concentrated at node 2", 1.0, NODE2, true}, Case{"nodal at node 2", 0.25, NODE2, true},
        Case{"edge on side 1", 0.25, SIDE1, false}, Case{"distributed at factor 0", 0.0, AREA, true},
        Case{"edge at factor 0", 0.0, SIDE1, false}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    model(1, [&](CAPCTRL_t& k) {
      k.NDLOD = name.rfind("distributed", 0) == 0;
      k.NCLOD = name.rfind("concentrated", 0) == 0;
      k.NNLOD = name.rfind("nodal", 0) == 0;
      k.NELOD = name.rfind("edge", 0) == 0;
      k.TCUR = c.lfac;
    });
    auto& S = PLATESTORE;
    if (CAPCTRL.NDLOD) S.DLELM(1) = 1, S.DISLOD(3, 1) = 3.0;
    if (CAPCTRL.NCLOD) {
      S.CLELM(1) = 1, S.CONLOD(3, 1) = 3.0;
      S.CLODXY(1, 1) = name.find("centre") != std::string::npos ? 0.0 : 1.0;
      S.CLODXY(2, 1) = name.find("centre") != std::string::npos ? 0.0 : -1.0;
    }
    if (CAPCTRL.NNLOD) S.NLNOD(1) = 2, S.NODLOD(3, 1) = 3.0;
    if (CAPCTRL.NELOD)
      S.ELCOD(1, 1) = 1, S.ELCOD(2, 1) = 1, S.ELCOD(3, 1) = 3,
                 S.EDGLOD(1, 1) = S.EDGLOD(2, 1) = S.EDGLOD(3, 1) = 3.0;
    int code = 0;
    ASSERT_EQ(elvec_loads(code), 0);
    const double f = c.scaled ? c.lfac : 1.0;
    double total = 0.0;
    for (int a = 1; a <= 8; ++a) {
      EXPECT_NEAR(S.ELVEC(6 * (a - 1) + 3, 1), 3.0 * f * c.expect[a - 1],
                  1e-6 * std::abs(c.expect[a - 1]) + 1e-12)
          << "node " << a;
      total += S.ELVEC(6 * (a - 1) + 3, 1);
      for (int d : {1, 2, 4, 5, 6}) EXPECT_EQ(S.ELVEC(6 * (a - 1) + d, 1), 0.0);
    }
    if (name.rfind("distributed", 0) == 0) { EXPECT_NEAR(total, 3.0 * f * 8.0, 1e-6 * 8.0); }  // the area
    release_plate_storage();
  }
}

// The deck's load in the plane of the plate, which sets the reduction
// factors of a plate cap: every kind of record at its full value whatever
// the step's factor (plate x is group Z, plate y group Y), distributed
// values over element 2's area of 8, an edge value along side 1's length of
// 4; loads across the plate and moments about its normal (which have no
// resultant force) add nothing, so a deck of twists alone has none.
TEST_F(ElementLoads, TheDecksLateralLoadSumsEveryRecordInThePlane) {
  model(2, [](CAPCTRL_t& k) { k.NNLOD = 1, k.NDLOD = 2, k.NCLOD = 2, k.NELOD = 2, k.TCUR = 0.25; });
  auto& S = PLATESTORE;
  S.NLNOD(1) = 3, S.NODLOD(2, 1) = 7.0, S.NODLOD(3, 1) = 100.0;
  S.DLELM(1) = 2, S.DISLOD(1, 1) = 0.5, S.DISLOD(2, 1) = -1.0, S.DISLOD(3, 1) = 9.0;
  S.DLELM(2) = 1, S.DISLOD(6, 2) = 50.0;
  S.CLELM(1) = 1, S.CONLOD(1, 1) = 3.0, S.CONLOD(6, 1) = 80.0;
  S.CLELM(2) = 2, S.CLODXY(1, 2) = 0.5, S.CLODXY(2, 2) = -0.5, S.CONLOD(6, 2) = -40.0;
  S.ELCOD(1, 1) = 1, S.ELCOD(2, 1) = 1, S.ELCOD(3, 1) = 2;
  S.EDGLOD(1, 1) = S.EDGLOD(2, 1) = S.EDGLOD(3, 1) = 1.0;
  S.ELCOD(1, 2) = 2, S.ELCOD(2, 2) = 2, S.ELCOD(3, 2) = 6;
  S.EDGLOD(1, 2) = S.EDGLOD(2, 2) = S.EDGLOD(3, 2) = 30.0;
  double fy = 0.0, fz = 0.0;
  deck_lateral_load(S.XYNOD, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.DLELM, S.CLELM, S.ELCOD, S.ELNOD, fy, fz);
  EXPECT_NEAR(fy, 7.0 - 8.0 + 4.0, 1e-6 * 12.0);
  EXPECT_NEAR(fz, 0.5 * 8.0 + 3.0, 1e-6 * 7.0);

  // The twists alone.
  S.NODLOD(2, 1) = 0.0, S.DISLOD(1, 1) = S.DISLOD(2, 1) = 0.0, S.CONLOD(1, 1) = 0.0;
  S.EDGLOD(1, 1) = S.EDGLOD(2, 1) = S.EDGLOD(3, 1) = 0.0;
  deck_lateral_load(S.XYNOD, S.NODLOD, S.DISLOD, S.CONLOD, S.EDGLOD, S.DLELM, S.CLELM, S.ELCOD, S.ELNOD, fy, fz);
  EXPECT_EQ(fy, 0.0);
  EXPECT_EQ(fz, 0.0);
  release_plate_storage();
}

TEST_F(ElementLoads, TheLoadFactorRunsFromTheInitialToTheFinalTime) {
  struct Case {
    double TINI, TEND, TCUR, lfac;
  };
  for (const Case c : {Case{0, 1, 0.1, 0.1}, Case{2, 4, 3, 0.5}, Case{1, 1, 1, 1}, Case{1, 1, 5, 1}}) {
    CAPCTRL.TINI = c.TINI, CAPCTRL.TEND = c.TEND, CAPCTRL.TCUR = c.TCUR;
    EXPECT_DOUBLE_EQ(plate_load_factor(), c.lfac);
  }
}

TEST_F(ElementLoads, ANodalLoadOrStiffnessEntersOnceInTheFirstElementHoldingItsNode) {
  // Node 3 is local node 3 of element 1 and local node 4 of element 2.
  model(2, [](CAPCTRL_t& k) { k.NNLOD = 1, k.NNSTI = 1; });
  auto& S = PLATESTORE;
  S.NLNOD(1) = 3, S.NODLOD(2, 1) = 7.0;
  S.NSNOD(1) = 3, S.NODSTF(5, 1) = 11.0;
  S.ASDIS(5, 3) = 0.5;
  int code = 0;
  ASSERT_EQ(elvec_loads(code), 0);
  EXPECT_EQ(S.ELVEC(6 * 2 + 2, 1), 7.0);
  EXPECT_EQ(S.ELVEC(6 * 3 + 2, 2), 0.0);
  // Two passes of the element loop: once in each, in element 1.
  for (int pass = 1; pass <= 2; ++pass) {
    S.NODSTF(5, 1) = 0.0;
    std::fill(S.ELVEC.data(), S.ELVEC.data() + 48 * 2, 0.0);
    stiffness(code);
    const double k1 = S.ELSTF(6 * 2 + 5, 6 * 2 + 5, 1), k2 = S.ELSTF(6 * 3 + 5, 6 * 3 + 5, 2);
    const double f1 = S.ELVEC(6 * 2 + 5, 1);
    S.NODSTF(5, 1) = 11.0;
    std::fill(S.ELVEC.data(), S.ELVEC.data() + 48 * 2, 0.0);
    stiffness(code);
    ASSERT_EQ(code, 0);
    EXPECT_DOUBLE_EQ(S.ELSTF(6 * 2 + 5, 6 * 2 + 5, 1) - k1, 11.0);
    EXPECT_EQ(S.ELSTF(6 * 3 + 5, 6 * 3 + 5, 2), k2);
    EXPECT_DOUBLE_EQ(S.ELVEC(6 * 2 + 5, 1) - f1, -11.0 * 0.5);
    EXPECT_EQ(S.NSNOD(1), 3);  // the mark is cleared after the pass
  }
}

TEST_F(ElementLoads, SpringsAddTheirSharesToTheDiagonalAndTheirForcesToTheResidual) {
  struct Case {
    const char* name;
    Shares expect;
  };
  for (const Case& c : {Case{"distributed", AREA}, Case{"concentrated at the centre", CENTRE},
                       Case{"concentrated at node 2", NODE2}, Case{"edge on side 1", SIDE1}}) {
    SCOPED_TRACE(c.name);
    const std::string name = c.name;
    const auto counts = [&](CAPCTRL_t& k) {
      k.NDSTI = name.rfind("distributed", 0) == 0;
      k.NCSTI = name.rfind("concentrated", 0) == 0;
      k.NESTI = name.rfind("edge", 0) == 0;
    };
    model(1, counts);
    auto& S = PLATESTORE;
    for (int p = 1; p <= 8; ++p) S.ASDIS(3, p) = 0.01 * p;  // a state for the spring forces
    int code = 0;
    stiffness(code);  // no spring values yet: the element alone
    std::vector<double> K0(S.ELSTF.data(), S.ELSTF.data() + 48 * 48), F0(S.ELVEC.data(), S.ELVEC.data() + 48);
    std::fill(S.ELVEC.data(), S.ELVEC.data() + 48, 0.0);
    if (CAPCTRL.NDSTI) S.DSELM(1) = 1, S.DISSTF(3, 1) = 2.0;
    if (CAPCTRL.NCSTI) {
      S.CSELM(1) = 1, S.CONSTF(3, 1) = 2.0;
      S.CSTFXY(1, 1) = name.find("centre") != std::string::npos ? 0.0 : 1.0;
      S.CSTFXY(2, 1) = name.find("centre") != std::string::npos ? 0.0 : -1.0;
    }
    if (CAPCTRL.NESTI)
      S.ESCOD(1, 1) = 1, S.ESCOD(2, 1) = 1, S.ESCOD(3, 1) = 3,
                 S.EDGSTF(1, 1) = S.EDGSTF(2, 1) = S.EDGSTF(3, 1) = 2.0;
    stiffness(code);
    ASSERT_EQ(code, 0);
    for (int r = 1; r <= 48; ++r)
      for (int col = 1; col <= 48; ++col) {
        const int a = (r - 1) / 6 + 1;
        const double expect = r == col && (r - 1) % 6 == 2 ? 2.0 * c.expect[a - 1] : 0.0;
        EXPECT_NEAR(S.ELSTF(r, col, 1) - K0[(col - 1) * 48 + (r - 1)], expect, 1e-6 * std::abs(expect) + 1e-9)
            << r << ", " << col;
      }
    for (int a = 1; a <= 8; ++a)
      EXPECT_NEAR(S.ELVEC(6 * (a - 1) + 3, 1) - F0[6 * (a - 1) + 2], -2.0 * c.expect[a - 1] * 0.01 * a,
                  1e-6 * std::abs(0.02 * a * c.expect[a - 1]) + 1e-12);
    release_plate_storage();
  }
}

TEST_F(ElementLoads, APileHeadActsThroughTheShapeFunctionsAndTheMembraneRotation) {
  // A linear pile, not symmetric, in group axes. Element 1 is the rectangle
  // (0..4) x (0..2) with xi along x and eta along y: dN/dx = dN/dxi / 2,
  // dN/dy = dN/deta. The head displacements are d = B u: N_a on components
  // 1 to 5, and about the normal (dv/dx - du/dy) / 2 of the membrane; the
  // element gets B' (T Ks T') B and B' T F, F = -K T' d, where Ks, the
  // stiffness the plate's symmetric equations take, couples i and j by the
  // geometric mean of K(i, j) and K(j, i) (all positive here).
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) g_K(i, j) = i == j ? 10.0 * i : 1.0 / (i + 2 * j);
  struct Case {
    const char* name;
    int kpile;
    double xi, eta;
  };
  for (const Case c : {Case{"KPILE 0", 0, 0.3, -0.6}, Case{"at node 2", 1, 1.0, -1.0},
                       Case{"at the centre", 1, 0.0, 0.0}, Case{"anywhere", 1, 0.3, -0.6}}) {
    SCOPED_TRACE(c.name);
    model(1, [&](CAPCTRL_t& k) { k.NCTSTI = 1, k.KPILE = c.kpile; });
    auto& S = PLATESTORE;
    for (int a = 1; a <= 8; ++a)
      for (int d = 1; d <= 6; ++d) S.ASDIS(d, a) = 0.001 * d + 0.0003 * a * (d % 3 == 0 ? -1 : 1);
    S.CTSTXY(1, 1) = c.xi, S.CTSTXY(2, 1) = c.eta;
    SOILMOVE.MOVFAC = 0.0;
    int code = 0;
    S.CTELM(1) = 0;  // the element alone first
    stiffness(code);
    std::vector<double> K0(S.ELSTF.data(), S.ELSTF.data() + 48 * 48), F0(S.ELVEC.data(), S.ELVEC.data() + 48);
    std::fill(S.ELVEC.data(), S.ELVEC.data() + 48, 0.0);
    S.CTELM(1) = 1;
    stiffness(code);
    ASSERT_EQ(code, 0);
    // B, then the head displacements p = T' B u in group axes.
    SHAPE8(c.xi, c.eta, 8);
    double B[7][49] = {};
    for (int a = 1; a <= 8; ++a) {
      for (int i = 1; i <= 5; ++i) B[i][6 * (a - 1) + i] = PLATEWK.SHPN(a);
      B[6][6 * (a - 1) + 1] = -0.5 * PLATEWK.SHPD(2, a);
      B[6][6 * (a - 1) + 2] = 0.5 * PLATEWK.SHPD(1, a) / 2.0;
    }
    const auto& T = TPILE();
    Vec6 d, p;
    for (int i = 1; i <= 6; ++i)
      for (int r = 1; r <= 48; ++r) d(i) += B[i][r] * S.ASDIS((r - 1) % 6 + 1, (r - 1) / 6 + 1);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) p(i) += T(j, i) * d(j);
    Mat6 Kp;  // T Ks T'
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j)
        for (int a = 1; a <= 6; ++a)
          for (int b = 1; b <= 6; ++b) Kp(i, j) += T(i, a) * std::sqrt(g_K(a, b) * g_K(b, a)) * T(j, b);
    Vec6 F;  // T F: the pile's force on the plate
    for (int i = 1; i <= 6; ++i)
      for (int a = 1; a <= 6; ++a)
        for (int b = 1; b <= 6; ++b) F(i) -= T(i, a) * g_K(a, b) * p(b);
    for (int r = 1; r <= 48; ++r) {
      for (int col = 1; col <= 48; ++col) {
        double expect = 0.0;
        for (int i = 1; i <= 6 && c.kpile == 1; ++i)
          for (int j = 1; j <= 6; ++j) expect += B[i][r] * Kp(i, j) * B[j][col];
        EXPECT_NEAR(S.ELSTF(r, col, 1) - K0[(col - 1) * 48 + (r - 1)], expect, 1e-9) << r << ", " << col;
      }
      double f = 0.0;
      for (int i = 1; i <= 6 && c.kpile == 1; ++i) f += B[i][r] * F(i);
      EXPECT_NEAR(S.ELVEC(r, 1) - F0[r - 1], f, 1e-10) << r;  // beside element forces of 1E3
    }
    if (c.kpile == 1) {
      for (int i = 1; i <= 6; ++i) EXPECT_NEAR(g_seen(i), p(i), 1e-15);
      EXPECT_EQ(SOILMOVE.MOVFAC, 1.0);  // the case's soil movement in full
      seqio::flush(PLATETRACE);
      const std::string trace = read_file("plate.trc");
      for (const char* key : {"DDD  ", "DD2  ", "SS2      6", "SS       6"})
        EXPECT_NE(trace.find(key), std::string::npos) << key;
    }
    release_plate_storage();
  }
}

TEST_F(ElementLoads, ThePileHeadTangentIsTheDerivativeOfItsForces) {
  // Linear piles: a change du of the element's values changes the residual
  // by exactly -ELSTF du, wherever the head lies; and a rigid turn theta of
  // the plate in its plane turns the head by theta (group twist -theta).
  // (A symmetric pile: one that is not enters the matrix by its symmetric
  // part of geometric means, see the test above.)
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) g_K(i, j) = i == j ? 50.0 * i : 3.0 / (i + j + 1);
  for (const auto& [xi, eta] : {std::pair{0.7, 0.2}, std::pair{-1.0, 0.0}, std::pair{-0.45, -0.9}}) {
    SCOPED_TRACE("xi " + std::to_string(xi) + " eta " + std::to_string(eta));
    model(1, [&](CAPCTRL_t& k) { k.NCTSTI = 1, k.KPILE = 1; });
    auto& S = PLATESTORE;
    S.CTELM(1) = 1, S.CTSTXY(1, 1) = xi, S.CTSTXY(2, 1) = eta;
    const double theta = 2.0e-3;
    for (int a = 1; a <= 8; ++a) S.ASDIS(1, a) = -theta * XY[a - 1][1], S.ASDIS(2, a) = theta * XY[a - 1][0];
    int code = 0;
    stiffness(code);
    ASSERT_EQ(code, 0);
    SHAPE8(xi, eta, 8);
    double x = 0.0, y = 0.0;
    for (int a = 1; a <= 8; ++a) x += PLATEWK.SHPN(a) * XY[a - 1][0], y += PLATEWK.SHPN(a) * XY[a - 1][1];
    EXPECT_NEAR(g_seen(4), -theta, 1e-15);  // about group X = about -z of the plate
    EXPECT_NEAR(g_seen(2), theta * x, 1e-15);
    EXPECT_NEAR(g_seen(3), -theta * y, 1e-15);
    const std::vector<double> K(S.ELSTF.data(), S.ELSTF.data() + 48 * 48),
        F(S.ELVEC.data(), S.ELVEC.data() + 48);
    std::vector<double> du(48);
    for (int r = 1; r <= 48; ++r) du[r - 1] = 1.0e-4 * std::sin(1.7 * r) * ((r - 1) % 6 < 3 ? 1.0 : 0.1);
    for (int r = 1; r <= 48; ++r) S.TSDIS((r - 1) % 6 + 1, (r - 1) / 6 + 1) = du[r - 1];
    std::fill(S.ELVEC.data(), S.ELVEC.data() + 48, 0.0);
    seqio::rewind(PLATEELEM);
    stiffness(code);
    ASSERT_EQ(code, 0);
    for (int r = 1; r <= 48; ++r) {
      double Kdu = 0.0;
      for (int col = 1; col <= 48; ++col) Kdu += K[(col - 1) * 48 + (r - 1)] * du[col - 1];
      EXPECT_NEAR(S.ELVEC(r, 1) - F[r - 1], -Kdu, 1e-9 * (1.0 + std::abs(Kdu))) << r;
    }
    release_plate_storage();
  }
}

TEST_F(ElementLoads, APileThatIsNotSymmetricKeepsItsForcesAndEntersTheMatrixByItsSymmetricPart) {
  // A plate of no stiffness of its own (E 0) and a head at node 2, where the
  // element's rows B are the identity on components 1 to 5, so the element
  // holds the head alone. The pile couples group components 2 and 3 and
  // 3 and 1 by the pairs below; the node is moved along the normal only
  // (plate 3 = -group 1). The forces are the pile's own, -K p, whatever the
  // pairs; the matrix couples each pair by sqrt|a| sqrt|b| with their common
  // sign, 0 when the signs differ (a product a b would underflow or overflow
  // at the extremes).
  struct Case {
    const char* name;
    double a, b;  // K(i, j), K(j, i)
    double mean;  // the matrix's coupling
  };
  const Case cases[] = {
      {"positive", 2.0, 8.0, 4.0},           {"negative", -2.0, -8.0, -4.0},
      {"opposite signs", 2.0, -8.0, 0.0},    {"one of them 0", 0.0, 8.0, 0.0},
      {"tiny", 1.0e-200, 4.0e-200, 2.0e-200}, {"huge", 1.0e200, 4.0e200, 2.0e200},
  };
  const double w = 1.0e-3;  // the node's displacement along the plate's normal
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    g_K = Mat6{};
    for (int i : {1, 2, 3, 5, 6}) g_K(i, i) = 1.0;  // no twist: the turn about the normal takes nothing
    g_K(2, 3) = c.a, g_K(3, 2) = c.b;  // group 2, 3 = plate 2, 1
    g_K(3, 1) = c.a, g_K(1, 3) = c.b;  // group 3, 1 = plate 1, -3
    model(1, [](CAPCTRL_t& k) { k.NCTSTI = 1, k.KPILE = 1; });
    auto& S = PLATESTORE;
    S.PROPM(1, 1) = 0.0;
    S.CTELM(1) = 1, S.CTSTXY(1, 1) = 1.0, S.CTSTXY(2, 1) = -1.0;
    S.ASDIS(3, 2) = w;
    int code = 0;
    stiffness(code);
    ASSERT_EQ(code, 0);
    const auto near = [](double v, double expect) {
      EXPECT_NEAR(v, expect, 1e-13 * std::abs(expect)) << v << " against " << expect;
    };
    near(S.ELSTF(6 + 2, 6 + 1, 1), c.mean);
    near(S.ELSTF(6 + 1, 6 + 2, 1), c.mean);
    near(S.ELSTF(6 + 1, 6 + 3, 1), -c.mean);
    near(S.ELSTF(6 + 3, 6 + 1, 1), -c.mean);
    // p = (-w, 0, 0, ...) in group axes; the force on the plate T (-K p).
    if (std::abs(c.a * w) >= 1.0e-30) near(S.ELVEC(6 + 1, 1), c.a * w);  // group 3: K(3, 1) w (a force
                                                                          // below 1E-30 is passed over)
    near(S.ELVEC(6 + 2, 1), 0.0);      // group 2: K(2, 1) w
    near(S.ELVEC(6 + 3, 1), -w);       // -group 1: -K(1, 1) w
    release_plate_storage();
  }
}

}  // namespace
}  // namespace klova
