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
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "cap_fixture.hpp"
#include "core/matinv.hpp"
#include "group/cappasv.hpp"
#include "group/capspring.hpp"
#include "group/capterm2d.hpp"
#include "group/fvec.hpp"
#include "group/grpend.hpp"
#include "group/ptdef.hpp"
#include "group/redfac.hpp"
#include "group/solvlines.hpp"
#include "group/spacecalls.hpp"
#include "group/stallaccept.hpp"
#include "group/stiff.hpp"
#include "group_fixture.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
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
  int singular_at = 0;
  int code_at = 0;
  bool skew_second_step = false;  // see SkewedSecondStep
  int firsts = 0;                 // first iterations seen
  int calls = 0;
  Vec6 last_u;  // the displacements of the last call
  Mat6 last_K;  // and the tangent it returned
};
Double g_double;

void fd_stiff(Mat6& K, const Vec6& u, const Vec6&, const int& it, const int&, int& code) {
  ++g_double.calls;
  g_double.last_u = u;
  K.fill(0.0);
  if (g_double.calls <= g_double.singular || g_double.calls == g_double.singular_at) return;
  // The second step's first tangent turns the Y stiffness round, so its
  // increment throws the cap the other way along Y; its second tangent is
  // singular and the step fails.
  if (g_double.skew_second_step) {
    if (it == 1) ++g_double.firsts;
    if (g_double.firsts == 2 && it == 2) return;
  }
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
  if (g_double.skew_second_step && g_double.firsts == 2 && it == 1) K(2, 2) = -K(2, 2);
  g_double.last_K = K;
}

