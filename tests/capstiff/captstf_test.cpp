// captstf_test.cpp - the group's equivalent stiffness at the cap origin: the
// transfers, closed forms of the group sum, team sizes, the reports written
// by hand from their layouts, and a failed pile model.
#include "capstiff/captstf.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <cmath>
#include <string>
#include <vector>

#include "capstiff/eqstf_fixture.hpp"
#include "capstiff/pilekfem.hpp"
#include "group/piletran.hpp"
#include "model/estctrl.hpp"

namespace klova {
namespace {

// Runs the group routine on one fixed load case and offers the single-pile matrix for comparison.
// Expected values built from pile_matrix test how piles are transferred and summed, not the pile
// model itself.
class GroupStiffness : public test::EqStiff {
 protected:
  Mat6 run(int s = 0) {
    Mat6 S;
    // The fill of -1 shows up any entry that the call should set but leaves alone, so a zero
    // result in a test was really written.
    S.fill(-1.0);
    // These values come back in the reports: j = 2 and f = 0.75 print as "N:    2  FACTOR :
    // 0.7500", and q = 1 selects entries 2 and 3 of the target level list.
    int q = 1, j = 2;
    double f = 0.75;
    Vec6 L, D;
    L(1) = 1000.0, L(2) = 50.0, L(3) = 0.0;
    D(1) = 2.5, D(2) = 4.0, D(3) = 0.0;
    CAPTSTF(s, q, j, f, L, D, S);
    return S;
  }
  // The single-pile matrix of pile p in its own axes.
  static Mat3 pile_matrix(int p) {
    Mat3 K;
    std::string rec;
    int flag = 0;
    PNODEWR2D(p, 0, K, rec, flag);
    return K;
  }
};

TEST_F(GroupStiffness, PileTransfer2DRotationIsOrthonormalAndTheLeverArmMovesForces) {
  auto& A = PILEARR;
  // The offsets are exact in binary, so the moment check below can use equality: T(3,1) = 2 and
  // T(3,2) = 1.5 give 2 x 10 + 1.5 x 3 = 24.5. The angle only enters checks with a tolerance.
  A.XHEADP(1) = 1.5, A.YHEADP(1) = -2.0, A.BATANG(1) = 0.3;
  Mat3 T, R, TT, RT;
  PILETRAN2D(1, T, R, TT, RT);
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double rrt = 0.0;
      for (int k = 1; k <= 3; ++k) rrt += R(i, k) * RT(k, j);
      EXPECT_NEAR(rrt, i == j ? 1.0 : 0.0, 1e-15);
      EXPECT_EQ(TT(i, j), T(j, i));
    }
  // A head force (FX, FY) gains the moment X FY - Y FX at the origin.
  EXPECT_EQ(T(3, 1) * 10.0 + T(3, 2) * 3.0, 1.5 * 3.0 - (-2.0) * 10.0);
  // T R is the transfer of the plane head response: columns (c, s,
  // x s - y c), (-s, c, x c + y s), (0, 0, 1).
  const double c = std::cos(0.3), s = std::sin(0.3), x = 1.5, y = -2.0;
  // For these inputs the last row is about (2.35395, 0.84196, 1): 1.5 x 0.29552 + 2 x 0.95534,
  // then 1.5 x 0.95534 - 2 x 0.29552.
  const double expect[3][3] = {{c, -s, 0}, {s, c, 0}, {x * s - y * c, x * c + y * s, 1}};
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) {
      double tr = 0.0;
      for (int k = 1; k <= 3; ++k) tr += T(i, k) * R(k, j);
      EXPECT_NEAR(tr, expect[i - 1][j - 1], 1e-15);
    }
}

TEST_F(GroupStiffness, NoPilesGiveAZeroMatrixAndOnlyThePileCount) {
  // With no piles nothing is added to the sum, so zeros here prove that the matrix is cleared
  // before the summation and does not keep the -1 of run().
  GRPSCAL.NGROUP = 0;
  const Mat6 S = run();
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(S(i, j), 0.0);
  EXPECT_EQ(unit_lines(PTSFILE), (std::vector<std::string>{"     NPILES=    0"}));
}

