// grpsolv_test.cpp - the space cap solver on small pile groups built
// straight into the blocks: the load steps and their halving, the
// progress and status lines, the iteration limits, the passes at the end,
// equilibrium of every converged solve against the pile-head results that
// the result pass stored, the point of definition, linearity, symmetry,
// plane against space, and the same bits on any team size.
//
// The pile-group tangent is reached through the solver's table of calls.
// Where a test needs a tangent it controls (a singular one, one that is
// twice too stiff, one whose evaluation sets a code), it puts in a double:
// the central-difference derivative of the group force vector itself,
// scaled or broken as the case needs. Golden lines are written from the
// formats: nX is n blanks, Iw and Fw.d right-justify in w columns, "/" ends
// a line, and a line built piece by piece ends with one blank.
#include "group/grpsolv.hpp"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/matinv.hpp"
#include "group/capterm2d.hpp"
#include "group/fvec.hpp"
#include "group/grpend.hpp"
#include "group/ptdef.hpp"
#include "group/spacecalls.hpp"
#include "group_fixture.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

using Lines = std::vector<std::string>;

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
std::string rj(const std::string& s, int w) {
  return s.size() >= static_cast<std::size_t>(w) ? s : blanks(w - static_cast<int>(s.size())) + s;
}
bool contains(const Lines& v, const std::string& line) {
  return std::find(v.begin(), v.end(), line) != v.end();
}
Lines starting(const Lines& v, const std::string& lead) {
  Lines out;
  for (const auto& l : v)
    if (l.rfind(lead, 0) == 0) out.push_back(l);
  return out;
}
std::string step_line(int step, const std::string& tcur, const std::string& dtcur) {
  return "     STEP " + rj(std::to_string(step), 5) + ", TCUR " + rj(tcur, 10) + ", DTCUR " + rj(dtcur, 10);
}
const std::string kCompleted = "    1 ANALYSIS COMPLETED";

Vec6 vec6(double a, double b, double c, double d, double e, double f) {
  Vec6 v;
  v(1) = a, v(2) = b, v(3) = c, v(4) = d, v(5) = e, v(6) = f;
  return v;
}

// ---------------------------------------------------------------- the tangent double

// The derivative of FVEC by central differences (steps 1e-4 length, 1e-7
// radian): on linear springs it is the exact tangent to rounding. scale
// multiplies it; the first `singular` calls return a zero matrix; call
// number `code_at` sets the run code 77 as a pile evaluation would.
struct Double {
  double scale = 1.0;
  int singular = 0;
  int code_at = 0;
  int calls = 0;
};
Double g_double;

void fd_stiff(Mat6& K, const Vec6& u, const Vec6&, const int&, const int&, int& code) {
  ++g_double.calls;
  K.fill(0.0);
  if (g_double.calls <= g_double.singular) return;
  if (g_double.calls == g_double.code_at) {
    code = 77;
    return;
  }
  for (int j = 1; j <= 6; ++j) {
    const double h = j <= 3 ? 1.0e-4 : 1.0e-7;
    Vec6 up = u, um = u, Fp, Fm;
    up(j) += h;
    um(j) -= h;
    FVEC(Fp, up, code);
    FVEC(Fm, um, code);
    for (int i = 1; i <= 6; ++i) K(i, j) = g_double.scale * 0.5 * (Fp(i) - Fm(i)) / h;
  }
}

Vec6 g_plate_load;
int g_plate_calls = 0;
void plate_double(Vec6& P) {
  ++g_plate_calls;
  g_plate_load = P;
}

// The run files of one solve, each in the test's own directory.
const std::map<int, std::string> kFiles = {
    {RESFILE, "results.out"}, {SUMFILE, "summary.out"}, {SHORTRES, "short.out"}, {RUNLOG, "runtime.log"},
    {STATFILE, "status.out"}, {ITERTRACE, "trace.out"}, {SUMSCR, "summary.scr"}, {EQSTFFILE, "eqstf.out"},
    {CAPPTSCR, "cappts.scr"}, {PUSHSCR, "push.scr"}};