Vec6 g_plate_load;
int g_plate_calls = 0;
void plate_double(const Vec6& P, int&) {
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
  void linear_batter(int increments = 40) {
    elastic_soil(2000.0, 100.0);
    beam(1, increments, 500.0, 12.0, 1.0e10);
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
// The same with a vertical load that the linear model (no axial force)
// carries within its axial curves.
const Vec6 kLinLoad = vec6(2.0e3, 4.0e3, -2.5e3, 6.0e4, -1.5e5, 2.0e5);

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
    ASSERT_EQ(solve(kLinLoad), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(starting(log, "     STEP "), c.steps);
    for (std::size_t k = 1; k < log.size(); ++k)
      if (log[k].rfind("     STEP ", 0) == 0) {
        EXPECT_EQ(log[k - 1], " ") << "line " << k;  // an empty list-directed record
      }
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    EXPECT_EQ(file("progress.txt"),
              (Lines{"- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)", c.final_line, ""}));
    expect_equilibrium(kLinLoad, carried(), 1e-8);
  }
}

TEST_F(Solve3D, FullStepFailingOnceIsRetriedAtHalfTheLoad) {
  // A singular first tangent fails the step at 1.0: one determinant
  // warning, the retry at 0.5 keeps the step number, then 1.0.
  linear_batter();
  g_double.singular = 1;
  ASSERT_EQ(solve(kLinLoad), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     STEP "),
            (Lines{step_line(1, "1.0000", "1.0000"), step_line(1, "0.5000", "0.5000"),
                   step_line(2, "1.0000", "0.5000")}));
  EXPECT_TRUE(contains(log, "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  expect_equilibrium(kLinLoad, carried(), 1e-8);
}

TEST_F(Solve3D, FirstStepAboveTheFullLoadReportsZeroPercent) {
  // No iteration: the result pass reports the unloaded cap at 0 % of the
  // load, the final progress message says step 0.
  linear_batter();
  GRPDATA.DLFAC = 1.5;
  ASSERT_EQ(solve(kLinLoad), 0);
  EXPECT_TRUE(starting(lines(RUNLOG), "     ITERATION ").empty());
  EXPECT_EQ(lines(STATFILE), Lines{"    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD"});
  EXPECT_EQ(file("progress.txt"),
            (Lines{"- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)", " STEP:    0 COMPLETED", ""}));
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, "                      RESULTS ARE FOR     0.00% OF THE TOTAL LOAD"));
  const std::string zeros = blanks(5) + rj("0.00000", 19) + rj("0.00000", 19) + rj("0.00000", 19) + " ";
  EXPECT_EQ(std::count(res.begin(), res.end(), zeros), 4);
  const Lines head = {"",
                      "",
                      "",
                      "     * TABLE L *   COMPUTATION ON PILE CAP",
                      "",
                      "",
                      "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *"};
  ASSERT_GE(res.size(), head.size());
  EXPECT_EQ(Lines(res.begin(), res.begin() + static_cast<long>(head.size())), head);
  EXPECT_TRUE(contains(res, "          NUMBER OF GLOBAL ITERATIONS =    0"));

  // The summary scratch file: six columns of 15 behind 7 blanks.
  std::string zeros15 = blanks(7);
  for (int k = 0; k < 6; ++k) zeros15 += rj("0.00000", 15);
  zeros15 += " ";
  const Lines sumscr = {"",
                        "     * TABLE L *   COMPUTATION ON PILE CAP",
                        "",
                        "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
                        blanks(11) + "LOAD X,LBS" + blanks(5) + "LOAD Y,LBS" + blanks(5) + "LOAD Z,LBS" +
                            blanks(3) + " MOM X,LBS-IN" + blanks(2) + " MOM Y,LBS-IN" + blanks(2) +
                            " MOM Z,LBS-IN",
                        zeros15,
                        "",
                        "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
                        blanks(12) + "DISP X,IN" + blanks(6) + "DISP Y,IN" + blanks(6) + "DISP Z,IN" +
                            blanks(5) + " ROT X,RAD" + blanks(5) + " ROT Y,RAD" + blanks(5) + " ROT Z,RAD",
                        zeros15};
  // Table L leads the summary scratch; the results writer's pile-top tables follow it.
  const Lines got = lines(SUMSCR);
  ASSERT_GE(got.size(), sumscr.size());
  EXPECT_EQ(Lines(got.begin(), got.begin() + static_cast<std::ptrdiff_t>(sumscr.size())), sumscr);

  // The short results: internal units, 18.8 and 5 blanks each.
  std::string zeros18 = "";
  for (int k = 0; k < 6; ++k) zeros18 += rj("0.00000000", 18) + blanks(5);
  zeros18 += " ";
  const Lines shortres = lines(SHORTRES);
  const Lines short_l = {"     * TABLE L *   COMPUTATION ON PILE CAP",
                         "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", zeros18,
                         "* DISPLACEMENT OF PILE CAP AT ORIGIN *", zeros18};
  ASSERT_GE(shortres.size(), short_l.size());
  EXPECT_EQ(Lines(shortres.begin(), shortres.begin() + 5), short_l);
}

TEST_F(Solve3D, IterationLimitAndGivingUp) {
  // A tangent twice too stiff halves the error per iteration: with
  // MAXITCAP 10 every attempt makes 11 iterations and fails; with DLFMIN
  // above half the step the solve gives up at once: status 3, no table.
  linear_batter();
  g_double.scale = 2.0;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.DLFMIN = 0.6;
  ASSERT_EQ(solve(kLinLoad), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION ").size(), 11u);
  EXPECT_TRUE(contains(log, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,   10  ITERATIONS"));
  EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
  EXPECT_TRUE(starting(lines(RESFILE), "     * TABLE L").empty());
}

TEST_F(Solve3D, ExactTangentConvergesAtTheSecondIterationAlternativeTestAtABalancedState) {
  // On linear springs the first increment solves the step; the second is
  // round-off. With ICONVALT and limits far above any increment, a tangent
  // twice the springs' stiffness halves the residual at every iteration:
  // the state of the second iteration leaves a quarter of each component of
  // the load unbalanced, and the alternative test passes only the first
  // state with every component within the balance bound of its own load
  // (the one along X, 1000 in the first step, the smallest), iteration 10
  // of the first step (from 0.5 of the load) and 9 of the second. The
  // piles carry the load.
  linear_batter();
  ASSERT_EQ(solve(kLinLoad), 0);
  Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION "), (Lines{"     ITERATION    1", "     ITERATION    2"}));
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    2"));
  // The trace of a plain iteration: six labelled vectors of six E13.5
  // values, no rows of the tangent.
  const Lines trace = lines(ITERTRACE);
  for (const char* label : {"DDV  ", "DFV  ", "UDV  ", "DV   ", "FV   ", "RV   "}) {
    const Lines rows = starting(trace, label);
    ASSERT_EQ(rows.size(), 2u) << label;
    EXPECT_EQ(rows[0].size(), 5u + 6u * 13u) << label;
  }
  EXPECT_TRUE(starting(trace, "SS").empty());
  const Lines fv = starting(trace, "FV   ");
  EXPECT_EQ(fv[0].substr(5, 13), "  0.20000E+04") << "the load of the step, X";

  open_files(".alt");
  RUNOPTS.ICONVALT = 1;
  RUNOPTS.CAPTOLDEF = 1.0e3;
  RUNOPTS.CAPTOLROT = 1.0e3;
  g_double.scale = 2.0;
  GRPDATA.DLFAC = 0.5;
  ASSERT_EQ(solve(kLinLoad), 0);
  log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION ").size(), 19u);
  EXPECT_EQ(starting(log, blanks(19) + "- MaxDsp ").size(), 19u);
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    9"));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  expect_equilibrium(kLinLoad, carried(), kBalanceBound);
}

TEST_F(Solve3D, CodeSetInsideTheTangentEndsTheSolveWithoutStatus) {
  linear_batter();
  g_double.code_at = 2;
  EXPECT_EQ(solve(kLinLoad), 77);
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
    ASSERT_EQ(solve(kLinLoad), 0);
    EXPECT_EQ(g_plate_calls, 1);
    for (int k = 1; k <= 6; ++k) EXPECT_EQ(g_plate_load(k), kLinLoad(k));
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
  ASSERT_EQ(solve(kLinLoad), 0);
  const Vec6 u1 = cap_disp();
  for (const double dlfac : {0.3, 1.0}) {
    SCOPED_TRACE(dlfac);
    GRPDATA.DLFAC = dlfac;
    Vec6 P;
    for (int k = 1; k <= 6; ++k) P(k) = -2.5 * kLinLoad(k);
    ASSERT_EQ(solve(P), 0);
    const Vec6 u2 = cap_disp();
    for (int k = 1; k <= 6; ++k) EXPECT_NEAR(u2(k), -2.5 * u1(k), 1e-8 * std::fabs(2.5 * u1(k)) + 1e-15);
  }
}

// ---------------------------------------------------------------- point of definition

TEST(SpacePoint, AugmentedRowsReadThePointsDisplacement) {
  // Point (3, 2, -4); every degree of freedom displacement-controlled: row
  // 6+d of A times (u, 0) is the displacement of the point in direction d,
  // and A is symmetric. With a point at y = 2 only, the X row reads
  // u1 - 2 u6.
  Mat6 K;
  for (int j = 1; j <= 6; ++j)
    for (int i = 1; i <= 6; ++i) K(i, j) = i == j ? 10.0 : 0.5;
  IVec6 flags;
  flags.fill(0);
  Vec3 c;
  c(1) = 3.0, c(2) = 2.0, c(3) = -4.0;
  Mat12 A;
  AUGMAT12(A, K, c, flags);
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> U(-1.0, 1.0);
  Vec6 u;
  for (int k = 1; k <= 6; ++k) u(k) = U(gen);
  const double x = 3.0, y = 2.0, z = -4.0;
  const double expect[] = {
      u(1) - y * u(6) + z * u(5), u(2) - z * u(4) + x * u(6), u(3) - x * u(5) + y * u(4), u(4), u(5), u(6)};
  for (int d = 1; d <= 6; ++d) {
    double row = 0.0;
    for (int j = 1; j <= 6; ++j) row += A(6 + d, j) * u(j);
    EXPECT_NEAR(row, expect[d - 1], 1e-14) << d;
    EXPECT_DOUBLE_EQ(cap_point_movement(u, c, d), expect[d - 1]) << d;
    for (int j = 7; j <= 12; ++j) EXPECT_EQ(A(6 + d, j), 0.0);
  }
  for (int i = 1; i <= 12; ++i)
    for (int j = 1; j <= 12; ++j) EXPECT_EQ(A(i, j), A(j, i)) << i << "," << j;

  c(1) = 0.0, c(3) = 0.0;
  AUGMAT12(A, K, c, flags);
  const double row7[] = {1.0, 0.0, 0.0, 0.0, 0.0, -2.0};
  for (int j = 1; j <= 6; ++j) EXPECT_EQ(A(7, j), row7[j - 1]) << j;
}

TEST(SpacePoint, CouplingLimitAtTheFirstIteration) {
  // K(1,2) = -3 against K(1,1) = 4: limited to -2 in both places; a term
  // within half its diagonal stays.
  Mat6 K;
  K.fill(0.0);
  for (int i = 1; i <= 6; ++i) K(i, i) = 4.0;
  K(1, 2) = K(2, 1) = -3.0;
  K(3, 4) = K(4, 3) = 1.5;
  limit_coupling_terms(std::span<double>(K.data(), K.size()), 6);
  EXPECT_EQ(K(1, 2), -2.0);
  EXPECT_EQ(K(2, 1), -2.0);
  EXPECT_EQ(K(3, 4), 1.5);
}

TEST(SpacePoint, AllLoadsGivenIsThePlainSolve) {
  // Every flag 1: the increment equals K^-1 R and the reactions are 0.
  std::mt19937 gen(11);
  std::uniform_real_distribution<double> U(-1.0, 1.0);
  Mat6 K;
  for (int j = 1; j <= 6; ++j)
    for (int i = j; i <= 6; ++i) K(i, j) = K(j, i) = i == j ? 20.0 + U(gen) : U(gen);
  Vec6 R, F, presc, u;
  for (int k = 1; k <= 6; ++k) R(k) = U(gen), F(k) = U(gen), presc(k) = U(gen), u(k) = U(gen);
  IVec6 flags;
  flags.fill(1);
  Vec3 c;
  c(1) = 1.0, c(2) = -2.0, c(3) = 3.0;
  Mat6 Kp = K;
  Vec12 du12, rhs, fk;
  int ising = 1;
  point_increment(Kp, 0, R, F, presc, u, c, flags, du12, rhs, fk, ising);
  ASSERT_EQ(ising, 0);
  Mat6 Ki = K;
  MATINV(Ki, 6, 6, ising);
  ASSERT_EQ(ising, 0);
  Vec6 du;
  MATVEC6(du, Ki, R, 1);
  for (int k = 1; k <= 6; ++k) {
    EXPECT_NEAR(du12(k), du(k), 1e-12) << k;
    EXPECT_EQ(du12(6 + k), 0.0) << k;
  }
}

TEST(SpacePoint, ResultsAtThePointForEveryFlagPattern) {
  // For random states and all 64 flag patterns: dispP = u + theta x r, and
  // the free moments are M - r x F; the given loads are the point's.
  std::mt19937 gen(3);
  std::uniform_real_distribution<double> U(-10.0, 10.0);
  for (int pattern = 0; pattern < 64; ++pattern) {
    SCOPED_TRACE(pattern);
    IVec6 flags;
    for (int d = 1; d <= 6; ++d) flags(d) = (pattern >> (d - 1)) & 1;
    Vec3 c;
    for (int k = 1; k <= 3; ++k) c(k) = U(gen);
    Vec6 u, load, given;
    for (int k = 1; k <= 6; ++k) u(k) = 1e-3 * U(gen), load(k) = 1e3 * U(gen), given(k) = 1e3 * U(gen);
    const Vec6 L0 = load;
    Vec6 dispP, loadP;
    int ptflag = 0;
    PTTRANS(u, load, c, dispP, loadP, given, flags, ptflag);
    ASSERT_EQ(ptflag, 1);
    const double r[3] = {c(1), c(2), c(3)};
    const double th[3] = {u(4), u(5), u(6)};
    const double txr[3] = {th[1] * r[2] - th[2] * r[1], th[2] * r[0] - th[0] * r[2],
                           th[0] * r[1] - th[1] * r[0]};
    const double f[3] = {L0(1), L0(2), L0(3)};
    const double rxf[3] = {r[1] * f[2] - r[2] * f[1], r[2] * f[0] - r[0] * f[2], r[0] * f[1] - r[1] * f[0]};
    for (int d = 1; d <= 3; ++d) {
      EXPECT_NEAR(dispP(d), u(d) + txr[d - 1], 1e-15) << d;
      EXPECT_EQ(dispP(d + 3), u(d + 3));
      EXPECT_EQ(loadP(d), flags(d) == 1 ? given(d) : L0(d));
      if (flags(d + 3) == 1)
        EXPECT_EQ(loadP(d + 3), given(d + 3));
      else
        EXPECT_NEAR(loadP(d + 3), L0(d + 3) - rxf[d - 1], 1e-9) << d;
    }
  }
  // The origin itself: no transfer at all.
  Vec3 origin;
  origin.fill(0.0);
  Vec6 u, load, dispP, loadP, given;
  IVec6 flags;
  flags.fill(0);
  int ptflag = 1;
  PTTRANS(u, load, origin, dispP, loadP, given, flags, ptflag);
  EXPECT_EQ(ptflag, 0);
}

TEST_F(Solve3D, PointOfDefinitionHoldsItsPrescribedDisplacementAndGivenLoads) {
  // Point (5, 20, -10); the vertical displacement and the rotation about Y
  // are prescribed, the other four loads are given at the point. The cap
  // load at the origin is the given loads moved there. After the solve the
  // point moves as prescribed, and the loads the piles carry, moved to the
  // point, equal the given ones in the load-controlled degrees of freedom.
  clay_batter();
  LCASEAUX.LCPTFLAG(1) = 1;
  const double flags[] = {0, 1, 1, 1, 0, 1};
  for (int d = 1; d <= 6; ++d) D_(d) = static_cast<int>(flags[d - 1]);
  C_(1) = 5.0, C_(2) = 20.0, C_(3) = -10.0;
  A_ = vec6(0.0, 6.0e3, -4.0e3, 5.0e4, 0.0, -8.0e4);
  B_ = vec6(0.05, 0.0, 0.0, 0.0, 2.0e-4, 0.0);
  const Vec6 presc = B_;
  const double x = C_(1), y = C_(2), z = C_(3);
  Vec6 P = A_;
  P(4) += y * A_(3) - z * A_(2);
  P(5) += z * A_(1) - x * A_(3);
  P(6) += x * A_(2) - y * A_(1);
  GRPDATA.DLFAC = 0.5;
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  for (int d = 1; d <= 6; ++d) EXPECT_EQ(B_(d), presc(d)) << "the full fraction's prescribed values";

  const Vec6 u = cap_disp();
  for (const int d : {1, 5})
    EXPECT_NEAR(cap_point_movement(u, C_, d), presc(d), 1e-9 * std::fabs(presc(d))) << d;
  const Vec6 c = carried();
  Vec6 cp = c;  // moved to the point
  cp(4) -= y * c(3) - z * c(2);
  cp(5) -= z * c(1) - x * c(3);
  cp(6) -= x * c(2) - y * c(1);
  for (const int d : {2, 3, 4, 6}) EXPECT_NEAR(cp(d), A_(d), 1e-6 * 1e5) << d;

  // The point tables: marks behind the given quantities in the results
  // report, blanks in the summary.
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, blanks(11) + "VERT. LOAD, LBS " + blanks(3) + "HOR. LOAD Y, LBS*" + blanks(2) +
                                "HOR. LOAD Z, LBS*"));
  EXPECT_TRUE(contains(
      res, blanks(10) + "  VERTICAL ,IN*" + blanks(5) + "HORIZONTAL Y,IN " + blanks(4) + "HORIZONTAL Z,IN "));
  EXPECT_TRUE(contains(res, blanks(10) + "ANGLE ROT. X,RAD " + blanks(3) + "ANGLE ROT. Y,RAD*" + blanks(3) +
                                "ANGLE ROT. Z,RAD "));
  const Lines sum = lines(SUMFILE);
  EXPECT_TRUE(contains(sum, blanks(11) + "VERT. LOAD, LBS " + blanks(3) + "HOR. LOAD Y, LBS " + blanks(2) +
                                "HOR. LOAD Z, LBS "));
  EXPECT_TRUE(contains(
      sum, blanks(10) + "  COORD. X ,FT" + blanks(6) + "   COORD. Y ,FT" + blanks(5) + "   COORD. Z ,FT"));
  // The iteration trace has the twelve "SE " rows of the first iteration.
  const Lines trace = lines(ITERTRACE);
  EXPECT_GE(starting(trace, "SE ").size(), 12u);
  EXPECT_EQ(starting(trace, "SE  1").size(), starting(trace, "SE 12").size());
}

TEST_F(Solve3D, PointOfDefinitionReportsTheLoadTheCaseApplies) {
  // Every load given at the point (5, 20, -10); the cap load vector holds
  // those loads moved to the origin and, beside them, the resultant of
  // head loads elsewhere on the cap (as the axial head loads of distributed
  // loads add it). Table L's load at the origin, kept in the cap
  // envelopes, is that whole load in its forces, and the moments the piles
  // carry about the origin, which hold it too.
  clay_batter();
  LCASEAUX.LCPTFLAG(1) = 1;
  for (int d = 1; d <= 6; ++d) D_(d) = 1;
  C_(1) = 5.0, C_(2) = 20.0, C_(3) = -10.0;
  A_ = vec6(2.0e4, 6.0e3, -4.0e3, 5.0e4, 0.0, -8.0e4);
  const double x = C_(1), y = C_(2), z = C_(3);
  Vec6 P = A_;
  P(4) += y * A_(3) - z * A_(2);
  P(5) += z * A_(1) - x * A_(3);
  P(6) += x * A_(2) - y * A_(1);
  // A head load of 3,000 along (0.6, 0.8, 0) at the head (0, 40, 30).
  const double h[3] = {1800.0, 2400.0, 0.0}, r[3] = {0.0, 40.0, 30.0};
  for (int k = 0; k < 3; ++k) P(k + 1) += h[k];
  P(4) += r[1] * h[2] - r[2] * h[1];
  P(5) += r[2] * h[0] - r[0] * h[2];
  P(6) += r[0] * h[1] - r[1] * h[0];
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  const auto& E = CAPENVS;
  for (int d = 1; d <= 3; ++d) {
    EXPECT_EQ(E.ENVMAXLOAD(d), P(d)) << d;
    EXPECT_EQ(E.ENVMINLOAD(d), P(d)) << d;
  }
  const Vec6 c = carried();
  for (int d = 4; d <= 6; ++d) EXPECT_NEAR(E.ENVMAXLOAD(d), P(d), 1e-6 * 1e6) << d;
  expect_equilibrium(P, c, 1e-6);
}

// ---------------------------------------------------------------- end passes

TEST_F(Solve3D, TargetPassWritesTheTangentAndFollowsItsState) {
  // TGTSTATE 3: the equivalent stiffness matrix (six rows) and status 1.
  // TGTSTATE 2 with an error of exactly TGTTOL counts as reached; above it,
  // status 10 and no matrix. A TGTDOF outside 1..6 reaches nothing and a
  // zero target measures the absolute error.
  linear_batter();
  TGTHIST.TGTMODE = 1;
  TGTHIST.TGTSTATE = 3;
  TGTHIST.TGTDOF = 2;
  // Bearing warnings of the last evaluation (the vertical load pushes the
  // piles past their axial curves) fail the target level: the plain result
  // pass runs instead of the target check.
  ASSERT_EQ(solve(kLoad), 0);
  EXPECT_EQ(TGTHIST.TGTSTATE, -1);
  EXPECT_TRUE(lines(EQSTFFILE).empty());
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  EXPECT_EQ(starting(lines(RESFILE), "     * TABLE L").size(), 1u);

  open_files(".state3");
  TGTHIST.TGTSTATE = 3;
  ASSERT_EQ(solve(kLinLoad), 0);
  const double reached = R5_(2);
  EXPECT_EQ(TGTHIST.TGTREACH, reached);
  EXPECT_EQ(TGTHIST.TGTSTATE, 0);
  const Lines eq = lines(EQSTFFILE);
  ASSERT_EQ(eq.size(), 7u + grouptest::eqstf_pile_lines());
  EXPECT_EQ(eq[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  EXPECT_EQ(eq[7], "* PILE GROUP *     1");
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(R4_(k), kLinLoad(k));

  struct Case {
    double target, tol;
    int dof;
    bool reached;
  };
  // err = |reached - target| / |target|: a target of reached / 1.25 is 25 %
  // off. 0.25 is exact in binary, so 25 % is exactly TGTTOL.
  const Case cases[] = {{reached / 1.25, 25.0, 2, true},
                        {reached / 1.25, 24.0, 2, false},
                        {0.0, 100.0 * std::fabs(reached) * 0.5, 2, false},
                        {1.0, 100.0, 9, true}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    open_files("." + std::to_string(n));
    TGTHIST.TGTSTATE = 2;
    TGTHIST.TGTDISP = c.target;
    TGTHIST.TGTTOL = c.tol;
    TGTHIST.TGTDOF = c.dof;
    ASSERT_EQ(solve(kLinLoad), 0);
    EXPECT_EQ(lines(STATFILE), Lines{c.reached ? kCompleted : "    10 ANALYSIS COMPLETED"});
    EXPECT_EQ(lines(EQSTFFILE).size(), c.reached ? 7u + grouptest::eqstf_pile_lines() : 0u);
    if (c.dof == 9) {
      EXPECT_EQ(TGTHIST.TGTREACH, 0.0);
    }
  }

  // TGTSTATE 1, the last trial the level allows: the matrix whatever the
  // error, and the state stays 1; within TGTTOL status 1, outside it the
  // status line of a missed target (status 11) with the deflection reached,
  // the target and the error, "(I5,' STIFFNESS ESTIMATION, ',' MAX. ITER.
  // REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',F11.4,' ERROR(%):
  // ',F11.4)".
  for (const double tol : {25.0, 24.0}) {
    SCOPED_TRACE(tol);
    open_files(".last" + std::to_string(static_cast<int>(tol)));
    TGTHIST.TGTSTATE = 1;
    TGTHIST.TGTDISP = reached / 1.25;
    TGTHIST.TGTTOL = tol;
    TGTHIST.TGTDOF = 2;
    ASSERT_EQ(solve(kLinLoad), 0);
    EXPECT_EQ(TGTHIST.TGTSTATE, 1);
    char missed[160];
    std::snprintf(
        missed, sizeof missed,
        "   11 STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: %11.4f TARGET DEF.: %11.4f "
        "ERROR(%%):     25.0000",
        reached, reached / 1.25);
    EXPECT_EQ(lines(STATFILE), Lines{tol == 25.0 ? kCompleted : missed});
    EXPECT_EQ(lines(EQSTFFILE).size(), 7u + grouptest::eqstf_pile_lines());
  }
}

TEST_F(Solve3D, EstimationRecordsOfAConvergedAndAFailedSolve) {
  // ESTKIND 2 driving DOF 3 at level 2: the load and the displacements,
  // then the flexibility column; with no converged step the failure
  // records, the unit vector of the DOF, status 3.
  linear_batter();
  auto& E = ESTCTRL;
  E.ESTKIND = 2;
  E.ESTDOF = 3;
  E.ESTPT = 2;
  E.ESTCOUNT = 4;
  GRPDATA.KFSTIFF = 1;
  const Vec6 P = vec6(0.0, 0.0, 5.0e3, 0.0, 0.0, 0.0);
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  const Lines push = lines(PUSHSCR);
  ASSERT_EQ(push.size(), 2u);
  EXPECT_EQ(push[0].substr(0, 12), "         2  ");

  open_files(".failed");
  g_double.singular = 100;
  GRPDATA.DLFMIN = 0.6;
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
  // A singular first step with DLFMIN above half of it: one determinant
  // warning, no retry.
  const Lines flog = lines(RUNLOG);
  EXPECT_EQ(
      std::count(flog.begin(), flog.end(), "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO"), 1);
  EXPECT_EQ(starting(flog, "     STEP ").size(), 1u);
  const std::string zero = "  0.00000000    " + blanks(3);
  // 5X, -2 I5, 2X, then G18.8 of 0 and 3X each.
  const std::string lead = blanks(5) + rj("-2", 5) + blanks(2);
  const Lines fpush = lines(PUSHSCR);
  ASSERT_EQ(fpush.size(), 2u);
  EXPECT_EQ(fpush[0].substr(0, 12), lead);
  const Lines cap = lines(CAPPTSCR);
  ASSERT_EQ(cap.size(), 1u);
  std::istringstream in(cap[0]);
  std::vector<double> v;
  double t;
  while (in >> t) v.push_back(t);
  EXPECT_EQ(v, (std::vector<double>{2, 0, 0, 1, 0, 0, 0}));
}

TEST_F(Solve3D, SameNumbersAndTablesOnAnyTeamSize) {
  clay_batter();
  std::map<int, Lines> first;
  for (const int threads : {1, 8}) {
    SCOPED_TRACE(threads);
    open_files("." + std::to_string(threads));
    RUNOPTS.NTHRUSER = threads;
    RUNOPTS.NTHRMAX = threads;
    ASSERT_EQ(solve(kLoad), 0);
    for (const int unit : {RESFILE, SUMFILE, SHORTRES, ITERTRACE, STATFILE}) {
      const Lines l = lines(unit);
      if (threads == 1)
        first[unit] = l;
      else
        EXPECT_EQ(l, first[unit]) << unit;
    }
  }
}

// ---------------------------------------------------------------- symmetry

class Symmetric3D : public Solve3D {
 protected:
  // Four batter piles at (+-40, +-40) battered outward and a vertical one
  // at the centre, linear springs: symmetric about the X-Y and X-Z planes
  // and under a quarter turn about X. `turned` places the piles turned by
  // 90 degrees about X ((y, z) -> (-z, y)).
  void model(bool turned) {
    elastic_soil(2000.0, 100.0);
    beam(1, 30, 500.0, 12.0, 1.0e10);
    const double yz[4][2] = {{40.0, 40.0}, {-40.0, 40.0}, {-40.0, -40.0}, {40.0, -40.0}};
    for (int i = 1; i <= 4; ++i) {
      double y = yz[i - 1][0], z = yz[i - 1][1];
      if (turned) {
        const double t = y;
        y = -z;
        z = t;
      }
      // Batter direction: alpha is the plan angle of the batter from +Y.
      const double alpha = std::atan2(z, y) / grouptest::kDeg;
      pile3d(i, 1, 0.0, y, z, alpha, 80.0, 0.0, 2, 2);
    }
    pile3d(5, 1, 0.0, 0.0, 0.0, 0.0, 90.0, 0.0, 2, 2);
    axial_curve(4.0e5, 5);
    torque_curve(1.0e8, 5);
    prepare();
    for (int i = 1; i <= 5; ++i) PILEARR.AXLFACT(i) = 0.0;
  }
};

TEST_F(Symmetric3D, VerticalAndLateralLoadsAndAQuarterTurn) {
  model(false);
  ASSERT_EQ(solve(vec6(5.0e4, 0.0, 0.0, 0.0, 0.0, 0.0)), 0);
  Vec6 u = cap_disp(5);
  ASSERT_GT(std::fabs(u(1)), 0.0);
  for (int k = 2; k <= 6; ++k) EXPECT_LE(std::fabs(u(k)), 1e-10 * std::fabs(u(1))) << k;
  // Mirrored piles carry equal axial forces.
  const auto& T = WRKARR.PTOPRES2;
  for (int i = 2; i <= 4; ++i) EXPECT_NEAR(T(i, 7), T(1, 7), 1e-8 * std::fabs(T(1, 7))) << i;

  // A load along Y: no vertical... but Z, rotations about X and Y vanish.
  const Vec6 P = vec6(0.0, 8.0e3, 0.0, 0.0, 0.0, 3.0e5);
  ASSERT_EQ(solve(P), 0);
  u = cap_disp(5);
  const double scale = std::fabs(u(2)) + 100.0 * std::fabs(u(6));
  for (const int k : {3, 4, 5}) EXPECT_LE(std::fabs(u(k)) * (k > 3 ? 100.0 : 1.0), 1e-10 * scale) << k;

  // The group and the load turned by 90 degrees about X: the solution
  // turns with them.
  const Vec6 Pg = vec6(2.0e4, 8.0e3, -3.0e3, 1.0e5, 2.0e5, -1.5e5);
  ASSERT_EQ(solve(Pg), 0);
  const Vec6 u0 = cap_disp(5);
  model(true);
  // (y, z) -> (-z, y) for forces and moments alike.
  ASSERT_EQ(solve(vec6(Pg(1), -Pg(3), Pg(2), Pg(4), -Pg(6), Pg(5))), 0);
  const Vec6 u1 = cap_disp(5);
  const Vec6 want = vec6(u0(1), -u0(3), u0(2), u0(4), -u0(6), u0(5));
  for (int k = 1; k <= 6; ++k) EXPECT_NEAR(u1(k), want(k), 1e-8 * (std::fabs(want(k)) + 1e-6)) << k;
}

// ---------------------------------------------------------------- the pile stiffness counts once

class Factors3D : public Solve3D {
 protected:
  // The real tangents, reduction factors read as given (KREDFAC 4) and all
  // 1.0, a soil movement along pile 5 (every step runs at least twelve
  // iterations, so the numerical tangent is in use from the eleventh).
  void SetUp() override {
    Solve3D::SetUp();
    space_calls() = saved_;
  }
  void unit_factors(int kredfac) {
    GRPSCAL.KREDFAC = kredfac;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
      PILEARR.PMULTIN(i) = PILEARR.YMULTIN(i) = 1.0;
      PILEARR.PMULTZ(i) = PILEARR.YMULTZ(i) = 1.0;
      PILEARR.PMULT(i) = PILEARR.YMULT(i) = 1.0;
    }
  }
  static void soil_movement() {
    auto& A = PILEARR;
    A.NSMPTS(5) = 2;
    A.SMDEPTH(5, 1) = 0.0;
    A.SMDEPTH(5, 2) = 200.0;
    A.SMOVEY(5, 1) = 0.05;
    A.SMOVEY(5, 2) = 0.0;
  }
  // The last iteration of each step in the runtime log.
  std::vector<int> last_iterations() {
    std::vector<int> last;
    for (const auto& l : lines(RUNLOG)) {
      if (l.rfind("     STEP ", 0) == 0) last.push_back(0);
      if (l.rfind("     ITERATION ", 0) == 0 && !last.empty()) last.back() = std::stoi(l.substr(15));
    }
    return last;
  }
  // The six rows of the equivalent stiffness matrix as printed (the pile
  // groups follow them).
  std::vector<std::vector<double>> matrix() {
    const Lines l = lines(EQSTFFILE);
    std::vector<std::vector<double>> m;
    for (std::size_t r = 1; r < l.size() && r <= 6; ++r) {
      std::istringstream in(l[r]);
      std::vector<double> row;
      double x;
      while (in >> x) row.push_back(x);
      m.push_back(row);
    }
    return m;
  }
};

TEST_F(Factors3D, EquivalentStiffnessIsThePileTangentOnce) {
  // A target solve after steps of more than ten iterations writes the
  // tangent of the last one: with unit factors it equals STIFF at the
  // solution and the matrix of KREDFAC 0, to the difference steps' accuracy
  // (the steps differ between the three tangents): counted twice, every
  // entry would be about doubled.
  linear_batter(20);
  soil_movement();
  TGTHIST.TGTMODE = 1;
  std::map<int, std::vector<std::vector<double>>> printed;
  for (const int kredfac : {0, 4}) {
    SCOPED_TRACE(kredfac);
    open_files("." + std::to_string(kredfac));
    unit_factors(kredfac);
    TGTHIST.TGTSTATE = 3;
    ASSERT_EQ(solve(kLinLoad), 0);
    const std::vector<int> last = last_iterations();
    ASSERT_EQ(last.size(), 1u);
    EXPECT_GE(last[0], 12);
    printed[kredfac] = matrix();
    ASSERT_EQ(printed[kredfac].size(), 6u);
  }
  Mat6 K;
  Vec6 du;
  int code = 0;
  const int it = 1, sw = 0;
  STIFF(K, R5_, du, it, sw, code);
  ASSERT_EQ(code, 0);
  for (int i = 1; i <= 6; ++i) {
    double row = 0.0;  // the row's scale
    for (int j = 1; j <= 6; ++j) row = std::max(row, std::fabs(K(i, j)));
    for (int j = 1; j <= 6; ++j) {
      const double a = printed[4][i - 1][j - 1];
      EXPECT_NEAR(a, K(i, j), 2e-3 * row) << i << "," << j;
      EXPECT_NEAR(a, printed[0][i - 1][j - 1], 2e-3 * row) << i << "," << j;
    }
  }
}

TEST_F(Factors3D, UnitFactorsTakeNoMoreIterationsThanNone) {
  // Soft clay, soil movement, a tight tolerance: the numerical tangent of
  // unit factors is the pile tangent, so each step converges as fast as
  // without factors.
  clay_batter();
  soil_movement();
  std::map<int, std::vector<int>> iters;
  for (const int kredfac : {0, 4}) {
    SCOPED_TRACE(kredfac);
    open_files("." + std::to_string(kredfac));
    unit_factors(kredfac);
    ASSERT_EQ(solve(kLoad), 0);
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    iters[kredfac] = last_iterations();
  }
  ASSERT_EQ(iters[4].size(), iters[0].size());
  for (std::size_t k = 0; k < iters[0].size(); ++k) EXPECT_LE(iters[4][k], iters[0][k]) << "step " << k + 1;
}

// ---------------------------------------------------------------- more of the stepping

TEST_F(Solve3D, RetryAfterTheCutBackStepStaysAboveTheConvergedFraction) {
  // Steps of 0.3: 0.3, 0.6 and 0.9 converge (two tangents each), the step
  // cut back to 1.0 fails at its first tangent. The retry goes half way
  // from 0.9 to 1.0, never below 0.9, then on to exactly 1.0.
  linear_batter();
  GRPDATA.DLFAC = 0.3;
  g_double.singular_at = 7;
  ASSERT_EQ(solve(kLinLoad), 0);
  EXPECT_EQ(step_lines(), (Lines{step_line(1, "0.3000", "0.3000"), step_line(2, "0.6000", "0.3000"),
                                 step_line(3, "0.9000", "0.3000"), step_line(4, "1.0000", "0.3000"),
                                 step_line(4, "0.9500", "0.1500"), step_line(5, "1.0000", "0.1500")}));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  expect_equilibrium(kLinLoad, carried(), 1e-8);
}

TEST_F(Solve3D, PartialSolutionCountsTheIterationsOfTheReportedStep) {
  // A tangent twice too stiff in two steps of 1/2: on the linear springs
  // both steps take the same k iterations. When the second step's third
  // tangent is singular, the step fails and, DLFMIN above its half, the
  // solve gives up at half the load: the report counts the k iterations of
  // the step it shows, not the failing iteration nor the limit.
  linear_batter(20);
  g_double.scale = 2.0;
  GRPDATA.DLFAC = 0.5;
  GRPDATA.DLFMIN = 0.3;
  GRPDATA.MAXITCAP = 60;
  open_files(".full");
  ASSERT_EQ(solve(kLinLoad), 0);
  ASSERT_EQ(lines(STATFILE), Lines{kCompleted});
  const std::size_t its = starting(lines(RUNLOG), "     ITERATION ").size();
  ASSERT_EQ(its % 2, 0u);
  const int k = static_cast<int>(its / 2);
  ASSERT_GT(k, 3);
  open_files(".part");
  g_double.calls = 0;
  g_double.singular_at = k + 3;
  ASSERT_EQ(solve(kLinLoad), 0);
  EXPECT_EQ(lines(STATFILE), Lines{"    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"});
  EXPECT_TRUE(contains(lines(RESFILE), "          NUMBER OF GLOBAL ITERATIONS = " + rj(std::to_string(k), 4)));
}

// The iterations at which the numerical tangent was called.
std::vector<int> g_numeric_its;
void numstiff_double(Mat6& K, const Vec6& u, const Vec6& du, const Vec6&, const int& it, const int& sw,
                     const int&, int& code) {
  g_numeric_its.push_back(it);
  --g_double.calls;  // counts as the pile tangent it stands in for
  fd_stiff(K, u, du, it, sw, code);
}

TEST_F(Solve3D, NumericalTangentFromTheEleventhIterationInPlaceOfThePileTangent) {
  // A tangent twice too stiff keeps a step iterating: with reduction
  // factors the numerical tangent replaces the pile tangent in iterations
  // 11 to 25 (the limit), and for a torsion-only load only in 11 to 20.
  linear_batter();
  space_calls().NUMSTIFF = &numstiff_double;
  g_double.scale = 2.0;
  GRPDATA.MAXITCAP = 24;
  GRPDATA.DLFMIN = 0.6;
  GRPSCAL.KREDFAC = 2;  // factors as given: PMULTIN .. YMULTZ
  for (int i = 1; i <= 5; ++i) PILEARR.PMULTIN(i) = PILEARR.YMULTIN(i) = 1.0;
  struct Case {
    Vec6 load;
    int last;
  };
  const Case cases[] = {{kLinLoad, 25}, {vec6(0.0, 0.0, 0.0, 5.0e4, 0.0, 0.0), 20}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(++n);
    open_files("." + std::to_string(n));
    g_numeric_its.clear();
    g_double.calls = 0;
    ASSERT_EQ(solve(c.load), 0);
    std::vector<int> want;
    for (int k = 11; k <= c.last; ++k) want.push_back(k);
    EXPECT_EQ(g_numeric_its, want);
    EXPECT_EQ(g_double.calls, 25 - static_cast<int>(want.size()))
        << "the pile tangent in the other iterations";
  }
}

TEST_F(Solve3D, ReductionFactorHeadingsNameHowTheFactorsWereFound) {
  const std::string lead =
      blanks(7) + "REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS, COMBINED Y AND Z DIRECTIONS";
  struct Case {
    int kredfac;
    std::string how;
  };
  const Case cases[] = {
      {4, blanks(7) + "USING A PREDEFINED MOVEMENT" + blanks(7 + 33)},
      {2, blanks(7) + "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"}};
  linear_batter(20);
  for (int i = 1; i <= 5; ++i) PILEARR.PMULTIN(i) = PILEARR.YMULTIN(i) = 1.0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kredfac);
    open_files("." + std::to_string(c.kredfac));
    GRPSCAL.KREDFAC = c.kredfac;
    ASSERT_EQ(solve(kLinLoad), 0);
    for (const int unit : {RESFILE, SUMFILE}) {
      const Lines l = lines(unit);
      const auto at = std::find(l.begin(), l.end(), lead);
      ASSERT_NE(at, l.end()) << unit;
      EXPECT_EQ(*(at + 1), c.how);
      // One row per pile: 12X, I5, 5X, the factors 12.4 (unit factors: 1.0000).
      EXPECT_TRUE(
          contains(l, blanks(12) + rj("3", 5) + blanks(5) + rj("1.0000", 12) + " " + rj("1.0000", 12) + " "));
    }
  }
}

// ---------------------------------------------------------------- the embedded cap

class Passive3D : public Solve3D {
 protected:
  // The linear group under an embedded cap 10 long from the ground line
  // down to the pile heads, 120 wide, as springs along its thickness.
  void model(int stiffpath) {
    linear_batter(20);
    captest_cap();
    GRPDATA.KPASSIVE = 2;
    CAPOPTS.STIFFPATH = stiffpath;
    GRPDATA.CAPEQDIAM = 120.0;
  }
  static void captest_cap() { captest::embedded_cap(-grouptest::kCover, 10.0, 4, 120.0); }
};

TEST_F(Passive3D, SpringsCarryTheirShareAndTheTablesFollowThePrintOption) {
  // Springs (STIFFPATH 1): the piles carry the load less the springs' force
  // at the solution. IPRINT -1: no passive table in the reports, the short
  // results line still written.
  const Vec6 P = vec6(1.0e3, 2.0e4, -1.5e4, 0.0, 0.0, 0.0);
  model(1);
  GRPDATA.IPRINT = -1;
  ASSERT_EQ(solve(P), 0);
  const Vec6 u = cap_disp();
  Vec6 Fp;
  int code = 0;
  CAPSPRING(Fp, u, code);
  ASSERT_EQ(code, 0);
  ASSERT_GT(std::fabs(Fp(2)), 1.0e2) << "the cap takes a share";
  Vec6 piles;
  for (int k = 1; k <= 6; ++k) piles(k) = P(k) + Fp(k);
  expect_equilibrium(piles, carried(), 1e-6);
  EXPECT_FALSE(contains(lines(RESFILE), "     * PASSIVE RESISTANCE IN PILE CAP *"));
  EXPECT_FALSE(contains(lines(SUMFILE), "     * PASSIVE RESISTANCE IN PILE CAP *"));
  const Lines sh = lines(SHORTRES);
  const auto at = std::find(sh.begin(), sh.end(), "* PASSIVE RESISTANCE IN PILE CAP *");
  ASSERT_NE(at, sh.end());
  std::istringstream in(*(at + 1));
  double fy = 0.0, fz = 0.0;
  in >> fy >> fz;
  EXPECT_NEAR(fy, std::fabs(Fp(2)), 1e-6 * std::fabs(Fp(2)));
  EXPECT_NEAR(fz, std::fabs(Fp(3)), 1e-6 * std::fabs(Fp(2)));

  open_files(".print");
  GRPDATA.IPRINT = 0;
  ASSERT_EQ(solve(P), 0);
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, "     * PASSIVE RESISTANCE IN PILE CAP *"));
  EXPECT_TRUE(
      contains(res, blanks(13) + "HOR. LOAD Y,LBS    HOR. LOAD Z,LBS      POSITION, FT      EQ. DIAM, FT"));

  // No passive resistance: STIFFPATH 2 forms no term, STIFFPATH 0 with
  // KPASSIVE 2 a zero one; no table claims a resistance either way.
  for (const int path : {2, 0, -1}) {
    SCOPED_TRACE(::testing::Message() << "STIFFPATH " << path);
    open_files(".none" + std::to_string(path));
    CAPOPTS.STIFFPATH = path;
    ASSERT_EQ(solve(P), 0);
    EXPECT_FALSE(contains(lines(RESFILE), "     * PASSIVE RESISTANCE IN PILE CAP *"));
    EXPECT_FALSE(contains(lines(SHORTRES), "* PASSIVE RESISTANCE IN PILE CAP *"));
    expect_equilibrium(P, carried(), 1e-6);
  }
}

