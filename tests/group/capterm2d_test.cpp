// capterm2d_test.cpp - the plane cap term and the point of definition: the
// passive resultant of the cap face and its sign by the direction of
// movement, its central-difference derivative on a real pile group (with the
// jump at zero lateral displacement), the coupling limit, the augmented
// system against hand-solved constraints and reactions, the results and
// tables at the point, and the refusal of point flags other than 0 and 1.
#include "group/capterm2d.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/matinv.hpp"
#include "core/sp.hpp"
#include "group/cap_fixture.hpp"
#include "group/capspring.hpp"
#include "group/fvec.hpp"
#include "group_fixture.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

Vec3 v3(double a, double b, double c) {
  Vec3 v;
  v(1) = a, v(2) = b, v(3) = c;
  return v;
}
Vec6 v6(double a, double b, double c, double d = 0.0, double e = 0.0, double f = 0.0) {
  Vec6 v;
  v(1) = a, v(2) = b, v(3) = c, v(4) = d, v(5) = e, v(6) = f;
  return v;
}
IVec6 flags3(int a, int b, int c) {
  IVec6 f;
  f(1) = a, f(2) = b, f(3) = c;
  return f;
}
Mat3 diag3(double a, double b, double c) {
  Mat3 K;
  K(1, 1) = a, K(2, 2) = b, K(3, 3) = c;
  return K;
}

// ---------------------------------------------------------------- passive resultant

class PassiveResultant : public ::testing::Test {
 protected:
  void SetUp() override {
    renew_block(GRPDATA);
    GRPDATA.KPASSIVE = 1;
  }
  void TearDown() override { renew_block(GRPDATA); }
};

struct PassCase {
  const char* why;
  int kpassive;
  double gbar, pbar, t, z, u2;
  double C2, C3, hload, hpos;
};

// Hand values (L the loaded height of the face, p the pressure at its top,
// R = (pbar + p) L / 2, Mo = L ((L/2 - z) p + (pbar - p)(L/3 - z) / 2)):
//  ground 2 above the heads, cap 3 thick: L = 2, p = 0, R = pbar = 10,
//    Mo = 2 (10/2)(2/3) = 20/3, position -0.5*2*(10*2/3)/10 = -2/3;
//  ground 4 above, cap 3 thick: L = 3, p = pbar/4 = 2, R = 1.875 pbar = 15,
//    z = 0: Mo = 3 (1.5*2 + 3*1) = 18, position -1.5 (6 + 6)/15 = -1.2;
//    z = 5: Mo = 3 ((1.5-5)*2 + 3*(1-5)) = -57, position 5 - 1.2 = 3.8.
// clang-format off
const PassCase kPass[] = {
    {"Gbar -2, CAPTHICK 3: R = Pbar", 1, -2.0, 10.0, 3.0, 0.0, 0.5, -10.0, 20.0 / 3.0, 10.0, -2.0 / 3.0},
    {"Gbar -4, CAPTHICK 3: R = 1.875 Pbar", 1, -4.0, 8.0, 3.0, 0.0, 0.5, -15.0, 18.0, 15.0, -1.2},
    {"head depth 5 moves the lever arms", 1, -4.0, 8.0, 3.0, 5.0, 0.5, -15.0, -57.0, 15.0, 3.8},
    {"moving towards -Y: the signs turn", 1, -4.0, 8.0, 3.0, 0.0, -0.5, 15.0, -18.0, -15.0, -1.2},
    {"zero displacement counts as +Y", 1, -4.0, 8.0, 3.0, 0.0, 0.0, -15.0, 18.0, 15.0, -1.2},
    {"ground line at the heads: no term, position z", 1, 0.0, 8.0, 3.0, 4.0, 0.5, 0.0, 0.0, 0.0, 4.0},
    {"ground line 1e-6 above the heads is not above them", 1, -static_cast<double>(1.0e-6f), 8.0, 3.0, 4.0, 0.5,
     0.0, 0.0, 0.0, 4.0},
    {"ground line below the heads: no term", 1, 2.0, 8.0, 3.0, 4.0, 0.5, 0.0, 0.0, 0.0, 4.0},
    {"KPASSIVE 2: no term", 2, -4.0, 8.0, 3.0, 4.0, 0.5, 0.0, 0.0, 0.0, 4.0},
};
// clang-format on