class Solve3D : public grouptest::GroupModel {
 protected:
  void SetUp() override {
    GroupModel::SetUp();
    renew_block(LCASETAB);
    renew_block(LCASEAUX);
    renew_block(COMBTAB);
    renew_block(ESTCTRL);
    renew_block(TGTHIST);
    renew_block(CAPENVS);
    renew_block(FILENAMES);
    renew_block(RUNSTATE);
    renew_block(TITLES);
    saved_ = space_calls();
    g_double = Double{};
    std::string tmpl = (std::filesystem::temp_directory_path() / "klova-solve3d-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    auto& N = FILENAMES;
    N.INPFILE = path("model.inp");
    N.PROGFILE = path("progress.txt");
    N.STOPFILE = path("stop.flag");
    N.WARNSCR = path("warn.scr");
    N.RESSCR = path("res.scr");
    open_files("");
    LCASETAB.NLCASE = 1;
    LCASETAB.ILCASE = 1;
    ESTCTRL.ESTCOUNT = 1;
    ESTCTRL.ESTDOF = 1;
    auto& G = GRPDATA;
    G.TOLCAP = 1.0e-10;
    G.DLFAC = 1.0;
    G.DLFMIN = 0.01;
    G.MAXITCAP = 50;
    G.IPRINT = 0;
    G.NPRSTEP = 1;
    CAPENVS.KSTORE = 1;
    RUNOPTS.NTHRMAX = 1;
    RUNOPTS.NTHRUSER = 1;
    GRPSCAL.EPS14 = 1.0e-14;
    GRPSCAL.IUNSYS = 1;
    UNITLAB(1, 0);
    TITLES.ENDMARK.assign("END ");
    TITLES.TITLE1.assign("TEST GROUP");
    use_double();
  }
  void TearDown() override {
    space_calls() = saved_;
    seqio::close_all();
    (void)seqio::take_write_error();
    std::filesystem::remove_all(dir_);
    GroupModel::TearDown();
  }
  static void use_double() { space_calls().STIFF = &fd_stiff; }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  void open_files(const std::string& suffix) {
    suffix_ = suffix;
    for (const auto& [unit, name] : kFiles) seqio::open(unit, path(name + suffix));
  }
  Lines lines(int unit) {
    seqio::close(unit);
    return pytest::file_lines(path(kFiles.at(unit) + suffix_));
  }
  Lines file(const std::string& name) const { return pytest::file_lines(path(name)); }

  // One solve of kind `kind` under the cap load P at the origin.
  int solve(const Vec6& P, int kind = 0) {
    Vec6 F = P;
    int code = 0, ipr = 0;
    GRPSOLV(kind, ipr, code, R4_, R5_, F, A_, B_, C_, D_);
    load_out_ = F;
    return code;
  }

  // ------------------------------------------------------------ models

  // Linear springs throughout: elastic subgrade, linear axial and torque
  // curves, elastic piles; four batter piles (pinned and fixed heads) round
  // a vertical one, not symmetric in any plane. The axial force of a pile
  // changes its lateral stiffness (the beam-column effect), so the piles
  // pass no axial force to it (axial-load factor 0): the force vector is
  // linear in the cap displacements.
  void linear_batter() {
    elastic_soil(2000.0, 100.0);
    beam(1, 40, 500.0, 12.0, 1.0e10);
    pile3d(1, 1, 0.0, -40.0, -30.0, 0.0, 80.0, 0.0, 2, 2);
    pile3d(2, 1, 0.0, 40.0, -30.0, 90.0, 78.0, 0.0, 1, 1);
    pile3d(3, 1, 2.0, 40.0, 30.0, 180.0, 82.0, 0.0, 2, 2);
    pile3d(4, 1, 0.0, -40.0, 30.0, 270.0, 76.0, 0.0, 2, 1);
    pile3d(5, 1, 1.0, 0.0, 0.0, 0.0, 90.0, 0.0, 2, 2);
    axial_curve(4.0e5, 5);
    torque_curve(1.0e8, 5);
    prepare();
    for (int i = 1; i <= 5; ++i) PILEARR.AXLFACT(i) = 0.0;
  }
  // Soft clay (nonlinear lateral springs), the same five piles.
  void clay_batter() {
    soft_clay(2000.0);
    beam(1, 20, 400.0, 12.0, 1.0e10);
    pile3d(1, 1, 0.0, -40.0, -30.0, 0.0, 80.0, 0.0, 2, 2);
    pile3d(2, 1, 0.0, 40.0, -30.0, 90.0, 78.0, 0.0, 1, 1);
    pile3d(3, 1, 2.0, 40.0, 30.0, 180.0, 82.0, 0.0, 2, 2);
    pile3d(4, 1, 0.0, -40.0, 30.0, 270.0, 76.0, 0.0, 2, 1);
    pile3d(5, 1, 1.0, 0.0, 0.0, 0.0, 90.0, 0.0, 2, 2);
    axial_curve(4.0e5, 5);
    torque_curve(1.0e8, 5);
    prepare();
  }

  // ------------------------------------------------------------ results

  // The cap load that the piles carry, from the pile-top forces in global
  // axes that the result pass stored (columns 7..12), each pile's head
  // forces moved to the origin: M + r x F with r the head (XHEAD, YHEAD,
  // ZHEAD).
  static Vec6 carried() {
    const auto& P = WRKARR.PTOPRES1;
    const auto& A = PILEARR;
    Vec6 s;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
      const double n = A.NPILEROW(i);
      const double x = A.XHEAD(i), y = A.YHEAD(i), z = A.ZHEAD(i);
      const double f1 = P(i, 7), f2 = P(i, 8), f3 = P(i, 9);
      s(1) += n * f1;
      s(2) += n * f2;
      s(3) += n * f3;
      s(4) += n * (P(i, 10) + y * f3 - z * f2);
      s(5) += n * (P(i, 11) + z * f1 - x * f3);
      s(6) += n * (P(i, 12) + x * f2 - y * f1);
    }
    return s;
  }
  // The cap displacements from the head of pile i as the result pass stored
  // them: the head at (x, y, z) moves by u1 + z u5 - y u6, u2 - z u4 + x u6,
  // u3 + y u4 - x u5 and turns with the cap.
  static Vec6 cap_disp(int i = 1) {
    const auto& P = WRKARR.PTOPRES1;
    const double x = PILEARR.XHEAD(i), y = PILEARR.YHEAD(i), z = PILEARR.ZHEAD(i);
    Vec6 u;
    for (int k = 4; k <= 6; ++k) u(k) = P(i, k);
    u(1) = P(i, 1) - z * u(5) + y * u(6);
    u(2) = P(i, 2) + z * u(4) - x * u(6);
    u(3) = P(i, 3) - y * u(4) + x * u(5);
    return u;
  }
  // Equilibrium in all six components, each within `rel` of the load's
  // size (a moment counted as a force with a lever of 100 length units).
  static void expect_equilibrium(const Vec6& load, const Vec6& got, double rel) {
    double f = 0.0;
    for (int k = 1; k <= 3; ++k) f += std::fabs(load(k)) + std::fabs(load(k + 3)) / 100.0;
    for (int k = 1; k <= 6; ++k)
      EXPECT_NEAR(got(k), load(k), rel * f * (k <= 3 ? 1.0 : 100.0)) << "component " << k;
  }