// ---------------------------------------------------------------- plane against space

TEST_F(Solve3D, PlaneRowsAsPilesSymmetricInZGiveThePlaneSolution) {
  // Three plane rows of vertical fixed-head piles in soft clay (2, 1 and 2
  // piles) against the same piles in space, each pair at z = +-30: the
  // space solution is the plane one, (DISP X, DISP Y, ROT Z) = (u1, u2,
  // u6), and nothing moves out of the plane.
  soft_clay(2000.0);
  beam(1, 20, 400.0, 12.0, 1.0e10);
  const double ys[3] = {-50.0, 0.0, 50.0};
  const double n[3] = {2.0, 1.0, 2.0};
  for (int i = 1; i <= 3; ++i) row2d(i, 1, 0.0, ys[i - 1], 0.0, n[i - 1], 2);
  axial_curve(3.0e5, 3);
  prepare();
  const double lx = 2.0e4, ly = 6.0e3, mz = -4.0e5;
  Vec6 F;
  F(1) = lx, F(2) = ly, F(3) = mz;
  int code = 0, ipr = 0, kind = 0;
  GRPSOLV2D(kind, ipr, code, R4_, R5_, F, A_, B_, C_, D_);
  ASSERT_EQ(code, 0);
  const auto& T = WRKARR.PTOPRES1;
  const double u3 = T(1, 3);
  const double plane[3] = {T(1, 1) + PILEARR.YHEADP(1) * u3, T(1, 2) - PILEARR.XHEADP(1) * u3, u3};

  open_files(".space");
  int k = 0;
  for (int i = 1; i <= 3; ++i) {
    if (n[i - 1] == 1.0) {
      pile3d(++k, 1, 0.0, ys[i - 1], 0.0, 0.0, 90.0, 0.0, 2, 2);
    } else {
      pile3d(++k, 1, 0.0, ys[i - 1], 30.0, 0.0, 90.0, 0.0, 2, 2);
      pile3d(++k, 1, 0.0, ys[i - 1], -30.0, 0.0, 90.0, 0.0, 2, 2);
    }
  }
  axial_curve(3.0e5, k);
  prepare();
  space_calls() = saved_;  // the real tangent
  ASSERT_EQ(solve(vec6(lx, ly, 0.0, 0.0, 0.0, mz)), 0);
  const Vec6 u = cap_disp(1);
  // The two lateral analyses and their tangents are separate programs: they
  // agree to about 1e-5 (measured 8.5e-6 on u2), far below any effect of a
  // wrong sign, axis or lever arm.
  EXPECT_NEAR(u(1), plane[0], 1e-4 * std::fabs(plane[0]));
  EXPECT_NEAR(u(2), plane[1], 1e-4 * std::fabs(plane[1]));
  EXPECT_NEAR(u(6), plane[2], 1e-4 * std::fabs(plane[2]));
  for (const int c : {3, 4, 5}) EXPECT_LE(std::fabs(u(c)), 1e-9 * std::fabs(plane[1])) << c;
}