TEST_F(PassiveResultant, ExamplesAndDirectionOfMovement) {
  for (const PassCase& c : kPass) {
    SCOPED_TRACE(c.why);
    GRPDATA.KPASSIVE = c.kpassive;
    GRPDATA.CAPTHICK = c.t;
    Vec3 C = v3(7.0, 7.0, 7.0);
    double hload = -1.0, hpos = -1.0;
    passive_pressure_term_2d(C, c.u2, c.gbar, c.pbar, c.z, hload, hpos);
    EXPECT_EQ(C(1), 0.0);
    EXPECT_NEAR(C(2), c.C2, 1e-13);
    EXPECT_NEAR(C(3), c.C3, 1e-13);
    EXPECT_NEAR(hload, c.hload, 1e-13);
    EXPECT_NEAR(hpos, c.hpos, 1e-13);
  }
}

// Subtracting the term from the force vector: towards -Y the horizontal
// force falls by R and the moment grows by Mo.
TEST_F(PassiveResultant, TowardsNegativeYAddsMinusRAndPlusMo) {
  GRPDATA.CAPTHICK = 3.0;
  Vec3 Cpos, Cneg;
  double hl = 0.0, hp = 0.0;
  passive_pressure_term_2d(Cpos, 0.5, -4.0, 8.0, 0.0, hl, hp);
  passive_pressure_term_2d(Cneg, -0.5, -4.0, 8.0, 0.0, hl, hp);
  Vec3 F = v3(100.0, 200.0, 300.0);
  for (int i = 1; i <= 3; ++i) F(i) -= Cneg(i);
  EXPECT_EQ(F(2), 200.0 - 15.0);
  EXPECT_EQ(F(3), 300.0 + 18.0);
  EXPECT_EQ(Cneg(2), -Cpos(2));
  EXPECT_EQ(Cneg(3), -Cpos(3));
}

// ---------------------------------------------------------------- cap term on a pile group

using grouptest::GroupModel;

class CapTerm : public GroupModel {
 protected:
  // Two rows of 16 in piles in soft clay whose ground line lies 10 in above
  // the heads, a 60 in wide cap 3 in thick: the cap face carries passive
  // pressure when KPASSIVE is 1 and STIFFPATH is 0.
  void SetUp() override {
    GroupModel::SetUp();
    soft_clay(2000.0);
    beam(1, 40, 400.0, 16.0, 3.0e10);
    row2d(1, 1, 0.0, -30.0, 0.0, 2.0, 2);
    row2d(2, 1, 0.0, 30.0, 0.0, 2.0, 2);
    axial_curve(2.0e5, 2);
    prepare();
    GRPDATA.KPASSIVE = 1;
    GRPDATA.CAPTHICK = 3.0;
    GRPDATA.CAPWIDTH = 60.0;
    CAPOPTS.STIFFPATH = 0;
    RUNOPTS.NTHRUSER = 1;
  }

 public:
  static constexpr double h = 9.9999997473787516e-06;  // translation step (single-precision 1e-5)
  static constexpr double d = 1.0000000222353253e-08;  // rotation step
};

// Away from zero lateral displacement the term does not change with the
// displacements: D is zero; the term itself is the resultant of the means
// of the base evaluation, subtracted from F.
TEST_F(CapTerm, PassiveTermAwayFromZeroHasNoDerivative) {
  Vec3 u = v3(0.01, 0.05, 1.0e-4);
  Vec3 F;
  int code = 0;
  FVEC2D(F, u, code);
  ASSERT_EQ(code, 0);
  const Vec3 F0 = F;
  Mat3 D;
  double hload = 0.0, hpos = 0.0;
  ASSERT_TRUE(embedded_cap_term_2d(F, D, hload, hpos, u, h, d, code));
  EXPECT_EQ(code, 0);

  // The means as the base evaluation left them.
  const double gbar = CAPPASS.AVGGLDEPTH, pbar = SOILLAYR.AVGPASSPU;
  EXPECT_EQ(gbar, -grouptest::kCover);
  EXPECT_EQ(pbar, 0.5 * (CURVARR.CAPPUPILE(1) + CURVARR.CAPPUPILE(2)));
  ASSERT_GT(pbar, 0.0);
  EXPECT_EQ(CAPOPTS.CAPDISPL, 0.05);
  // H = 10 > t = 3: p = 0.7 pbar, L = 3, R = 0.5 (1.7 pbar) 3, Mo with z = 0.
  const double p = 7.0 * pbar / 10.0, R = 0.5 * (pbar + p) * 3.0;
  const double Mo = 3.0 * ((1.5 - 0.0) * p + 0.5 * (pbar - p) * (1.0 - 0.0));
  EXPECT_DOUBLE_EQ(hload, R);
  EXPECT_EQ(F(1), F0(1));
  EXPECT_DOUBLE_EQ(F(2), F0(2) + R);
  EXPECT_DOUBLE_EQ(F(3), F0(3) - Mo);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(D(i, j), 0.0) << i << "," << j;
  EXPECT_EQ(u(1), 0.01);
  EXPECT_EQ(u(2), 0.05);
  EXPECT_EQ(u(3), 1.0e-4);
}