  Lines step_lines() { return starting(lines(RUNLOG), "     STEP "); }

  SpaceSolverCalls saved_;
  Vec6 R4_, R5_, A_, B_, load_out_;
  Vec3 C_;
  IVec6 D_;
  std::filesystem::path dir_;
  std::string suffix_;
};

// A general load: all six components.
const Vec6 kLoad = vec6(3.0e4, 4.0e3, -2.5e3, 6.0e4, -1.5e5, 2.0e5);

// ---------------------------------------------------------------- load steps

TEST_F(Solve3D, LoadStepsAndTheirProgressMessages) {
  // 0.3 is cut back to land on 1.0 after 0.9. Each step line is preceded by
  // an empty line; the progress file ends with the final message.
  struct Case {
    double dlfac;
    Lines steps;
    const char* final_line;
  };
  const Case cases[] = {
      {1.0, {step_line(1, "1.0000", "1.0000")}, " STEP:    1 COMPLETED"},
      {0.3,
       {step_line(1, "0.3000", "0.3000"), step_line(2, "0.6000", "0.3000"), step_line(3, "0.9000", "0.3000"),
        step_line(4, "1.0000", "0.3000")},
       " STEP:    4 COMPLETED"},
  };
  linear_batter();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "DLFAC " << c.dlfac);
    open_files("." + std::to_string(++n));
    GRPDATA.DLFAC = c.dlfac;
    ASSERT_EQ(solve(kLoad), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(starting(log, "     STEP "), c.steps);
    for (std::size_t k = 1; k < log.size(); ++k)
      if (log[k].rfind("     STEP ", 0) == 0)
        EXPECT_EQ(log[k - 1], " ") << "line " << k;  // an empty list-directed record
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    EXPECT_EQ(file("progress.txt"),
              (Lines{"- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)", c.final_line, ""}));
    expect_equilibrium(kLoad, carried(), 1e-8);
  }
}