TEST_F(GroupStiffness, VerticalPlanePilesAtCapLevel) {
  // S(1,1) = sum n kax, S(1,3) = -sum n kax Y, S(3,3) = sum n (kax Y^2 + K33).
  property(1, 20, 0.5, 3.0, 3.0);
  // Worked sums: S(1,1) = 200 + 250 + 240 = 690, S(1,3) = -(-400 + 125 + 720) = -445, and the
  // axial part of S(3,3) is 800 + 62.5 + 2160 = 3022.5. Unequal row counts make a missing weight
  // visible.
  const double Y[3] = {-2.0, 0.5, 3.0}, n[3] = {2.0, 1.0, 3.0}, kax[3] = {100.0, 250.0, 80.0};
  for (int p = 1; p <= 3; ++p) {
    pile(p, 1, 2.0 + p, 0.0, kax[p - 1], 0.0, 0.0, Y[p - 1]);
    PILEARR.NPILEROW(p) = n[p - 1];
  }
  double s11 = 0, s13 = 0, s33 = 0, s22 = 0;
  for (int p = 1; p <= 3; ++p) {
    // The lateral and rotational terms have no simple closed form here, so K(2,2) and K(3,3) are
    // taken from the pile model. The heads sit at X = 0, so K(2,2) adds no lever-arm term to
    // S(3,3).
    const Mat3 K = pile_matrix(p);
    s11 += n[p - 1] * kax[p - 1];
    s13 += -n[p - 1] * kax[p - 1] * Y[p - 1];
    s33 += n[p - 1] * (kax[p - 1] * Y[p - 1] * Y[p - 1] + K(3, 3));
    s22 += n[p - 1] * K(2, 2);
  }
  const Mat6 S = run();
  EXPECT_NEAR(S(1, 1), s11, 1e-12 * s11);
  EXPECT_NEAR(S(1, 3), s13, 1e-12 * std::abs(s13));
  EXPECT_NEAR(S(3, 3), s33, 1e-12 * s33);
  EXPECT_NEAR(S(2, 2), s22, 1e-12 * s22);
  // The added 1 keeps an absolute tolerance of 1e-12 for terms that are zero or nearly so, where a
  // relative one would vanish.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_NEAR(S(i, j), S(j, i), 1e-12 * (std::abs(S(i, j)) + 1.0));
}

TEST_F(GroupStiffness, ARigidOffsetOfEveryPileTransformsTheMatrix) {
  // Battered rows; moving all heads by (dx, dy) gives S' = T S T' with the
  // offset's transfer T = rows (1,0,0), (0,1,0), (-dy, dx, 1).
  property(1, 10, 1.0, 4.0, 4.0);
  pile(1, 1, 2.0, 0.0, 50.0, 0.0, 0.5, -1.0);
  pile(2, 1, 3.0, 0.0, 70.0, 0.0, 0.0, 2.0);
  // Opposite, unequal batters and a different head connection on pile 2 fill the coupling terms,
  // so the transform is tested on more than a diagonal matrix.
  PILEARR.BATANG(1) = 0.2, PILEARR.BATANG(2) = -0.35;
  PILEARR.ICONNZ(2) = 1;
  const Mat6 S0 = run();
  const double dx = 0.8, dy = -1.7;
  // Only the transfer offsets move; the nodes and springs stay as pile() set them, because the
  // identity holds only if each pile's own matrix is unchanged. S0 must therefore be computed
  // before this line.
  for (int p = 1; p <= 2; ++p) PILEARR.XHEADP(p) += dx, PILEARR.YHEADP(p) += dy;
  const Mat6 S1 = run();
  const double T[3][3] = {{1, 0, 0}, {0, 1, 0}, {-dy, dx, 1}};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      // T counts from 0 and S0 from 1, hence the a + 1 and b + 1. For example S'(1,3) = 1.7 S(1,1)
      // + 0.8 S(1,2) + S(1,3).
      double v = 0.0;
      for (int a = 0; a < 3; ++a)
        for (int b = 0; b < 3; ++b) v += T[i][a] * S0(a + 1, b + 1) * T[j][b];
      EXPECT_NEAR(S1(i + 1, j + 1), v, 1e-10 * (std::abs(v) + 1.0)) << i << "," << j;
    }
}

TEST_F(GroupStiffness, APileAtTheOriginCountsItsRow) {
  property(1, 8, 1.0, 2.0, 2.0);
  pile(1, 1, 1.5, 0.0, 30.0, 0.0);
  PILEARR.NPILEROW(1) = 4.0;
  const Mat3 K = pile_matrix(1);
  const Mat6 S = run();
  // Zero offset and zero batter make the transfer an identity, and a product with 4 is exact in
  // binary, so equality is used without a tolerance.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(S(i, j), 4.0 * K(i, j));
}