// Within h of zero the perturbed states straddle the switch of direction:
// D(2,2) = 0.5 (-R - R) / h = -R/h, which the solver subtracts from its
// tangent (K(2,2) grows by R/h). The pile tangent is printed beside it for
// comparison.
TEST_F(CapTerm, PassiveTermSwitchesSignAtZeroLateralDisplacement) {
  Vec3 u = v3(0.0, 2.0e-6, 0.0);
  Vec3 F;
  int code = 0;
  FVEC2D(F, u, code);
  ASSERT_EQ(code, 0);
  Mat3 D;
  double hload = 0.0, hpos = 0.0;
  ASSERT_TRUE(embedded_cap_term_2d(F, D, hload, hpos, u, h, d, code));
  const double R = hload;
  ASSERT_GT(R, 0.0);
  EXPECT_EQ(D(2, 2), -R / h);
  // The moment jumps from -Mo to +Mo over the same 2h.
  Vec3 Cp;
  double hl = 0.0, hp = 0.0;
  passive_pressure_term_2d(Cp, 1.0, CAPPASS.AVGGLDEPTH, SOILLAYR.AVGPASSPU, PILEARR.XHEADP(2), hl, hp);
  EXPECT_EQ(hl, R);
  EXPECT_EQ(D(3, 2), 0.5 * (Cp(3) - (-Cp(3))) / h);
  EXPECT_EQ(D(1, 2), 0.0);
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(D(i, 1), 0.0);
    EXPECT_EQ(D(i, 3), 0.0);
  }
  // The pile tangent along Y at the same state, by the same differences.
  Vec3 Fm, Fp;
  Vec3 um = u, up = u;
  um(2) -= h;
  up(2) += h;
  FVEC2D(Fm, um, code);
  FVEC2D(Fp, up, code);
  const double K22 = 0.5 * (Fp(2) - Fm(2)) / h;
  std::printf("passive term at u2 = 2e-6: Pbar %.6g, R %.6g, D22 = -R/h %.6g, pile K22 %.6g\n",
              SOILLAYR.AVGPASSPU, R, D(2, 2), K22);
}