TEST_F(Solve3D, FullStepFailingOnceIsRetriedAtHalfTheLoad) {
  // A singular first tangent fails the step at 1.0: one determinant
  // warning, the retry at 0.5 keeps the step number, then 1.0.
  linear_batter();
  g_double.singular = 1;
  ASSERT_EQ(solve(kLoad), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     STEP "),
            (Lines{step_line(1, "1.0000", "1.0000"), step_line(1, "0.5000", "0.5000"),
                   step_line(2, "1.0000", "0.5000")}));
  EXPECT_TRUE(contains(log, "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  expect_equilibrium(kLoad, carried(), 1e-8);
}

TEST_F(Solve3D, FirstStepAboveTheFullLoadReportsZeroPercent) {
  // No iteration: the result pass reports the unloaded cap at 0 % of the
  // load, the final progress message says step 0.
  linear_batter();
  GRPDATA.DLFAC = 1.5;
  ASSERT_EQ(solve(kLoad), 0);
  EXPECT_TRUE(starting(lines(RUNLOG), "     ITERATION ").empty());
  EXPECT_EQ(lines(STATFILE), Lines{"    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"});
  EXPECT_EQ(file("progress.txt"),
            (Lines{"- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)", " STEP:    0 COMPLETED", ""}));
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, "                      RESULTS ARE FOR     0.00% OF THE TOTAL LOAD"));
  const std::string zeros = blanks(5) + rj("0.00000", 19) + rj("0.00000", 19) + rj("0.00000", 19) + " ";
  EXPECT_EQ(std::count(res.begin(), res.end(), zeros), 4);
}