TEST_F(GroupStiffness, TheSameMatrixAndFilesOnAnyTeamSize) {
  ANLFLAGS.NDIM = 3;
  property(1, 30, 0.5, 5.0, 3.0);
  for (int p = 1; p <= 9; ++p) {
    // Every pile differs in stiffness, position and direction, so a lost, doubled or misplaced
    // contribution changes the matrix or the point file.
    pile(p, 1, 1.0 + 0.1 * p, 2.0, 10.0 * p, 3.0 * p, 0.1 * p, std::sin(p), std::cos(p));
    PILEARR.ALPHA(p) = 0.2 * p, PILEARR.BETA(p) = 1.2;
  }
  std::vector<Mat6> results;
  std::vector<std::vector<std::string>> points;
  for (int team : {1, 2, 8}) {
    omp_set_num_threads(team);
    // unit_lines closes the unit, so each team size opens it again, under a name of its own.
    seqio::open(PTSFILE, "points" + std::to_string(team) + ".out");
    results.push_back(run(1));
    points.push_back(unit_lines(PTSFILE));
  }
  // The thread count is process-wide, so it is set back to one for the tests that follow.
  omp_set_num_threads(1);
  for (std::size_t t = 1; t < results.size(); ++t) {
    // Floating-point addition depends on its order, so exact equality demands that the piles are
    // summed in the same order whatever the team size.
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(results[t](i, j), results[0](i, j));
    EXPECT_EQ(points[t], points[0]);
  }
  // "NPILES=", then each pile's N + 3 records, in pile order.
  ASSERT_EQ(points[0].size(), 1u + 9 * (30 + 1 + 2));
  // With N = 30 a pile takes 33 records, so nine piles and the count line make 298. Pile 1 starts
  // at index 1 and pile 2 at index 34.
  EXPECT_EQ(points[0][1], "     PILE=    1     NNODES=   31");
  EXPECT_EQ(points[0][1 + 33], "     PILE=    2     NNODES=   31");
}

TEST_F(GroupStiffness, ReportLinesOfATargetPoint) {
  // One pile at the origin whose model is diag(2.5E5, 0, 0): no rigidity,
  // no springs. Target level list: entry q+1 = 1.5 (a target), q+2 = 2.
  property(1, 2, 1.0, 0.0, 0.0);
  pile(1, 1, 0.0, 0.0, 2.5e5, 0.0);
  // With q = 1, entry 2 holds the target level and entry 3 the degree of freedom; 2 there gives
  // the "DISPLACEMENT Y" line.
  ESTCTRL.ESTLEV(2) = 1.5;
  ESTCTRL.ESTLEV(3) = 2.0;
  TGTHIST.TGTDISP = 1.5;
  TGTHIST.TGTREACH = 1.4999;
  run();
  const std::string target = "       DISPLACEMENT Y,  TARGET =      1.50000 IN , COMPUTED =      1.49990 IN ";
  const std::string load = "   LOAD        1000.00        50.0000        0.00000 ";
  const std::string disp = "   DISP        2.50000        4.00000        0.00000 ";
  const std::string dof = "    DOF          1              2              3     ";
  const std::vector<std::string> rows = {"      1    2.50000E+05        0.00000        0.00000 ",
                                         "      2        0.00000        0.00000        0.00000 ",
                                         "      3        0.00000        0.00000        0.00000 "};
  std::vector<std::string> res = {
      target, load, disp, "", "          * EQUIVALENT STIFFNESS MATRIX AT ORIGIN *", dof};
  res.insert(res.end(), rows.begin(), rows.end());
  EXPECT_EQ(unit_lines(RESFILE), res);
  // The summary differs from the results report by a blank line and the level line at the top, and
  // by the shorter "EQV." heading.
  std::vector<std::string> sum = {"",
                                  "       N:    2  FACTOR :    0.7500",
                                  target,
                                  load,
                                  disp,
                                  "",
                                  "          * EQV. STIFFNESS MATRIX AT ORIGIN *",
                                  dof};
  sum.insert(sum.end(), rows.begin(), rows.end());
  EXPECT_EQ(unit_lines(SUMFILE), sum);
  EXPECT_EQ(unit_lines(EQSTFLOG),
            (std::vector<std::string>{"     * EQV. STIFFNESS MATRIX AT ORIGIN *",
                                      "             2.50000E+05            0.00000            0.00000 ",
                                      "                 0.00000            0.00000            0.00000 ",
                                      "                 0.00000            0.00000            0.00000 "}));
  EXPECT_EQ(
      unit_lines(SHORTRES),
      (std::vector<std::string>{
          "        1   N:    2  FACTOR :    0.7500", "       * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
          "               1000.00000             50.0000000             0.00000000      ",
          "       * DISPLACEMENT OF PILE CAP AT ORIGIN *",
          "               2.50000000             4.00000000             0.00000000      ",
          "                      250000.000            0.00000000            0.00000000     ",
          "         1            250000.000            0.00000000            0.00000000     ",
          "         2            0.00000000            0.00000000            0.00000000     ",
          "         3            0.00000000            0.00000000            0.00000000     "}));
}