// KPASSIVE 2 with the passive form: no term and no derivative, but the six
// extra evaluations still run. A cap path other than 0 and 1, or no
// embedded cap, forms nothing and evaluates nothing.
TEST_F(CapTerm, NoTermWithoutPassiveForm) {
  struct Case {
    int kpassive, stiffpath;
    bool formed;
  };
  for (const Case c : {Case{2, 0, true}, Case{1, 2, false}, Case{1, -1, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(::testing::Message() << "KPASSIVE " << c.kpassive << " STIFFPATH " << c.stiffpath);
    GRPDATA.KPASSIVE = c.kpassive;
    CAPOPTS.STIFFPATH = c.stiffpath;
    Vec3 u = v3(0.0, 0.05, 0.0);
    Vec3 F = v3(1.0, 2.0, 3.0);
    // A ground line no evaluation would leave: an evaluation rewrites it.
    CURVARR.GLDEPTH(1) = 12345.0;
    Mat3 D;
    D.fill(9.0);
    double hload = 9.0, hpos = 9.0;
    int code = 0;
    EXPECT_EQ(embedded_cap_term_2d(F, D, hload, hpos, u, h, d, code), c.formed);
    EXPECT_EQ(F(1), 1.0);
    EXPECT_EQ(F(2), 2.0);
    EXPECT_EQ(F(3), 3.0);
    for (int j = 1; j <= 3; ++j)
      for (int i = 1; i <= 3; ++i) EXPECT_EQ(D(i, j), 0.0);
    EXPECT_EQ(hload, 0.0);
    EXPECT_EQ(hpos, c.formed ? PILEARR.XHEADP(2) : 0.0);
    EXPECT_EQ(CURVARR.GLDEPTH(1) != 12345.0, c.formed);
  }
}

// The cap-pile form on linear soil: the cap modelled as an extra pile row
// gives a term linear in the cap displacement, so its central-difference
// derivative D is exact and C0 = D u; the report values are |C0(2)| and
// the lever C0(3) / C0(2).
class CapPileTerm : public captest::CapModel {
 protected:
  void SetUp() override {
    CapModel::SetUp();
    GRPSCAL.NGROUP = 0;
    PROPIN.NPROPIN = 0;
    elastic_soil(2000.0, 50.0);
    beam(1, 40, 400.0, 16.0, 3.0e10);
    row2d(1, 1, 0.0, -30.0, 0.0, 2.0, 2);
    row2d(2, 1, 0.0, 30.0, 0.0, 2.0, 2);
    axial_curve(2.0e5, 2);
    cap(-6.0, 6.0, 4, 60.0);
    prepare();
    GRPDATA.KPASSIVE = 1;
    CAPOPTS.STIFFPATH = 1;
    RUNOPTS.NTHRUSER = 1;
  }
};

TEST_F(CapPileTerm, LinearCapRowGivesExactDerivative) {
  Vec3 u = v3(0.002, 0.03, 2.0e-4);
  Vec3 F;
  int code = 0;
  FVEC2D(F, u, code);
  ASSERT_EQ(code, 0);
  const Vec3 F0 = F;
  Mat3 D;
  double hload = 0.0, hpos = 0.0;
  ASSERT_TRUE(embedded_cap_term_2d(F, D, hload, hpos, u, CapTerm::h, CapTerm::d, code));
  ASSERT_EQ(code, 0);
  Vec3 C0;
  for (int i = 1; i <= 3; ++i) C0(i) = F0(i) - F(i);
  // Against the cap row evaluated on its own.
  Vec3 Cdirect;
  HEADJAC2D(Cdirect, u, code);
  for (int i = 1; i <= 3; ++i) EXPECT_NEAR(C0(i), Cdirect(i), 1e-12 * std::fabs(F0(i)) + 1e-12) << i;
  ASSERT_NE(Cdirect(2), 0.0);
  EXPECT_EQ(hload, std::fabs(Cdirect(2)));
  EXPECT_EQ(hpos, Cdirect(3) / Cdirect(2));
  for (int i = 1; i <= 3; ++i) {
    const double Du = D(i, 1) * u(1) + D(i, 2) * u(2) + D(i, 3) * u(3);
    EXPECT_NEAR(Du, C0(i), 1e-6 * std::fabs(C0(2)) + 1e-9) << i;
  }
  // Linear springs: the derivative is symmetric.
  EXPECT_NEAR(D(2, 3), D(3, 2), 1e-6 * std::fabs(D(3, 2)));
  EXPECT_EQ(u(2), 0.03);
}

// ---------------------------------------------------------------- coupling limit

TEST(CouplingLimit, HalfTheDiagonalUsingLimitedValues) {
  // K(1,2) = -3 with K(1,1) = 4 becomes -2 in both places.
  Mat3 K = diag3(4.0, 10.0, 10.0);
  K(1, 2) = K(2, 1) = -3.0;
  limit_coupling_terms(K);
  EXPECT_EQ(K(1, 2), -2.0);
  EXPECT_EQ(K(2, 1), -2.0);
  EXPECT_EQ(K(1, 1), 4.0);

  // Row 2 then sees the value already limited by row 1 (-2) against its
  // own half diagonal 0.5; K(2,3) = 0.4 is within it, K(1,3) = 0 stays.
  Mat3 L = diag3(4.0, 1.0, 1.0);
  L(1, 2) = L(2, 1) = -3.0;
  L(2, 3) = L(3, 2) = 0.4;
  limit_coupling_terms(L);
  EXPECT_EQ(L(1, 2), -0.5);
  EXPECT_EQ(L(2, 1), -0.5);
  EXPECT_EQ(L(2, 3), 0.4);
  EXPECT_EQ(L(1, 3), 0.0);

  // A positive coupling keeps its sign; a negative diagonal limits by its
  // magnitude; terms exactly at the limit stay.
  Mat3 P = diag3(-6.0, 8.0, 2.0);
  P(1, 3) = P(3, 1) = 5.0;
  P(2, 3) = P(3, 2) = 1.0;
  limit_coupling_terms(P);
  EXPECT_EQ(P(1, 3), 1.0);  // 3 from row 1, then 1 from row 3 (half of 2)
  EXPECT_EQ(P(3, 1), 1.0);
  EXPECT_EQ(P(2, 3), 1.0);
}

// ---------------------------------------------------------------- augmented system

class PointOfDefinition : public test::RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    renew_block(FILENAMES);
    renew_block(GRPSCAL);
    renew_block(ANLFLAGS);
    renew_block(LCASETAB);
    renew_block(LCASEAUX);
    renew_block(RUNSTATE);
    GRPSCAL.IUNSYS = 1;
    UNITLAB(1, 0);
    FILENAMES.INPFILE.assign("model.inp");
    FILENAMES.RESFILE.assign("results.out");
    FILENAMES.SUMFILE.assign("summary.out");
    FILENAMES.ITERTRACE.assign("trace.out");
    for (int unit : {RESFILE, SUMFILE, ITERTRACE}) open_run_file(unit);
  }
  void TearDown() override {
    EXPECT_FALSE(seqio::take_write_error().has_value());
    RunDir::TearDown();
  }
  static std::vector<std::string> lines_of(int unit) {
    seqio::flush(unit);
    return read_lines(run_file_name(unit));
  }
};