TEST_F(Solve3D, IterationLimitAndGivingUp) {
  // A tangent twice too stiff halves the error per iteration: with
  // MAXITCAP 10 every attempt makes 11 iterations and fails; with DLFMIN
  // above half the step the solve gives up at once: status 3, no table.
  linear_batter();
  g_double.scale = 2.0;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.DLFMIN = 0.6;
  ASSERT_EQ(solve(kLoad), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION ").size(), 11u);
  EXPECT_TRUE(contains(log, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,   10  ITERATIONS"));
  EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
  EXPECT_TRUE(starting(lines(RESFILE), "     * TABLE L").empty());
}

TEST_F(Solve3D, ExactTangentConvergesAtTheSecondIterationAndAlternativeTestToo) {
  // On linear springs the first increment solves the step; the second is
  // round-off. With ICONVALT and large limits a nonlinear model converges
  // at the second iteration of every step as well.
  linear_batter();
  ASSERT_EQ(solve(kLoad), 0);
  Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION "), (Lines{"     ITERATION    1", "     ITERATION    2"}));
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    2"));

  open_files(".alt");
  RUNOPTS.ICONVALT = 1;
  RUNOPTS.CAPTOLDEF = 1.0e3;
  RUNOPTS.CAPTOLROT = 1.0e3;
  g_double.scale = 2.0;
  GRPDATA.DLFAC = 0.5;
  ASSERT_EQ(solve(kLoad), 0);
  log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION ").size(), 4u);
  EXPECT_EQ(starting(log, blanks(19) + "- MaxDsp ").size(), 4u);
}

TEST_F(Solve3D, CodeSetInsideTheTangentEndsTheSolveWithoutStatus) {
  linear_batter();
  g_double.code_at = 2;
  EXPECT_EQ(solve(kLoad), 77);
  EXPECT_TRUE(lines(STATFILE).empty());
  EXPECT_TRUE(starting(lines(RESFILE), "     * TABLE L").empty());
  EXPECT_EQ(starting(lines(RUNLOG), "     ITERATION ").size(), 1u);
}

TEST_F(Solve3D, PlateCapIsHandedToThePlateModel) {
  // IPLATE 1 and 2: the plate model gets the cap load; nothing is written
  // and the code stays 0.
  linear_batter();
  space_calls().CAPPLATE = &plate_double;
  for (const int iplate : {1, 2}) {
    SCOPED_TRACE(iplate);
    open_files("." + std::to_string(iplate));
    GRPDATA.IPLATE = iplate;
    g_plate_calls = 0;
    ANLFLAGS.IRESPASS = 1;
    ASSERT_EQ(solve(kLoad), 0);
    EXPECT_EQ(g_plate_calls, 1);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(g_plate_load(k), kLoad(k));
    EXPECT_EQ(ANLFLAGS.IRESPASS, 0);
    for (const auto& [unit, name] : kFiles) EXPECT_TRUE(lines(unit).empty()) << name;
  }
}

// ---------------------------------------------------------------- equilibrium and checks no one can tune

TEST_F(Solve3D, EveryConvergedSolveIsInEquilibriumWithThePiles) {
  // Nonlinear springs, batter piles, pinned and fixed heads, a torque: the
  // pile-top forces moved to the origin balance the load; the first title
  // word becomes the end mark.
  const Vec6 loads[] = {kLoad, vec6(0.0, 0.0, 0.0, 2.0e5, 0.0, 0.0)};
  clay_batter();
  int n = 0;
  for (const Vec6& P : loads) {
    SCOPED_TRACE(++n);
    open_files("." + std::to_string(n));
    ASSERT_EQ(solve(P), 0);
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    expect_equilibrium(P, carried(), 1e-6);
    EXPECT_EQ(TITLES.TITLE1.view().substr(0, 10), "END  GROUP");
  }
}

TEST_F(Solve3D, LinearSpringsGiveDisplacementsProportionalToTheLoad) {
  linear_batter();
  ASSERT_EQ(solve(kLoad), 0);
  const Vec6 u1 = cap_disp();
  for (const double dlfac : {0.3, 1.0}) {
    SCOPED_TRACE(dlfac);
    GRPDATA.DLFAC = dlfac;
    Vec6 P;
    for (int k = 1; k <= 6; ++k) P(k) = -2.5 * kLoad(k);
    ASSERT_EQ(solve(P), 0);
    const Vec6 u2 = cap_disp();
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(u2(k), -2.5 * u1(k), 1e-8 * std::fabs(2.5 * u1(k)) + 1e-15);
  }
}

}  // namespace
}  // namespace klova