// ---------------------------------------------------------------- passes that end early, envelopes, progress

TEST_F(Solve3D, FailedResultEvaluationWritesNoStatusAndAStopWritesNothing) {
  // A result scratch file that cannot be opened ends the run (code 91)
  // before the status line; a stop request ends the solve at its first
  // iteration with code 4.
  linear_batter(20);
  FILENAMES.RESSCR = path("no-such-dir/res.scr");
  EXPECT_EQ(solve(kLinLoad), CODE_RUN_FILE_ERROR);
  EXPECT_TRUE(lines(STATFILE).empty());

  open_files(".stop");
  renew_block(RUNSTATE);
  FILENAMES.RESSCR = path("res.scr");
  {
    std::ofstream out(path("stop.flag"));
    out << "1\n";
  }
  EXPECT_EQ(solve(kLinLoad), 4);
  EXPECT_TRUE(lines(STATFILE).empty());
  EXPECT_TRUE(starting(lines(RUNLOG), "     ITERATION ").empty());
}

TEST(SpaceEnvelope, FirstStoredSolveSetsTheEnvelopesThenTheyOnlyWiden) {
  renew_block(CAPENVS);
  auto& E = CAPENVS;
  E.ENVMAXLOAD(7) = E.ENVMINLOAD(8) = 42.0;
  E.KSTORE = 1;
  CAPENV(vec6(1, -2, 3, -4, 5, -6), vec6(0.1, 0.2, -0.3, 0.4, -0.5, 0.6));
  E.KSTORE = 2;
  CAPENV(vec6(0.5, -1, 1.5, -2, 2.5, -3), vec6(0.05, 0.1, -0.15, 0.2, -0.25, 0.3));
  const double maxl[] = {1, -1, 3, -2, 5, -3}, minl[] = {0.5, -2, 1.5, -4, 2.5, -6};
  const double maxd[] = {0.1, 0.2, -0.15, 0.4, -0.25, 0.6}, mind[] = {0.05, 0.1, -0.3, 0.2, -0.5, 0.3};
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(E.ENVMAXLOAD(k), maxl[k - 1]) << k;
    EXPECT_EQ(E.ENVMINLOAD(k), minl[k - 1]) << k;
    EXPECT_EQ(E.ENVMAXDISP(k), maxd[k - 1]) << k;
    EXPECT_EQ(E.ENVMINDISP(k), mind[k - 1]) << k;
  }
  EXPECT_EQ(E.ENVMAXLOAD(7), 42.0);
  EXPECT_EQ(E.ENVMINLOAD(8), 42.0);
}