TEST_F(PointOfDefinition, AugmentedMatrixLayout) {
  Mat3 K;
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) K(i, j) = 10.0 * i + j;
  struct Case {
    const char* why;
    IVec6 flags;
    double x, y;
    double M[6][6];  // expected, by rows
  };
  // clang-format off
  const Case cases[] = {
      {"all displacements prescribed at (2, 1)", flags3(0, 0, 0), 2.0, 1.0,
       {{11, 12, 13,  1,  0,  0},
        {21, 22, 23,  0,  1,  0},
        {31, 32, 33, -1,  2,  1},
        { 1,  0, -1,  0,  0,  0},
        { 0,  1,  2,  0,  0,  0},
        { 0,  0,  1,  0,  0,  0}}},
      {"loads given in X and rotation, the origin", flags3(1, 0, 1), 0.0, 0.0,
       {{11, 12, 13,  0,  0,  0},
        {21, 22, 23,  0,  1,  0},
        {31, 32, 33,  0,  0,  0},
        { 0,  0,  0,  1,  0,  0},
        { 0,  1,  0,  0,  0,  0},
        { 0,  0,  0,  0,  0,  1}}},
      {"all loads given: K with a unit block", flags3(1, 1, 1), 2.0, 1.0,
       {{11, 12, 13,  0,  0,  0},
        {21, 22, 23,  0,  0,  0},
        {31, 32, 33,  0,  0,  0},
        { 0,  0,  0,  1,  0,  0},
        { 0,  0,  0,  0,  1,  0},
        { 0,  0,  0,  0,  0,  1}}},
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Mat6 M;
    M.fill(99.0);
    CAPINIT2D(M, K, v3(c.x, c.y, 0.0), c.flags);
    for (int i = 1; i <= 6; ++i)
      for (int j = 1; j <= 6; ++j) EXPECT_EQ(M(i, j), c.M[i - 1][j - 1]) << i << "," << j;
  }
}