TEST_F(GroupStiffness, TargetLinesByDegreeOfFreedom) {
  struct Case {
    int ndim;
    double dof;
    std::string line;
  };
  const std::string tail_len = " , COMPUTED =      2.00000 IN ", tail = " , COMPUTED =      2.00000 ";
  // The same number means different things by dimension: 3 is the rotation about Z in plane but
  // the displacement along Z in space. Only displacements carry the length label.
  for (const Case& c :
       std::vector<Case>{{2, 1, "       DISPLACEMENT X,  TARGET =      3.00000 IN" + tail_len},
                         {2, 3, "           ROTATION Z,  TARGET =      3.00000" + tail},
                         {3, 3, "       DISPLACEMENT Z,  TARGET =      3.00000 IN" + tail_len},
                         {3, 4, "           ROTATION X,  TARGET =      3.00000" + tail},
                         {3, 6, "           ROTATION Z,  TARGET =      3.00000" + tail},
                         {3, 0, tail_len.substr(0)},  // below 1: only the computed part, with the label
                         {3, 7, tail}}) {             // above 6: only the computed part, without it
    seqio::open(RESFILE, "target.out");
    FArray<double, E1<25>> lev;
    // The call passes q = 3, so entry 4 is the target level and entry 5 the degree of freedom.
    lev(4) = 1.0, lev(5) = c.dof;
    TARGETWR(RESFILE, 3, c.ndim, 1, 2.0, 3.0, lev);
    EXPECT_EQ(unit_lines(RESFILE), std::vector<std::string>{c.line}) << c.ndim << " " << c.dof;
  }
  // No target set for the case: nothing.
  seqio::open(RESFILE, "notarget.out");
  FArray<double, E1<25>> none;
  // A degree of freedom alone, with entry 4 never assigned, must not produce a line.
  none(5) = 2.0;
  TARGETWR(RESFILE, 3, 2, 1, 2.0, 3.0, none);
  EXPECT_TRUE(unit_lines(RESFILE).empty());
}

TEST_F(GroupStiffness, AFailedPileModelGivesAWarningAndNoMatrix) {
  property(1, 4, 2.0, 0.0, 0.0);
  pile(1, 1, 0.0, 6.0, 1.0, 1.0);
  pile(2, 1, 0.0, 6.0, 1.0, 1.0);
  pile(3, 1, 0.0, 6.0, 1.0, 1.0);
  // The axial term is P/h = 6/2 = 3, so a tip spring of 3 cancels it exactly in piles 2 and 3.
  // Pile 1 keeps a zero tip spring and does not meet that cancellation.
  WRKARR.NODESPRK(2, 5) = 3.0;  // tip spring P/h: exactly zero pivot under the axial-force terms
  WRKARR.NODESPRK(3, 5) = 3.0;
  const Mat6 S = run(1);
  // Zeros rather than -1 or a partial sum: one failed pile voids the whole group matrix. The
  // warning names pile 2, the lower of the two prepared to fail.
  for (int i = 1; i <= 3; ++i)
    for (int j = 1; j <= 3; ++j) EXPECT_EQ(S(i, j), 0.0);
  const std::string warn =
      "     ** WARNING ** NO EQUIVALENT STIFFNESS MATRIX AT POINT    2: THE MODEL OF PILE GROUP     2 FAILED";
  EXPECT_EQ(unit_lines(RESFILE), (std::vector<std::string>{"", warn}));
  EXPECT_EQ(unit_lines(SUMFILE), (std::vector<std::string>{"", warn}));
  EXPECT_EQ(unit_lines(RUNLOG), (std::vector<std::string>{"", warn}));
  // The short results still get their level line, but led by -1 instead of the 1 of a good point,
  // and no loads or matrix follow.
  EXPECT_EQ(unit_lines(SHORTRES), (std::vector<std::string>{"       -1   N:    2  FACTOR :    0.7500"}));
  EXPECT_TRUE(unit_lines(EQSTFLOG).empty());
}

}  // namespace
}  // namespace klova