TEST_F(Solve3D, ProgressMessagesOfTheSpaceSolver) {
  // The DOF form writes TCUR as F9.3 in space; the step-end message has
  // TPREV and " COMPLETED", the final one no TCUR part. Case 3 of 12, the
  // DOF 2 of 4 at level 5.
  LCASETAB.ILCASE = 3;
  LCASETAB.NLCASE = 12;
  ESTCTRL.ESTCOUNT = 4;
  ESTCTRL.ESTDOF = 2;
  ESTCTRL.ESTPT = 5;
  struct Case {
    int msg, space;
    const char* line;
  };
  const Case cases[] = {
      {PROG_ITER, 1, " DOF:  2/  5 STEP:    7 TCUR:    0.625 ITERATION:   11"},
      {PROG_ITER, 0, " DOF:  2/  5 STEP:    7 TCUR:    0.6250 ITERATION:   11"},
      {PROG_STEPEND, 1, " DOF:  2/  5 STEP:    7 TCUR:    0.625 COMPLETED"},
      {PROG_FINAL, 1, " DOF:  2/  5 STEP:    7 COMPLETED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    write_solve_progress(0, 7, 0.625, 11, c.msg, c.space);
    EXPECT_EQ(file("progress.txt"), (Lines{"- ANALYSIS FOR LOAD CASE   3/ 12 ( 1/ 1 proc.)", c.line, ""}));
  }
  ESTCTRL.ESTDOF = 4;  // the last pass: the plain form
  write_solve_progress(0, 2, 1.0, 0, PROG_STEPEND, 1);
  EXPECT_EQ(file("progress.txt"), (Lines{"- ANALYSIS FOR LOAD CASE   3/ 12 ( 1/ 1 proc.)",
                                         " STEP:    2 TCUR:    1.0000 COMPLETED", ""}));
}

TEST_F(Solve3D, PartialSolveWithEstimatedFactorsReportsTheConvergedState) {
  // KREDFAC 1: the factors follow the cap's movement. The first step (half
  // the load) converges; the second is thrown the other way along Y and
  // given up, leaving the factors of that iterate behind. The result pass
  // evaluates the piles with the factors of the converged state again, so
  // what they carry balances half the load.
  clay_batter();
  GRPSCAL.KREDFAC = 1;
  check_reduction_estimate();
  g_double.skew_second_step = true;
  GRPDATA.DLFAC = 0.5;
  GRPDATA.DLFMIN = 0.3;
  ASSERT_EQ(solve(kLoad), 0);
  EXPECT_EQ(lines(STATFILE), Lines{"    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"});
  Vec6 half;
  for (int k = 1; k <= 6; ++k) half(k) = 0.5 * kLoad(k);
  expect_equilibrium(half, carried(), 1e-6);
}

TEST_F(Solve3D, PassiveResistanceAsALoadCarriesItsShare) {
  // KPASSIVE 1, STIFFPATH 0: the passive force of the embedded cap, from the
  // resistance the pile analyses record at their heads (user p-y curves,
  // p = 100 y up to 100 at y = 1 and 150 beyond 2), with its derivative.
  // The piles carry the load less that force at the solution.
  renew_block(PYCURVIN);
  renew_block(USERPYC);
  ANLFLAGS.KUSERPY = 1;
  GRPDATA.KPASSIVE = 1;
  CAPOPTS.STIFFPATH = 0;
  GRPDATA.CAPTHICK = 3.0;
  auto& Uc = USERPYC;
  PYCURVIN.NPYSETS = 1;
  Uc.PYUNCURV(1) = 3;
  const double depth[3] = {0.0, 5.0, 1000.0};
  const double ys[3][4] = {{0.0, 1.0, 2.0, 100.0}, {0.0, 1.0, 2.0, 100.0}, {0.0, 0.01, 100.0, 0.0}};
  const double ps[3][4] = {
      {0.0, 100.0, 150.0, 150.0}, {0.0, 100.0, 150.0, 150.0}, {0.0, 2000.0, 2000.0, 0.0}};
  for (int c = 1; c <= 3; ++c) {
    Uc.PYUDEPTH(1, c) = depth[c - 1];
    Uc.PYUNPTS(1, c) = c < 3 ? 4 : 3;
    for (int k = 1; k <= Uc.PYUNPTS(1, c); ++k) {
      Uc.PYUY(1, c, k) = ys[c - 1][k - 1];
      Uc.PYUP(1, c, k) = ps[c - 1][k - 1];
    }
  }
  soft_clay(2000.0);
  beam(1, 20, 300.0, 12.0, 1.0e10);
  for (int i = 1; i <= 4; ++i) {
    pile3d(i, 1, 5.0, -30.0 + 20.0 * i, 12.0 * (i % 3), 0.0, 90.0, 0.0, 2, 2);
    PILEARR.GROUNDREL(i) = -8.0;  // ground line at X = -3, above the cap bottom
    PILEARR.IPYSET(i) = 1;
  }
  axial_curve(2.0e5, 4);
  torque_curve(3.0e8, 4);
  prepare();
  space_calls() = saved_;
  const Vec6 P = vec6(1.0e4, 3.0e3, -2.0e3, 0.0, 0.0, 0.0);
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  const Vec6 carried_by_piles = carried();
  const Vec6 u = cap_disp();
  Vec6 Fp;
  int code = 0;
  CAPPASV(Fp, u, code);
  ASSERT_EQ(code, 0);
  ASSERT_GT(std::fabs(Fp(2)) + std::fabs(Fp(3)), 1.0)
      << "the cap takes a share, above what the check resolves";
  Vec6 piles;
  for (int k = 1; k <= 6; ++k) piles(k) = P(k) + Fp(k);
  expect_equilibrium(piles, carried_by_piles, 1e-6);
  EXPECT_TRUE(contains(lines(RESFILE), "     * PASSIVE RESISTANCE IN PILE CAP *"));
}

TEST_F(Solve3D, StalledCycleIsAcceptedAtItsStateOfEquilibrium) {
  // A tangent at 0.49 of the stiffness overshoots each error by a factor
  // 1 / 0.49: the cap swings about the solution, each error -1.04 times the
  // one before, along the solution's own direction (the first error is the
  // whole displacement). Under a load small enough that the swing stays
  // within the difference steps, the step is the cycle that is accepted at
  // the iteration limit. The state accepted is the one between the cycle's
  // ends where the piles carry the load, not an end (where the imbalance
  // is of the size of the load itself).
  linear_batter(20);
  g_double.scale = 0.49;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.DLFMIN = 0.6;
  GRPDATA.TOLCAP = 1.0e-5;
  Vec6 P;
  for (int k = 1; k <= 6; ++k) P(k) = 1.0e-9 * kLinLoad(k);
  ASSERT_EQ(solve(P), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     ITERATION ").size(), 11u);
  EXPECT_EQ(
      starting(log, "     ** WARNING **  LOAD STEP"),
      Lines{"     ** WARNING **  LOAD STEP    1, TCUR    1.0000: ACCEPTED AT THE ITERATION LIMIT,"});
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  expect_equilibrium(P, carried(), 1.0e-5);
}

TEST_F(Solve3D, EquivalentStiffnessAfterAnAcceptedStepIsTakenAtTheStateReported) {
  // The stalled cycle above as a finished target-deflection level: the
  // equivalent stiffness the end pass writes is the tangent the solver
  // assembled last, and that was assembled at the state reported (R5), the
  // state of equilibrium between the cycle's ends, not at its last iterate.
  linear_batter(20);
  g_double.scale = 0.49;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.DLFMIN = 0.6;
  GRPDATA.TOLCAP = 1.0e-5;
  TGTHIST.TGTMODE = 1;
  TGTHIST.TGTSTATE = 3;
  TGTHIST.TGTDOF = 2;
  Vec6 P;
  for (int k = 1; k <= 6; ++k) P(k) = 1.0e-9 * kLinLoad(k);
  ASSERT_EQ(solve(P), 0);
  EXPECT_EQ(starting(lines(RUNLOG), "     ** WARNING **  LOAD STEP").size(), 1u);
  const Lines eq = lines(EQSTFFILE);
  ASSERT_GE(eq.size(), 7u);
  EXPECT_EQ(eq[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(g_double.last_u(k), R5_(k)) << k;
  // Its rows as written (6 values G19.5 each), against the scale of their
  // row and column.
  const Mat6& K = g_double.last_K;
  for (int i = 1; i <= 6; ++i) {
    std::istringstream row(eq[static_cast<std::size_t>(i)]);
    for (int j = 1; j <= 6; ++j) {
      double v = 0.0;
      ASSERT_TRUE(row >> v) << eq[static_cast<std::size_t>(i)];
      EXPECT_NEAR(v, K(i, j), 1e-4 * std::sqrt(std::fabs(K(i, i) * K(j, j)))) << i << ", " << j;
    }
  }
}

TEST_F(Solve3D, StepStillCorrectingAtTheIterationLimitIsNotAccepted) {
  // A tangent twice too stiff halves the error per iteration: the unknowns
  // keep moving one way, never in a cycle. However little work the last
  // increment does against its residual (after 25 iterations 2^-48 of the
  // first, or, in four steps of 1/4 with 16 iterations, 2.9e-11 of the work
  // of the whole load at the displacements), the step is not accepted: it
  // fails, and with DLFMIN above its half the solve gives up (status 3, no
  // warning of an accepted step).
  linear_batter(20);
  g_double.scale = 2.0;
  struct Case {
    double dlfac, dlfmin;
    int maxit;
  };
  for (const Case c : {Case{1.0, 0.6, 24}, Case{1.0, 0.6, 10}, Case{0.25, 0.2, 15}}) {
    SCOPED_TRACE(::testing::Message() << "DLFAC " << c.dlfac << " MAXITCAP " << c.maxit);
    open_files(".s" + std::to_string(c.maxit));
    GRPDATA.DLFAC = c.dlfac;
    GRPDATA.DLFMIN = c.dlfmin;
    GRPDATA.MAXITCAP = c.maxit;
    ASSERT_EQ(solve(kLinLoad), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(starting(log, "     ITERATION ").size(), static_cast<std::size_t>(c.maxit + 1));
    EXPECT_TRUE(starting(log, "     ** WARNING **  LOAD STEP").empty());
    EXPECT_EQ(starting(log, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,").size(), 1u);
    EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
  }
}

TEST_F(Solve3D, PushoverPointOfAPartialSolveReportsTheConvergedPair) {
  // The first step (half the load) converges, the second is thrown off and
  // given up: the pushover point hands back half the load with the cap
  // displacements of that state, the piles' results stored there.
  linear_batter(20);
  g_double.skew_second_step = true;
  GRPDATA.DLFAC = 0.5;
  GRPDATA.DLFMIN = 0.3;
  ESTCTRL.PUSHOVER = 1;
  ESTCTRL.PUSHSW = 1;
  ESTCTRL.ESTCOUNT = 3;
  ESTCTRL.ESTDOF = 1;
  ESTCTRL.PUSHFAC(1) = 0.5;
  ASSERT_EQ(solve(kLinLoad), 0);
  // The status line says the point stopped at half its load.
  EXPECT_EQ(lines(STATFILE), Lines{"    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD"});
  EXPECT_EQ(step_lines(), (Lines{step_line(1, "0.5000", "0.5000"), step_line(2, "1.0000", "0.5000")}));
  const Vec6 u = cap_disp();
  for (int k = 1; k <= 6; ++k) {
    EXPECT_EQ(R4_(k), 0.5 * kLinLoad(k)) << k;
    EXPECT_NEAR(R5_(k), u(k), 1e-12 * (std::fabs(u(k)) + 1e-9)) << k;
  }
  expect_equilibrium(R4_, carried(), 1e-8);
}
}  // namespace
}  // namespace klova