// All three displacements prescribed at (x, y) = (2, 1), U = 0: the point
// takes the prescribed displacement (0.1, 0.2, 0.01) at once and the
// multipliers are the reactions that balance the rest:
//   w3 = 0.01, w1 = 0.1 + y w3 = 0.11, w2 = 0.2 - x w3 = 0.18;
//   K w = (0.22, 0.54, 0.05) with K = diag(2, 3, 5), R - K w = (0.78, 1.46,
//   2.95) = (l1, l2, -y l1 + x l2 + l3): l = (0.78, 1.46, 0.81).
TEST_F(PointOfDefinition, PrescribedDisplacementsAndReactions) {
  Mat3 K = diag3(2.0, 3.0, 5.0);
  const Vec3 R = v3(1.0, 2.0, 3.0), F = v3(0.0, 0.0, 0.0), U = v3(0.0, 0.0, 0.0);
  const Vec6 presc = v6(0.1, 0.2, 0.01);
  const Vec3 xy = v3(2.0, 1.0, 0.0);
  Vec6 w, rhs, fk;
  int ising = -1;
  point_increment_2d(K, 1, R, F, presc, U, xy, flags3(0, 0, 0), w, rhs, fk, ising);
  ASSERT_EQ(ising, 0);
  const double expect[] = {0.11, 0.18, 0.01, 0.78, 1.46, 0.81};
  for (int i = 1; i <= 6; ++i) EXPECT_NEAR(w(i), expect[i - 1], 1e-14) << i;
  const double rhs_expect[] = {1.0, 2.0, 3.0, 0.1, 0.2, 0.01};
  const double fk_expect[] = {0.0, 0.0, 0.0, 0.1, 0.2, 0.01};
  for (int i = 1; i <= 6; ++i) {
    EXPECT_EQ(rhs(i), rhs_expect[i - 1]);
    EXPECT_EQ(fk(i), fk_expect[i - 1]);
  }
  // The six "SE" rows went to the trace before the inversion.
  const auto t = lines_of(ITERTRACE);
  ASSERT_EQ(t.size(), 6u);
  EXPECT_EQ(t[2],
            "SE  3  0.0000000000E+00  0.0000000000E+00  0.5000000000E+01 -0.1000000000E+01  0.2000000000E+01  "
            "0.1000000000E+01");
}

// From a displaced state, with a coupled tangent: the increment brings the
// point exactly to its prescribed displacement, and rows 1..3 of the
// augmented system hold: K w + (the reactions carried to the origin) = R.
TEST_F(PointOfDefinition, IncrementMeetsTheConstraintsFromADisplacedState) {
  Mat3 K;
  K(1, 1) = 8.0, K(2, 2) = 6.0, K(3, 3) = 40.0;
  K(1, 2) = K(2, 1) = 1.5;
  K(1, 3) = K(3, 1) = -2.0;
  K(2, 3) = K(3, 2) = 2.5;
  const Mat3 K0 = K;
  const Vec3 R = v3(-4.0, 7.0, 12.0), F = v3(3.0, -1.0, 0.5), U = v3(0.05, -0.02, 0.004);
  const Vec6 presc = v6(0.1, 0.2, 0.01);
  const double x = -3.0, y = 1.5;
  Vec6 w, rhs, fk;
  int ising = -1;
  point_increment_2d(K, 0, R, F, presc, U, v3(x, y, 0.0), flags3(0, 0, 0), w, rhs, fk, ising);
  ASSERT_EQ(ising, 0);
  for (int j = 1; j <= 3; ++j)
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(K(i, j), K0(i, j)) << "not the first iteration: no limit";
  const Vec3 Un = v3(U(1) + w(1), U(2) + w(2), U(3) + w(3));
  EXPECT_NEAR(Un(1) - y * Un(3), 0.1, 1e-15);
  EXPECT_NEAR(Un(2) + x * Un(3), 0.2, 1e-15);
  EXPECT_NEAR(Un(3), 0.01, 1e-15);
  EXPECT_EQ(rhs(4), 0.1 - (U(1) - y * U(3)));
  EXPECT_EQ(rhs(5), 0.2 - (U(2) + x * U(3)));
  EXPECT_EQ(rhs(6), 0.01 - U(3));
  const double l1 = w(4), l2 = w(5), l3 = w(6);
  const double carried[] = {l1, l2, -y * l1 + x * l2 + l3};
  for (int i = 1; i <= 3; ++i) {
    const double Kw = K(i, 1) * w(1) + K(i, 2) * w(2) + K(i, 3) * w(3);
    EXPECT_NEAR(Kw + carried[i - 1], R(i), 1e-12) << i;
  }
}

// All loads given: the increment is the plain 3 x 3 one and the multipliers
// are 0.
TEST_F(PointOfDefinition, AllLoadsGivenIsThePlainSolve) {
  Mat3 K;
  K(1, 1) = 8.0, K(2, 2) = 6.0, K(3, 3) = 40.0;
  K(1, 2) = K(2, 1) = 1.5;
  K(1, 3) = K(3, 1) = -2.0;
  K(2, 3) = K(3, 2) = 2.5;
  const Vec3 R = v3(-4.0, 7.0, 12.0);
  Mat3 Kinv = K;
  int sing = -1;
  MATINV(Kinv, 3, 3, sing);
  ASSERT_EQ(sing, 0);
  Vec6 w, rhs, fk;
  int ising = -1;
  point_increment_2d(K, 0, R, v3(1.0, 2.0, 3.0), v6(9.0, 9.0, 9.0), v3(0.1, 0.2, 0.3), v3(2.0, 1.0, 0.0),
                     flags3(1, 1, 1), w, rhs, fk, ising);
  ASSERT_EQ(ising, 0);
  for (int i = 1; i <= 3; ++i) {
    const double plain = Kinv(i, 1) * R(1) + Kinv(i, 2) * R(2) + Kinv(i, 3) * R(3);
    EXPECT_NEAR(w(i), plain, 1e-14) << i;
    EXPECT_EQ(w(3 + i), 0.0);
    EXPECT_EQ(rhs(3 + i), 0.0);
    EXPECT_EQ(fk(3 + i), 0.0);
  }
}

// A point at the origin with every displacement prescribed works even with
// no stiffness at all (the constraints alone fix U); with every load given
// and no stiffness the system is singular.
TEST_F(PointOfDefinition, ZeroStiffness) {
  const Vec3 U = v3(0.5, -0.25, 0.125), R = v3(1.0, 1.0, 1.0), F = v3(0.0, 0.0, 0.0);
  Mat3 K;
  Vec6 w, rhs, fk;
  int ising = -1;
  point_increment_2d(K, 1, R, F, v6(1.0, 2.0, 3.0), U, v3(0.0, 0.0, 0.0), flags3(0, 0, 0), w, rhs, fk, ising);
  ASSERT_EQ(ising, 0);
  EXPECT_EQ(U(1) + w(1), 1.0);
  EXPECT_EQ(U(2) + w(2), 2.0);
  EXPECT_EQ(U(3) + w(3), 3.0);
  EXPECT_EQ(w(4), 1.0);  // the whole residual is a reaction
  EXPECT_EQ(w(5), 1.0);
  EXPECT_EQ(w(6), 1.0);

  Mat3 Z;
  ising = 0;
  point_increment_2d(Z, 1, R, F, v6(1.0, 2.0, 3.0), U, v3(2.0, 1.0, 0.0), flags3(1, 1, 1), w, rhs, fk, ising);
  EXPECT_EQ(ising, 1);
}

// ---------------------------------------------------------------- results at the point

TEST_F(PointOfDefinition, ResultsAtThePoint) {
  const Vec3 U = v3(0.1, 0.2, 0.01);
  const Vec6 ptloads = v6(7.0, 8.0, 9.0);
  struct Case {
    const char* why;
    IVec6 flags;
    double loadP[3];
  };
  // Load at the origin (10, 20, 30), point (2, 1): Mz - x Fy + y Fx = 30 - 40 + 10 = 0.
  const Case cases[] = {
      {"load given in X", flags3(1, 0, 0), {7.0, 20.0, 0.0}},
      {"loads given in Y and rotation", flags3(0, 1, 1), {10.0, 8.0, 9.0}},
      {"all displacements prescribed", flags3(0, 0, 0), {10.0, 20.0, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    Vec3 load = v3(10.0, 20.0, 30.0), dispP, loadP;
    int ptflag = -1;
    PTDEF2D(U, load, v3(2.0, 1.0, 0.0), dispP, loadP, ptloads, c.flags, ptflag);
    EXPECT_EQ(ptflag, 1);
    EXPECT_DOUBLE_EQ(dispP(1), 0.09);  // U1 - y U3
    EXPECT_DOUBLE_EQ(dispP(2), 0.22);  // x U3 + U2
    EXPECT_EQ(dispP(3), 0.01);
    for (int i = 1; i <= 3; ++i) EXPECT_EQ(loadP(i), c.loadP[i - 1]) << i;
  }
  // The origin: no point results, nothing changed.
  Vec3 load = v3(10.0, 20.0, 30.0), dispP = v3(-1.0, -1.0, -1.0), loadP = v3(-1.0, -1.0, -1.0);
  int ptflag = -1;
  PTDEF2D(U, load, v3(0.0, 0.0, 5.0), dispP, loadP, ptloads, flags3(1, 1, 1), ptflag);
  EXPECT_EQ(ptflag, 0);
  EXPECT_EQ(load(1), 10.0);
  EXPECT_EQ(loadP(1), -1.0);
  EXPECT_EQ(dispP(3), -1.0);
}

TEST_F(PointOfDefinition, MarksAndCopy) {
  Marks3 lm, dm;
  DOFFLAG2D(flags3(1, 0, 1), lm, dm);
  EXPECT_EQ(lm(1).view(), "*");
  EXPECT_EQ(lm(2).view(), " ");
  EXPECT_EQ(lm(3).view(), "*");
  EXPECT_EQ(dm(1).view(), " ");
  EXPECT_EQ(dm(2).view(), "*");
  EXPECT_EQ(dm(3).view(), " ");

  Vec3 t = v3(0.0, 0.0, 0.0);
  COPY3(v6(1.0, 2.0, 3.0, 4.0, 5.0, 6.0), t);
  EXPECT_EQ(t(1), 1.0);
  EXPECT_EQ(t(3), 3.0);
}

std::string rj(const std::string& s, std::size_t w) {
  return std::string(w - s.size(), ' ') + s;
}

// The point tables, US units, load given in X: coordinates in feet, loads
// in pounds, displacements unconverted; WRREALG with 5 digits.
TEST_F(PointOfDefinition, PointTablesInBothReports) {
  Marks3 lm, dm;
  DOFFLAG2D(flags3(1, 0, 0), lm, dm);
  write_point_tables_2d(v3(24.0, -12.0, 0.0), v3(0.09, 0.22, 0.015), v3(1000.0, -500.0, 12000.0), lm, dm);
  const std::vector<std::string> expect = {
      "",
      "",
      "     * POINT OF DEFINITION DISPLACEMENT/LOADS *",
      "",
      "",
      "            COORD. X ,FT         COORD. Y ,FT",
      "     " + rj("2.00000", 19) + rj("-1.00000", 19) + " ",
      "",
      "",
      "     * CONCENTRATED LOAD AT SPECIFIED POINT *",
      "             VERT. LOAD, LBS*   HORI. LOAD, LBS    MOMENT,LBS-IN ",
      "          " + rj("1000.00", 18) + rj("-500.000", 18) + rj("12000.0", 18) + " ",
      "",
      "",
      "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT SPECIFIED POINT *",
      "                VERTICAL,IN      HORIZONTAL,IN*    ROTATION,RAD*",
      "          " + rj("0.0900000", 18) + rj("0.22000", 18) + rj("0.0150000", 18) + " ",
  };
  EXPECT_EQ(lines_of(RESFILE), expect);
  EXPECT_EQ(lines_of(SUMFILE), expect);
}

// ---------------------------------------------------------------- refusal of the flags

TEST_F(PointOfDefinition, FlagsOtherThanZeroAndOneAreRefused) {
  LCASETAB.NLCASE = 3;
  auto& X = LCASEAUX;
  X.LCPTFLAG(2) = 1;
  for (int k = 1; k <= 6; ++k) X.PTKIND(2, k) = k % 2;
  // A case not defined at a point is not looked at.
  X.PTKIND(1, 1) = 7;

  ANLFLAGS.NDIM = 2;
  EXPECT_NO_THROW(check_point_flags());
  X.PTKIND(2, 5) = 2;  // not a plane degree of freedom
  EXPECT_NO_THROW(check_point_flags());
  ANLFLAGS.NDIM = 3;
  try {
    check_point_flags();
    ADD_FAILURE() << "a flag of 2 passed in space";
  } catch (const ModelRefused& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("model.inp"), std::string::npos) << m;
    EXPECT_NE(m.find("load case 2"), std::string::npos) << m;
    EXPECT_NE(m.find("degree of freedom 5"), std::string::npos) << m;
    EXPECT_NE(m.find("'2'"), std::string::npos) << m;
  }

  ANLFLAGS.NDIM = 2;
  X.PTKIND(2, 5) = 1;
  for (const int bad : {-1, 2, 10}) {
    SCOPED_TRACE(bad);
    X.PTKIND(2, 3) = bad;
    try {
      check_point_flags();
      ADD_FAILURE() << "flag " << bad << " passed";
    } catch (const ModelRefused& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("degree of freedom 3"), std::string::npos) << m;
      EXPECT_NE(m.find("0 (displacement prescribed) or 1 (load given)"), std::string::npos) << m;
    }
  }
}

}  // namespace
}  // namespace klova
