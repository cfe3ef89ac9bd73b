// grpsolv2d_test.cpp - the plane cap solver on small pile groups built
// straight into the blocks: the load steps and their halving, the stop
// check, the status lines of full, partial and failed solves, equilibrium
// of every converged solve checked against the pile-head results that the
// result pass stored, linearity on linear springs, symmetry, the point of
// definition, the passive resistance of the cap, the end passes of the
// estimation, pushover and target-deflection solves, and the same bits on
// any team size; then one run of a plane model through the run driver.
//
// Golden lines are written from the formats: nX is n blanks, Iw and Fw.d
// right-justify in w columns, "/" ends a line, and a line built piece by
// piece ends with one blank.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "cap_fixture.hpp"
#include "group/fvec.hpp"
#include "group/grpend2d.hpp"
#include "group/grpsolv.hpp"
#include "group/stallaccept.hpp"
#include "group_fixture.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "runctl/rundir_fixture.hpp"
#include "runctl/rundrv.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

using Lines = std::vector<std::string>;

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
// s right-justified in w columns.
std::string rj(const std::string& s, int w) {
  return s.size() >= static_cast<std::size_t>(w) ? s : blanks(w - static_cast<int>(s.size())) + s;
}
bool contains(const Lines& v, const std::string& line) {
  return std::find(v.begin(), v.end(), line) != v.end();
}
bool has_text(const Lines& v, const std::string& piece) {
  return std::any_of(v.begin(), v.end(), [&](const std::string& l) { return l.find(piece) != std::string::npos; });
}
// The lines of v that start with `lead`.
Lines starting(const Lines& v, const std::string& lead) {
  Lines out;
  for (const auto& l : v)
    if (l.rfind(lead, 0) == 0) out.push_back(l);
  return out;
}
// The numbers of a line after its first `skip` characters.
std::vector<double> numbers(const std::string& line, std::size_t skip = 0) {
  std::istringstream in(line.substr(std::min(skip, line.size())));
  std::vector<double> v;
  double x;
  while (in >> x) v.push_back(x);
  return v;
}

// The step line of the runtime log: 5X,'STEP ',I5,', TCUR ',F10.4,', DTCUR ',F10.4.
std::string step_line(int step, const std::string& tcur, const std::string& dtcur) {
  return "     STEP " + rj(std::to_string(step), 5) + ", TCUR " + rj(tcur, 10) + ", DTCUR " + rj(dtcur, 10);
}
const std::string kCompleted = "    1 ANALYSIS COMPLETED";
std::string partial_status(const std::string& percent) {
  return "    2 SOLUTION AT " + rj(percent, 8) + " % OF THE TOTAL LOAD";
}

// The run files of one solve, each in the test's own directory.
const std::map<int, std::string> kFiles = {
    {RESFILE, "results.out"}, {SUMFILE, "summary.out"}, {SHORTRES, "short.out"}, {RUNLOG, "runtime.log"},
    {STATFILE, "status.out"}, {ITERTRACE, "trace.out"}, {SUMSCR, "summary.scr"}, {EQSTFFILE, "eqstf.out"},
    {CAPPTSCR, "cappts.scr"}, {PUSHSCR, "push.scr"}};

class Solve2D : public grouptest::GroupModel {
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
    std::string tmpl = (std::filesystem::temp_directory_path() / "klova-solve2d-XXXXXX").string();
    ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
    dir_ = tmpl;
    auto& N = FILENAMES;
    N.INPFILE = path("model.inp");
    N.PROGFILE = path("progress.txt");
    N.STOPFILE = path("stop.flag");
    N.WARNSCR = path("warn.scr");
    N.RESSCR = path("res.scr");
    open_files("");
    case_words();
  }
  // One load case, one solve under its total load, tight tolerance.
  static void case_words() {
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
  }
  void TearDown() override {
    seqio::close_all();
    (void)seqio::take_write_error();
    std::filesystem::remove_all(dir_);
    GroupModel::TearDown();
  }

  std::string path(const std::string& name) const { return (dir_ / name).string(); }
  // (Re)opens the run files, their names ending in `suffix`.
  void open_files(const std::string& suffix) {
    suffix_ = suffix;
    for (const auto& [unit, name] : kFiles) seqio::open(unit, path(name + suffix));
  }
  // Closes the unit and returns its lines.
  Lines lines(int unit) {
    seqio::close(unit);
    return pytest::file_lines(path(kFiles.at(unit) + suffix_));
  }
  Lines file(const std::string& name) const { return pytest::file_lines(path(name)); }
  void write_file(const std::string& name, const std::string& text) const {
    std::ofstream out(path(name), std::ios::binary);
    out << text;
  }

  // The solve that follows is a finished target-deflection level (DOF 2,
  // its target 0 met within 1): its end pass writes the equivalent
  // stiffness.
  static void finished_target_level() {
    auto& T = TGTHIST;
    T.TGTMODE = 1;
    T.TGTDOF = 2;
    T.TGTSTATE = 3;
    T.TGTDISP = 0.0;
    T.TGTTOL = 1.0;
  }

  // One solve of kind `kind` under the load (LOAD X, LOAD Y, MOM Z).
  int solve(double lx, double ly, double mz, int kind = 0) {
    Vec6 F;
    F(1) = lx, F(2) = ly, F(3) = mz;
    int code = 0;
    ipr_ = -1;
    GRPSOLV2D(kind, ipr_, code, R4_, R5_, F, A_, B_, C_, D_);
    return code;
  }

  // ------------------------------------------------------------ models
 public:

  // Three vertical rows in soft clay, fixed heads, the middle one of two
  // piles: the lateral springs are nonlinear.
  void clay_rows() {
    soft_clay(2000.0);
    beam(1, 50, 400.0, 12.0, 1.0e10);
    row2d(1, 1, 0.0, -50.0, 0.0, 1.0, 2);
    row2d(2, 1, 0.0, 0.0, 0.0, 2.0, 2);
    row2d(3, 1, 0.0, 50.0, 0.0, 1.0, 2);
    axial_curve(2.0e5, 3);
    prepare();
  }
  // Battered rows in soft clay with pinned heads: a row battered each way,
  // a vertical row between them of three piles.
  void batter_pinned() {
    soft_clay(2000.0);
    beam(1, 40, 400.0, 14.0, 2.0e10);
    row2d(1, 1, 0.0, -40.0, -14.0, 1.0, 1);
    row2d(2, 1, 0.0, 0.0, 0.0, 3.0, 1);
    row2d(3, 1, 0.0, 40.0, 10.0, 2.0, 1);
    axial_curve(3.0e5, 3);
    prepare();
  }
  // Every value of a row differs: two properties, head depths, batter both
  // ways, pile counts, pinned and fixed heads.
  void mixed_rows() {
    soft_clay(2000.0);
    beam(1, 50, 400.0, 12.0, 1.0e10);
    beam(2, 40, 300.0, 16.0, 3.0e10);
    row2d(1, 1, 0.0, -60.0, -12.0, 2.0, 2);
    row2d(2, 2, 5.0, -10.0, 0.0, 1.0, 1);
    row2d(3, 1, 2.0, 35.0, 7.0, 3.0, 2);
    row2d(4, 2, 3.0, 70.0, 15.0, 1.0, 1);
    axial_curve(2.5e5, 4);
    prepare();
  }
  // Linear springs throughout: elastic subgrade, a linear axial curve, an
  // elastic pile (the group force vector is linear in the cap displacement).
  void linear_rows() {
    elastic_soil(2000.0, 100.0);
    beam(1, 50, 600.0, 12.0, 1.0e10);
    row2d(1, 1, 0.0, -60.0, -10.0, 2.0, 2);
    row2d(2, 1, 5.0, 0.0, 0.0, 1.0, 1);
    row2d(3, 1, 2.0, 45.0, 12.0, 3.0, 2);
    axial_curve(4.0e5, 3);
    prepare();
  }
  // One vertical pile at the origin whose linear axial curve ends at 1 inch
  // with the load kAxCap; beyond it the pile carries nothing, so a vertical
  // load above kAxCap has no solution.
  static constexpr double kAxCap = 2.0e5;
  void one_axial_pile() {
    elastic_soil(2000.0, 100.0);
    beam(1, 40, 400.0, 12.0, 1.0e10);
    row2d(1, 1, 0.0, 0.0, 0.0, 1.0, 2);
    axial_curve(kAxCap, 1);
    prepare();
  }

  // Linear springs (elastic subgrade, linear axial curve) and an embedded
  // cap modelled as an extra pile row (STIFFPATH 1): two fixed-head rows of
  // two piles at Y = -30 and 30, the cap 6 thick and 60 wide above them.
  void linear_cap_rows() {
    elastic_soil(2000.0, 50.0);
    beam(1, 40, 400.0, 16.0, 3.0e10);
    row2d(1, 1, 0.0, -30.0, 0.0, 2.0, 2);
    row2d(2, 1, 0.0, 30.0, 0.0, 2.0, 2);
    axial_curve(2.0e5, 2);
    captest::embedded_cap(-6.0, 6.0, 4, 60.0);
    prepare();
    GRPDATA.KPASSIVE = 1;
    CAPOPTS.STIFFPATH = 1;
  }

  // An axial curve that hardens towards kHardCap: 0.3, 0.6, 0.8, 0.93 and
  // 1.0 kHardCap at 0.02, 0.1, 0.3, 0.8 and 2 inches, the same in pull;
  // beyond 2 inches the pile carries nothing. Given to piles 1..n.
  static constexpr double kHardCap = 2.0e5;
  static void hardening_axial_curve(int n) {
    auto& T = AXTABLES;
    const double w[] = {0.02, 0.1, 0.3, 0.8, 2.0};
    const double q[] = {0.3, 0.6, 0.8, 0.93, 1.0};
    T.AXWNPTS(1) = 11;
    T.AXWDISP(1, 6) = 0.0;
    T.AXWLOAD(1, 6) = 0.0;
    for (int j = 0; j < 5; ++j) {
      T.AXWDISP(1, 7 + j) = w[j];
      T.AXWLOAD(1, 7 + j) = q[j] * kHardCap;
      T.AXWDISP(1, 5 - j) = -w[j];
      T.AXWLOAD(1, 5 - j) = -q[j] * kHardCap;
    }
    for (int i = 1; i <= n; ++i) PILEARR.ILSUSER(i) = 1;
  }
  // Four rows of two vertical piles with fixed heads at Y = -54, -18, 18,
  // 54, mirrored about the cap centre line, in stiff clay without free
  // water (code 3: a quarter-power curve with no initial straight line,
  // c = 15, e50 = 0.005), each pile on the hardening axial curve: the group
  // carries at most 8 kHardCap.
  void stiff_clay_rows() {
    const pytest::Soil s{0.04, 15.0, 0.005, 0.0, 0.0};
    layer(1, -grouptest::kCover, 2000.0, 3, s, s);
    beam(1, 10, 500.0, 16.0, 3.0e10);
    for (int i = 1; i <= 4; ++i) row2d(i, 1, 0.0, (i - 2.5) * 36.0, 0.0, 2.0, 2);
    hardening_axial_curve(4);
    prepare();
  }
  // The stiff clay rows in steps of 1/8 that a difference-step cycle of the
  // sway stalls: MAXITCAP 10, TOLCAP 1e-5, DLFMIN 0.1 (a failed step is not
  // halved).
  void stalling_rows() {
    stiff_clay_rows();
    GRPDATA.DLFAC = 0.125;
    GRPDATA.DLFMIN = 0.1;
    GRPDATA.MAXITCAP = 10;
    GRPDATA.TOLCAP = 1.0e-5;
  }


  // A soil-movement profile along Y on pile row 2 only: `top` at profile
  // depth 0, falling linearly to 0 at profile depth `depth`.
  static void soil_movement_along_row2(double top, double depth) {
    auto& A = PILEARR;
    A.NSMPTS(2) = 2;
    A.SMDEPTH(2, 1) = 0.0;
    A.SMDEPTH(2, 2) = depth;
    A.SMOVEY(2, 1) = top;
    A.SMOVEY(2, 2) = 0.0;
  }

  // ------------------------------------------------------------ results
 protected:

  // The cap load that the piles carry, from the pile-top forces that the
  // result pass stored: each row's force along X and Y and its head moment,
  // times its pile count, moved to the cap origin (moment of a force at the
  // head (x, y): x FY - y FX).
  static Vec3 carried() {
    const auto& P = WRKARR.PTOPRES1;
    const auto& A = PILEARR;
    Vec3 s;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
      const double n = A.NPILEROW(i);
      s(1) += n * P(i, 4);
      s(2) += n * P(i, 5);
      s(3) += n * (P(i, 6) + A.XHEADP(i) * P(i, 5) - A.YHEADP(i) * P(i, 4));
    }
    return s;
  }
  // The cap displacement from the head of row i as the result pass stored
  // it (structure axes): the head at (x, y) moves by (U1 - y U3, U2 + x U3)
  // and turns by U3.
  static Vec3 cap_disp(int i = 1) {
    const auto& P = WRKARR.PTOPRES1;
    Vec3 u;
    u(3) = P(i, 3);
    u(1) = P(i, 1) + PILEARR.YHEADP(i) * u(3);
    u(2) = P(i, 2) - PILEARR.XHEADP(i) * u(3);
    return u;
  }
  // Equilibrium: the load equals what the piles carry, each component
  // within `rel` of the load's size (a moment counted as a force with a
  // lever of 100 length units).
  static void expect_equilibrium(const Vec3& load, const Vec3& got, double rel) {
    const double f = std::fabs(load(1)) + std::fabs(load(2)) + std::fabs(load(3)) / 100.0;
    const double tol[3] = {rel * f, rel * f, rel * 100.0 * f};
    for (int k = 1; k <= 3; ++k) EXPECT_NEAR(got(k), load(k), tol[k - 1]) << "component " << k;
  }

  // The step lines of the runtime log.
  Lines step_lines() { return starting(lines(RUNLOG), "     STEP "); }

  // The number of the last iteration of every step (or retry) in the
  // runtime log.
  static std::vector<int> step_iterations(const Lines& log) {
    std::vector<int> last;
    for (const auto& l : log) {
      if (l.rfind("     STEP ", 0) == 0) last.push_back(0);
      if (l.rfind("     ITERATION ", 0) == 0 && !last.empty()) last.back() = std::stoi(l.substr(15));
    }
    return last;
  }
  // One measure of every iteration line of the runtime log: `name` is
  // "IncDsp", "ErrRot", ... (the value after it, E13.5).
  static std::vector<double> measures(const Lines& log, const std::string& name) {
    std::vector<double> v;
    for (const auto& l : log) {
      const auto at = l.find(" " + name + " ");
      if (at != std::string::npos) v.push_back(std::stod(l.substr(at + name.size() + 2, 13)));
    }
    return v;
  }

  int ipr_ = 0;
  Vec6 R4_, R5_, A_, B_;
  Vec3 C_;
  IVec6 D_;
  std::filesystem::path dir_;
  std::string suffix_;
};

// ---------------------------------------------------------------- load steps

struct StepCase {
  double dlfac;
  Lines steps;  // the step lines of the runtime log
};

TEST_F(Solve2D, LoadStepsEndExactlyAtTheFullLoad) {
  // 0.25 reaches 1.0 in four steps; 0.3 is cut back to 1.0 after 0.9; ten
  // steps of 0.1 add up to a little less than 1.0, within EPS14 of it: no
  // eleventh step, and the load counts as complete.
  const StepCase cases[] = {
      {1.0, {step_line(1, "1.0000", "1.0000")}},
      {0.25,
       {step_line(1, "0.2500", "0.2500"), step_line(2, "0.5000", "0.2500"), step_line(3, "0.7500", "0.2500"),
        step_line(4, "1.0000", "0.2500")}},
      {0.3,
       {step_line(1, "0.3000", "0.3000"), step_line(2, "0.6000", "0.3000"), step_line(3, "0.9000", "0.3000"),
        step_line(4, "1.0000", "0.3000")}},
      {0.1, {}},
  };
  linear_rows();
  const Vec3 load = [] {
    Vec3 v;
    v(1) = 2.0e4, v(2) = 3.0e3, v(3) = -1.0e5;
    return v;
  }();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "DLFAC " << c.dlfac);
    open_files("." + std::to_string(++n));
    GRPDATA.DLFAC = c.dlfac;
    ASSERT_EQ(solve(load(1), load(2), load(3)), 0);
    const Lines steps = step_lines();
    if (c.dlfac == 0.1) {
      ASSERT_EQ(steps.size(), 10u);
      EXPECT_EQ(steps[9], step_line(10, "1.0000", "0.1000"));
    } else {
      EXPECT_EQ(steps, c.steps);
    }
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    expect_equilibrium(load, carried(), 1e-8);
  }
}

TEST_F(Solve2D, ZeroLoadConvergesInTheSecondIteration) {
  // No load, no loads along the piles, no soil movement: the first increment
  // is exactly zero and the second iteration's test passes on it. Table L
  // shows zeros. The print flag receives PRNTPY, which stays 0 while the
  // solve runs.
  clay_rows();
  RUNOPTS.PRNTPY = 1;
  ASSERT_EQ(solve(0.0, 0.0, 0.0), 0);
  EXPECT_EQ(ipr_, 1);
  EXPECT_EQ(RUNOPTS.PRNTPY, 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(starting(log, "     STEP "), Lines{step_line(1, "1.0000", "1.0000")});
  EXPECT_EQ(starting(log, "     ITERATION "), (Lines{"     ITERATION    1", "     ITERATION    2"}));
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    2"));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});

  const std::string zeros18 = blanks(10) + rj("0.00000", 18) + rj("0.00000", 18) + rj("0.00000", 18) + " ";
  const Lines table_l = {"",
                         "",
                         "",
                         "     * TABLE L *   COMPUTATION ON PILE CAP",
                         "",
                         "",
                         "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
                         "             VERT. LOAD, LBS    HORI. LOAD, LBS    MOMENT,LBS-IN",
                         zeros18,
                         "",
                         "",
                         "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
                         "                VERTICAL,IN      HORIZONTAL,IN     ROTATION,RAD",
                         zeros18,
                         "",
                         "",
                         "          NUMBER OF ITERATIONS =   2"};
  const Lines res = lines(RESFILE);
  ASSERT_GE(res.size(), table_l.size());
  EXPECT_EQ(Lines(res.begin(), res.begin() + static_cast<long>(table_l.size())), table_l);

  const std::string zeros15 = blanks(7) + rj("0.00000", 15) + rj("0.00000", 15) + rj("0.00000", 15) + " ";
  const Lines sumscr = {"",
                        "     * EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
                        blanks(11) + "LOAD X,LBS" + blanks(5) + "LOAD Y,LBS" + blanks(3) + " MOM Z,LBS-IN",
                        zeros15,
                        "",
                        "     * DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
                        blanks(12) + "DISP X,IN" + blanks(6) + "DISP Y,IN" + blanks(5) + " ROT Z,RAD",
                        zeros15};
  const Lines scr = lines(SUMSCR);
  ASSERT_GE(scr.size(), sumscr.size());
  EXPECT_EQ(Lines(scr.begin(), scr.begin() + static_cast<long>(sumscr.size())), sumscr);

  const std::string zeros_short = rj("0.00000000", 18) + blanks(5) + rj("0.00000000", 18) + blanks(5) +
                                  rj("0.00000000", 18) + blanks(5) + " ";
  const Lines shortres = lines(SHORTRES);
  const Lines short_l = {"     * TABLE L *   COMPUTATION ON PILE CAP", "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
                         zeros_short, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", zeros_short};
  ASSERT_GE(shortres.size(), short_l.size());
  EXPECT_EQ(Lines(shortres.begin(), shortres.begin() + 5), short_l);
}

TEST_F(Solve2D, StopFlagOneStopsAtTheFirstIteration) {
  // Only the value 1 stops the solve (code 4), before the force evaluation
  // of that iteration: no iteration line, no status line, no table.
  struct Case {
    std::string flag;
    int code;
  };
  const Case cases[] = {{"1\n", 4}, {"2\n", 0}, {"0\n", 0}, {"", 0}};
  clay_rows();
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE("stop file '" + c.flag + "'");
    open_files("." + std::to_string(++n));
    write_file("stop.flag", c.flag);
    EXPECT_EQ(solve(1.0e4, 2.0e3, 0.0), c.code);
    const Lines log = lines(RUNLOG);
    if (c.code == 4) {
      EXPECT_TRUE(starting(log, "     ITERATION ").empty());
      EXPECT_TRUE(lines(STATFILE).empty());
      EXPECT_TRUE(lines(RESFILE).empty());
      // The progress message of the iteration that stopped.
      EXPECT_EQ(file("progress.txt"), (Lines{"- ANALYSIS FOR LOAD CASE   1/  1 ( 1/ 1 proc.)",
                                             " STEP:    1 TCUR:    1.0000 ITERATION:    1", ""}));
    } else {
      EXPECT_FALSE(starting(log, "     ITERATION ").empty());
      EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    }
  }
}

// ---------------------------------------------------------------- partial and failed solves

TEST_F(Solve2D, PartialSolutionReportsTheLastConvergedFraction) {
  // The pile carries at most kAxCap: under kAxCap / 0.65 the steps of 0.125
  // converge up to 0.625; 0.75 and the retry at 0.6875 fail (the axial
  // tangent vanishes beyond the curve), and 0.03125 is below DLFMIN.
  one_axial_pile();
  GRPDATA.DLFAC = 0.125;
  GRPDATA.DLFMIN = 0.0625;
  const double P = kAxCap / 0.65;
  ASSERT_EQ(solve(P, 0.0, 0.0), 0);
  EXPECT_EQ(lines(STATFILE), Lines{partial_status("62.50")});
  const Lines res = lines(RESFILE);
  const Lines warning = {"", "     ** WARNING **    GROUP COULD NOT GET SOLUTION FOR 100% OF THE LOAD",
                         blanks(20) + "  RESULTS ARE FOR " + rj("62.50", 8) + "% OF THE TOTAL LOAD", ""};
  EXPECT_NE(std::search(res.begin(), res.end(), warning.begin(), warning.end()), res.end());
  EXPECT_TRUE(has_text(res, "DETERMINANT OF STIFFNESS MATRIX IS ZERO"));
  // The last base evaluation went beyond the curve: its warning record is
  // copied from the scratch file after the stepping.
  EXPECT_TRUE(has_text(res, "SOME PILES, MAY FAIL IN BEARING!"));
  EXPECT_TRUE(has_text(res, "APPARENT FAILURE IN BEARING"));
  // Table L and the pile results belong to the reported fraction.
  const Lines sh = lines(SHORTRES);
  const auto at = std::find(sh.begin(), sh.end(), "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  ASSERT_TRUE(at != sh.end() && at + 1 != sh.end());
  const std::vector<double> printed = numbers(*(at + 1));
  ASSERT_EQ(printed.size(), 3u);
  EXPECT_NEAR(printed[0], 0.625 * P, 1e-7 * P);
  Vec3 load;
  load(1) = 0.625 * P;
  expect_equilibrium(load, carried(), 1e-9);
  EXPECT_NEAR(cap_disp()(1), 0.625 * P / kAxCap, 1e-9);
}

TEST_F(Solve2D, StepCutBackToTheFullLoadRetriesAboveTheLastConvergedFraction) {
  // Steps of 0.3 converge to 0.9; the step cut back to 1.0 fails (the pile
  // carries at most 0.97 of the load). The retry goes half way from 0.9 to
  // 1.0, to 0.95, and converges; the next step, again at 1.0, fails and
  // 0.075 is below DLFMIN. A retry at 1.0 - 0.15 = 0.85 would fall below the
  // fraction already converged.
  one_axial_pile();
  GRPDATA.DLFAC = 0.3;
  GRPDATA.DLFMIN = 0.1;
  const double P = kAxCap / 0.97;
  ASSERT_EQ(solve(P, 0.0, 0.0), 0);
  EXPECT_EQ(step_lines(),
            (Lines{step_line(1, "0.3000", "0.3000"), step_line(2, "0.6000", "0.3000"), step_line(3, "0.9000", "0.3000"),
                   step_line(4, "1.0000", "0.3000"), step_line(4, "0.9500", "0.1500"),
                   step_line(5, "1.0000", "0.1500")}));
  EXPECT_EQ(lines(STATFILE), Lines{partial_status("95.00")});
  Vec3 load;
  load(1) = 0.95 * P;
  expect_equilibrium(load, carried(), 1e-9);
}

TEST_F(Solve2D, NoConvergedStepWritesStatusThreeAndNoTable) {
  // Three times the capacity: the first step and its retry at 0.5 fail.
  struct Case {
    const char* name;
    int estkind, pushover, tgtmode;
  };
  const Case cases[] = {{"ordinary", 0, 0, 0}, {"estimation", 2, 0, 0}, {"pushover", 0, 1, 0}, {"target", 0, 0, 1}};
  one_axial_pile();
  GRPDATA.DLFMIN = 0.5;
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_files("." + std::to_string(++n));
    auto& E = ESTCTRL;
    E.ESTKIND = c.estkind;
    E.PUSHOVER = c.pushover;
    E.ESTCOUNT = c.estkind == 2 || c.pushover == 1 ? 3 : 1;
    E.ESTDOF = 1;
    E.ESTPT = 2;
    E.PUSHFAC(1) = 1.5;
    TGTHIST.TGTMODE = c.tgtmode;
    TGTHIST.TGTSTATE = 2;
    ASSERT_EQ(solve(3.0 * kAxCap, 0.0, 0.0), 0);
    EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
    EXPECT_FALSE(has_text(lines(RESFILE), "TABLE L"));
    const Lines sum = lines(SUMFILE);
    if (c.pushover == 1) {
      EXPECT_EQ(sum, (Lines{"", "       N:    1  FACTOR :    1.5000", "    ** SOLUTION NOT ACHIEVED ",
                            "    ** NO CONVERGENCE ON PILE CAP"}));
    } else {
      EXPECT_TRUE(sum.empty());
    }
    if (c.estkind == 2) {
      // The level's failure records: negative index and zeros, and the unit
      // vector of the driven degree of freedom as its flexibility.
      const Lines push = lines(PUSHSCR);
      ASSERT_EQ(push.size(), 2u);
      EXPECT_EQ(push[0].substr(0, 12), "        -2  ");
      EXPECT_EQ(numbers(push[0], 12), (std::vector<double>{0, 0, 0, 0}));
      const Lines pts = lines(CAPPTSCR);
      ASSERT_EQ(pts.size(), 1u);
      EXPECT_EQ(pts[0].substr(0, 12), "         2  ");
      EXPECT_EQ(numbers(pts[0], 12), (std::vector<double>{1, 0, 0}));
    }
    if (c.tgtmode == 1) {
      EXPECT_EQ(TGTHIST.TGTSTATE, -1);
    }
  }
}

TEST_F(Solve2D, FirstStepAboveTheFullLoadRunsNoStep) {
  // DLFAC above 1.0: no force evaluation during the stepping; the result
  // pass reports the unloaded cap for 0 % of the load.
  clay_rows();
  GRPDATA.DLFAC = 2.0;
  ASSERT_EQ(solve(1.0e4, 1.0e3, 0.0), 0);
  EXPECT_TRUE(step_lines().empty());
  EXPECT_TRUE(lines(ITERTRACE).empty());
  EXPECT_EQ(lines(STATFILE), Lines{partial_status("0.00")});
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, "          NUMBER OF ITERATIONS =   0"));
  EXPECT_TRUE(contains(res, blanks(20) + "  RESULTS ARE FOR " + rj("0.00", 8) + "% OF THE TOTAL LOAD"));
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(cap_disp()(k), 0.0) << k;
    EXPECT_EQ(carried()(k), 0.0) << k;
  }
}

TEST_F(Solve2D, CompletionCodeOfAPileEndsTheSolveWithoutStatus) {
  // A pile reaching below the deepest layer: the pile loop's code (13) ends
  // the solve after that evaluation, with no status line and no table.
  const pytest::Soil s{0.04, 10.0, 0.01, 0.5, 0.0};
  layer(1, -grouptest::kCover, 300.0, 1, s, s);
  beam(1, 20, 700.0, 12.0, 1.0e10);
  row2d(1, 1, 0.0, 0.0, 0.0, 1.0, 2);
  axial_curve(2.0e5, 1);
  prepare();
  EXPECT_EQ(solve(1.0e4, 1.0e3, 0.0), 13);
  EXPECT_TRUE(lines(STATFILE).empty());
  EXPECT_FALSE(has_text(lines(RESFILE), "TABLE L"));
}

TEST_F(Solve2D, ScratchFileThatCannotBeOpenedIsARunFileError) {
  // The warning scratch of the base evaluation, then the result scratch of
  // the result pass: either ends the run with code 91 and no status line,
  // so no "ANALYSIS COMPLETED" stands for a solve whose results were not
  // stored.
  clay_rows();
  for (const int unit : {WARNSCR, RESSCR}) {
    SCOPED_TRACE(unit == WARNSCR ? "WARNSCR" : "RESSCR");
    open_files(unit == WARNSCR ? ".w" : ".r");
    renew_block(RUNSTATE);
    FILENAMES.WARNSCR = path(unit == WARNSCR ? "missing/warn.scr" : "warn.scr");
    FILENAMES.RESSCR = path(unit == RESSCR ? "missing/res.scr" : "res.scr");
    EXPECT_EQ(solve(1.0e4, 1.0e3, 0.0), CODE_RUN_FILE_ERROR);
    EXPECT_NE(std::string(RUNSTATE.ERRMSG.trimmed()).find("missing"), std::string::npos) << RUNSTATE.ERRMSG.str();
    EXPECT_TRUE(lines(STATFILE).empty());
  }
}

// ---------------------------------------------------------------- equilibrium

TEST_F(Solve2D, EveryConvergedSolveIsInEquilibriumWithThePiles) {
  // The load at the origin equals what the pile rows carry, each row's head
  // forces times its pile count moved to the origin, as the result pass
  // stored them: an independent route from the solver's own force vector.
  struct Case {
    const char* name;
    void (Solve2D::*model)();
    double lx, ly, mz, dlfac;
  };
  const Case cases[] = {
      {"vertical rows, fixed heads, lateral load", &Solve2D::clay_rows, 3.0e4, 5.0e3, 0.0, 1.0},
      {"battered rows, pinned heads, moment", &Solve2D::batter_pinned, 2.0e4, 2.0e3, 4.0e5, 1.0},
      {"battered rows, pinned heads, in steps", &Solve2D::batter_pinned, 2.0e4, -3.0e3, -2.0e5, 0.25},
      {"mixed rows, uplift and moment", &Solve2D::mixed_rows, -1.5e4, 4.0e3, -3.0e5, 0.5},
      {"mixed rows, moment alone", &Solve2D::mixed_rows, 0.0, 0.0, 6.0e5, 1.0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    GroupModel::TearDown();
    GroupModel::SetUp();
    case_words();
    open_files(std::string(".") + c.name);
    (this->*c.model)();
    GRPDATA.DLFAC = c.dlfac;
    ASSERT_EQ(solve(c.lx, c.ly, c.mz), 0);
    ASSERT_EQ(lines(STATFILE), Lines{kCompleted});
    Vec3 load;
    load(1) = c.lx, load(2) = c.ly, load(3) = c.mz;
    expect_equilibrium(load, carried(), 1e-8);
    // Every row turns with the rigid cap.
    for (int i = 2; i <= GRPSCAL.NGROUP; ++i) EXPECT_DOUBLE_EQ(cap_disp(i)(3), cap_disp(1)(3)) << "row " << i;
  }
}

TEST_F(Solve2D, PassiveResistanceOfTheCapCarriesItsShare) {
  // An embedded cap (the ground line 10 above the heads, cap 6 thick): the
  // soil in front of the cap takes the horizontal load H at depth z of the
  // passive table, so the piles carry the rest: LOAD Y = their Y force + H
  // and MOM Z = their moment + z H.
  clay_rows();
  GRPDATA.KPASSIVE = 1;
  GRPDATA.CAPTHICK = 6.0;
  GRPDATA.CAPWIDTH = 60.0;
  CAPOPTS.STIFFPATH = 0;
  Vec3 load;
  load(1) = 3.0e4, load(2) = 3.0e4, load(3) = 0.0;
  ASSERT_EQ(solve(load(1), load(2), load(3)), 0);
  ASSERT_EQ(lines(STATFILE), Lines{kCompleted});
  const Lines shortres = lines(SHORTRES);
  const auto at = std::find(shortres.begin(), shortres.end(), "* PASSIVE RESISTANCE IN PILE CAP *");
  ASSERT_NE(at, shortres.end());
  ASSERT_NE(at + 1, shortres.end());
  const std::vector<double> hz = numbers(*(at + 1));
  ASSERT_EQ(hz.size(), 2u);
  const double H = hz[0], z = hz[1];
  EXPECT_GT(H, 0.0);
  EXPECT_LT(H, load(2));
  Vec3 piles = carried();
  piles(2) += H;
  piles(3) += z * H;
  expect_equilibrium(load, piles, 1e-7);  // H and z as printed: 8 digits
  EXPECT_TRUE(has_text(lines(RESFILE), "* PASSIVE RESISTANCE IN PILE CAP *"));
}

TEST_F(Solve2D, CapOptionsWithoutPassiveResistanceLetThePilesCarryAll) {
  // The embedded cap of the test above, with the options that apply no
  // passive resistance: KPASSIVE 2 or 3 with STIFFPATH 0 (the load term is
  // zero), STIFFPATH 2 or -1 (no term). The piles carry the whole load, and
  // no report prints a passive-resistance table that would claim one.
  struct Case {
    int kpassive, stiffpath;
  };
  const Case cases[] = {{2, 0}, {3, 0}, {2, 2}, {2, -1}};
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "KPASSIVE " << c.kpassive << " STIFFPATH " << c.stiffpath);
    open_files(".n" + std::to_string(++n));
    GRPSCAL.NGROUP = 0;
    clay_rows();
    GRPDATA.KPASSIVE = c.kpassive;
    GRPDATA.CAPTHICK = 6.0;
    GRPDATA.CAPWIDTH = 60.0;
    CAPOPTS.STIFFPATH = c.stiffpath;
    Vec3 load;
    load(1) = 3.0e4, load(2) = 3.0e4, load(3) = 0.0;
    ASSERT_EQ(solve(load(1), load(2), load(3)), 0);
    ASSERT_EQ(lines(STATFILE), Lines{kCompleted});
    expect_equilibrium(load, carried(), 1e-7);
    for (const int unit : {RESFILE, SUMFILE, SHORTRES})
      EXPECT_FALSE(has_text(lines(unit), "* PASSIVE RESISTANCE IN PILE CAP *")) << "unit " << unit;
  }
}

TEST_F(Solve2D, PointOfDefinitionHoldsItsPrescribedDisplacement) {
  // At the point (x, y) = (10, 30) the vertical load and the moment are
  // given and the horizontal displacement is prescribed. The piles carry the
  // given vertical load, the point moves by the prescribed amount, and the
  // moment about the point of what the piles carry is the given moment.
  batter_pinned();
  LCASEAUX.LCPTFLAG(1) = 1;
  const double x = 10.0, y = 30.0, V0 = 2.0e4, M0 = 1.5e5, delta = 0.05;
  A_(1) = V0, A_(3) = M0;
  B_(2) = delta;
  C_(1) = x, C_(2) = y;
  D_(1) = 1, D_(2) = 0, D_(3) = 1;
  GRPDATA.DLFAC = 0.5;
  Vec6 F;  // the loads at the origin: the given ones moved there
  F(1) = V0, F(3) = M0 - y * V0;
  int code = 0, kind = 0, ipr = 0;
  GRPSOLV2D(kind, ipr, code, R4_, R5_, F, A_, B_, C_, D_);
  ASSERT_EQ(code, 0);
  ASSERT_EQ(lines(STATFILE), Lines{kCompleted});
  const Vec3 U = cap_disp();
  EXPECT_NEAR(U(2) + x * U(3), delta, 1e-9);
  EXPECT_EQ(B_(2), delta);  // the prescribed value of the reported fraction, 1.0
  const Vec3 s = carried();
  EXPECT_NEAR(s(1), V0, 1e-6 * V0);
  EXPECT_GT(std::fabs(s(2)), 1.0e3);  // the reaction at the point
  EXPECT_NEAR(s(3) - x * s(2) + y * s(1), M0, 1e-6 * (M0 + 100.0 * std::fabs(s(2))));
  const Lines res = lines(RESFILE);
  EXPECT_TRUE(contains(res, "     * POINT OF DEFINITION DISPLACEMENT/LOADS *"));
  EXPECT_TRUE(has_text(starting(lines(ITERTRACE), "SE  "), "SE  6"));
}

// ---------------------------------------------------------------- linearity, symmetry, threads

TEST_F(Solve2D, LinearSpringsGiveDisplacementsProportionalToTheLoad) {
  // On linear springs the cap displacement is K^-1 P: independent of the
  // number of load steps, and twice the load gives twice the displacement.
  // The axial force of a pile changes its lateral stiffness (the
  // beam-column effect), so here the rows pass no axial force (axial-load
  // factor 0): the battered rows carry the vertical load by bending.
  linear_rows();
  for (int i = 1; i <= 3; ++i) PILEARR.AXLFACT(i) = 0.0;
  const double lx = 5.0e3, ly = 4.0e3, mz = -2.0e5;
  ASSERT_EQ(solve(lx, ly, mz), 0);
  const Vec3 u1 = cap_disp();
  GRPDATA.DLFAC = 0.2;
  ASSERT_EQ(solve(lx, ly, mz), 0);
  const Vec3 u5 = cap_disp();
  GRPDATA.DLFAC = 1.0;
  ASSERT_EQ(solve(2.0 * lx, 2.0 * ly, 2.0 * mz), 0);
  const Vec3 u2 = cap_disp();
  for (int k = 1; k <= 3; ++k) {
    ASSERT_NE(u1(k), 0.0) << k;
    EXPECT_NEAR(u5(k), u1(k), 1e-8 * std::fabs(u1(k))) << k;
    EXPECT_NEAR(u2(k), 2.0 * u1(k), 1e-8 * std::fabs(u1(k))) << k;
  }
}

TEST_F(Solve2D, SymmetricGroupUnderVerticalLoadNeitherTurnsNorSways) {
  // Rows mirrored about the cap centre line (battered outwards each way)
  // under a vertical load: no rotation, no horizontal movement, equal axial
  // forces and opposite horizontal forces in the mirrored rows.
  soft_clay(2000.0);
  beam(1, 40, 400.0, 14.0, 2.0e10);
  row2d(1, 1, 0.0, -40.0, -10.0, 2.0, 2);
  row2d(2, 1, 0.0, 0.0, 0.0, 1.0, 2);
  row2d(3, 1, 0.0, 40.0, 10.0, 2.0, 2);
  axial_curve(3.0e5, 3);
  prepare();
  ASSERT_EQ(solve(6.0e4, 0.0, 0.0), 0);
  const Vec3 u = cap_disp();
  EXPECT_GT(u(1), 0.0);
  EXPECT_LE(std::fabs(u(2)), 1e-12 * u(1));
  EXPECT_LE(std::fabs(u(3)), 1e-12 * u(1) / 40.0);
  const auto& P = WRKARR.PTOPRES2;  // pile axes: 4 axial force, 5 lateral force, 6 moment
  EXPECT_NEAR(P(1, 4), P(3, 4), 1e-9 * std::fabs(P(1, 4)));
  EXPECT_NEAR(P(1, 5), -P(3, 5), 1e-9 * std::fabs(P(1, 4)));
  EXPECT_NEAR(P(1, 6), -P(3, 6), 1e-9 * std::fabs(P(1, 4)) * 40.0);
  const auto& G = WRKARR.PTOPRES1;
  EXPECT_NEAR(G(1, 5), -G(3, 5), 1e-9 * std::fabs(G(1, 4)));
}

TEST_F(Solve2D, SameNumbersAndTablesOnAnyTeamSize) {
  // The solve, its reports and its stored pile results do not depend on the
  // number of threads of the pile loops.
  mixed_rows();
  GRPDATA.IPRINT = 2;
  GRPDATA.DLFAC = 0.5;
  std::map<int, Lines> first;
  std::vector<double> first_ptop;
  for (const int team : {1, 2, 8}) {
    SCOPED_TRACE(::testing::Message() << "NTHRUSER " << team);
    RUNOPTS.NTHRUSER = team;
    CAPENVS.KSTORE = 1;
    open_files(".t" + std::to_string(team));
    ASSERT_EQ(solve(-1.5e4, 4.0e3, -3.0e5), 0);
    std::vector<double> ptop;
    for (int i = 1; i <= GRPSCAL.NGROUP; ++i)
      for (int q = 1; q <= 7; ++q) ptop.push_back(WRKARR.PTOPRES1(i, q));
    std::map<int, Lines> now;
    for (const int unit : {RESFILE, SUMFILE, SHORTRES, STATFILE, ITERTRACE, SUMSCR, RUNLOG}) now[unit] = lines(unit);
    if (team == 1) {
      first = now;
      first_ptop = ptop;
      continue;
    }
    for (const auto& [unit, text] : now) EXPECT_EQ(text, first.at(unit)) << "unit " << unit;
    ASSERT_EQ(ptop.size(), first_ptop.size());
    for (std::size_t k = 0; k < ptop.size(); ++k)
      EXPECT_EQ(std::bit_cast<std::uint64_t>(ptop[k]), std::bit_cast<std::uint64_t>(first_ptop[k])) << k;
  }
}

TEST_F(Solve2D, SoilMovementAlongAPileDelaysTheTestToTheTwelfthIteration) {
  // The soil movement along a pile is ramped in over the first ten
  // iterations of each step: no step converges before its twelfth.
  clay_rows();
  soil_movement_along_row2(0.2, 200.0);
  GRPDATA.DLFAC = 0.5;
  ASSERT_EQ(solve(1.0e4, 0.0, 0.0), 0);
  const Lines log = lines(RUNLOG);
  ASSERT_EQ(starting(log, "     STEP ").size(), 2u);
  // The last iteration of each step.
  std::vector<int> last;
  for (const auto& l : log) {
    if (l.rfind("     STEP ", 0) == 0) last.push_back(0);
    if (l.rfind("     ITERATION ", 0) == 0) last.back() = std::stoi(l.substr(15));
  }
  ASSERT_EQ(last.size(), 2u);
  EXPECT_GE(last[0], 12);
  EXPECT_GE(last[1], 12);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
}

TEST_F(Solve2D, SoilMovementIsBroughtInByTenthsOverTenIterations) {
  // Linear springs, no axial force in the lateral analyses: the group force
  // is linear in the cap displacement and in the soil movement, so each
  // iteration solves exactly for the movement of its ramp value. The ramp
  // reaches a further tenth of the movement in each of iterations 1 to 10
  // (equal increments: no cap load, so iteration 1 moves only by its tenth)
  // and stays there, so iterations 11 and 12 find nothing left to do. The
  // tolerance is loose: the first test, in iteration 12, passes.
  linear_rows();
  for (int i = 1; i <= 3; ++i) PILEARR.AXLFACT(i) = 0.0;
  soil_movement_along_row2(0.5, 300.0);
  GRPDATA.TOLCAP = 1.0e-2;
  ASSERT_EQ(solve(0.0, 0.0, 0.0), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(step_iterations(log), std::vector<int>{12});
  const std::vector<double> inc = measures(log, "IncDsp");
  ASSERT_EQ(inc.size(), 12u);
  ASSERT_GT(inc[0], 1.0e-4);
  for (int n = 2; n <= 10; ++n) EXPECT_NEAR(inc[n - 1], inc[0], 1e-4 * inc[0]) << "iteration " << n;
  for (int n = 11; n <= 12; ++n) EXPECT_LT(inc[n - 1], 1e-7 * inc[0]) << "iteration " << n;
}

// ---------------------------------------------------------------- Newton path

TEST_F(Solve2D, LinearCapRowConvergesInThreeIterations) {
  // Linear springs with the cap as a pile row. Iteration 1 starts from the
  // unloaded state, where the tangent is exact but for the axial forces not
  // yet present (their effect on bending couples DISP X into the lateral
  // rows: K(2,1), K(3,1) but not K(1,2), K(1,3)). Iteration 2 takes that
  // unsymmetric tangent as it is and lands on the solution; iteration 3
  // finds an increment of round-off size. A wrong cap derivative, or a
  // tangent made symmetric after the first iteration, costs iterations.
  linear_cap_rows();
  ASSERT_EQ(solve(4.0e4, 1.0e4, 0.0), 0);
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(step_iterations(log), std::vector<int>{3});
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    3"));
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  // The tangent of iteration 2 is unsymmetric, as the trace shows it.
  const Lines ss = starting(lines(ITERTRACE), "SS  ");
  ASSERT_EQ(ss.size(), 9u);
  const std::vector<double> row2 = numbers(ss[4], 5), row1 = numbers(ss[3], 5);
  ASSERT_EQ(row2.size(), 3u);
  EXPECT_EQ(row1[1], 0.0);
  EXPECT_GT(std::fabs(row2[0]), 1.0);
}

TEST_F(Solve2D, IterationLimitCountsTheUntestedFirstIteration) {
  // MAXITCAP n allows iterations 1 .. n + 1: the first is never tested, so
  // MAXITCAP 1 gives one tested iteration. Models: linear rows without
  // axial force (the first tangent is exact: converges in iteration 2), the
  // linear cap row (3 iterations, above), and the clay rows (7 iterations).
  // A step stopped early fails (its last increment still does work: no
  // acceptance) and is halved once to 0.5, which fails the same way; then
  // no step has converged.
  struct Case {
    const char* why;
    int model;  // 0 linear rows without axial force, 1 linear cap row, 2 clay rows
    int maxitcap;
    std::vector<int> iters;  // last iteration of each step and retry
    bool converged;
  };
  const Case cases[] = {
      {"MAXITCAP 1: the second iteration passes", 0, 1, {2}, true},
      {"MAXITCAP 1: the second iteration fails, and so does the retry", 1, 1, {2, 2}, false},
      {"MAXITCAP 2: the third iteration passes", 1, 2, {3}, true},
      {"MAXITCAP 6: the seventh iteration passes", 2, 6, {7}, true},
      {"MAXITCAP 3: the fourth iteration fails, and so does the retry", 2, 3, {4, 4}, false},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    open_files(".m" + std::to_string(++n));
    GRPSCAL.NGROUP = 0;
    GRPDATA.KPASSIVE = 0;
    CAPOPTS.STIFFPATH = 0;
    Vec3 load;
    if (c.model == 0) {
      linear_rows();
      for (int i = 1; i <= 3; ++i) PILEARR.AXLFACT(i) = 0.0;
      load(1) = 5.0e3, load(2) = 4.0e3, load(3) = -2.0e5;
    } else if (c.model == 1) {
      linear_cap_rows();
      load(1) = 4.0e4, load(2) = 1.0e4;
    } else {
      clay_rows();
      load(1) = 4.0e4, load(2) = 1.0e4;
    }
    GRPDATA.MAXITCAP = c.maxitcap;
    GRPDATA.DLFMIN = 0.5;
    ASSERT_EQ(solve(load(1), load(2), load(3)), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(step_iterations(log), c.iters);
    EXPECT_FALSE(has_text(log, "ACCEPTED AT THE ITERATION LIMIT"));
    if (c.converged) {
      EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    } else {
      EXPECT_EQ(lines(STATFILE), Lines{"    3 NO CONVERGENCE ON PILE CAP"});
      EXPECT_TRUE(contains(log, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER," +
                                    rj(std::to_string(c.maxitcap), 5) + "  ITERATIONS"));
    }
  }
}

TEST_F(Solve2D, AlternativeTolerancesAreAnotherWayToPass) {
  // The clay rows need 7 iterations by TOLCAP. With ICONVALT 1 a largest
  // increment within CAPTOLDEF and a rotation increment within CAPTOLROT
  // pass as well, each only for its own measure, and only at a state that
  // balances its load: tolerances far above any increment pass the first
  // state within the balance bound, iteration 5 (the states of iterations
  // 2 to 4 leave 14 %, 3 % and 0.2 % of the load unbalanced). Without
  // ICONVALT they are not read. Every accepted state carries the load.
  struct Case {
    int iconvalt;
    double captoldef, captolrot;
    int iters;  // of the one step
  };
  const Case cases[] = {{1, 1.0, 1.0, 5}, {1, 1.0, 0.0, 7}, {1, 0.0, 1.0, 7}, {0, 1.0, 1.0, 7}};
  clay_rows();
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "ICONVALT " << c.iconvalt << " CAPTOLDEF " << c.captoldef
                                      << " CAPTOLROT " << c.captolrot);
    open_files(".a" + std::to_string(++n));
    RUNOPTS.ICONVALT = c.iconvalt;
    RUNOPTS.CAPTOLDEF = c.captoldef;
    RUNOPTS.CAPTOLROT = c.captolrot;
    ASSERT_EQ(solve(4.0e4, 1.0e4, 0.0), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(step_iterations(log), std::vector<int>{c.iters});
    EXPECT_EQ(!starting(log, "                   - MaxDsp ").empty(), c.iconvalt == 1);
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    Vec3 load;
    load(1) = 4.0e4;
    load(2) = 1.0e4;
    expect_equilibrium(load, carried(), kBalanceBound);
  }
}

// ---------------------------------------------------------------- stalled steps

// The first line of the acceptance warning of load step `step` at fraction
// `tcur` (F10.4).
std::string accepted_line(int step, const std::string& tcur) {
  return "     ** WARNING **  LOAD STEP" + rj(std::to_string(step), 5) + ", TCUR" + rj(tcur, 10) +
         ": ACCEPTED AT THE ITERATION LIMIT,";
}

TEST_F(Solve2D, StepStalledOnRoundOffIsAcceptedWithAWarning) {
  // The mirrored rows under a vertical load of 15/16 of their capacity, in
  // steps of 1/8. One unit of round-off in the moment sum seeds a sway; on
  // the quarter-power curve the central-difference tangent underrates the
  // lateral stiffness near zero deflection, so the seed grows until DISP Y
  // and ROT Z cycle about zero with the size of the difference step while
  // DISP X has converged. ErrRot of a cycle about zero stays above 1, so
  // from step 4 on no step can pass its test; with DLFMIN 0.1 the failed step 4
  // would not even be halved and the stepping alone ends at 37.50 %. Step 3
  // moves onto the second piece of the axial curve and passes its test at
  // its third iteration with the sway seeded: its heads carry 357 lb across,
  // all one way, against no load across, which is no balance, so it iterates
  // on into the same cycle. The last increment of such a step undoes the
  // one before and moves no pile head by more than the difference step:
  // each of steps 3 to 8 is accepted with a warning, and the whole load is
  // carried.
  stalling_rows();
  const double P = 7.5 * kHardCap;
  ASSERT_EQ(solve(P, 0.0, 0.0), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  const Lines log = lines(RUNLOG);
  // Steps 3 to 8 end at the limit, MAXITCAP + 1.
  const std::vector<int> iters = {2, 2, 11, 11, 11, 11, 11, 11};
  ASSERT_EQ(step_iterations(log), iters);
  // Steps 3 to 8 did fail their test in the last iteration: a true stall.
  const std::vector<double> errrot = measures(log, "ErrRot");
  std::size_t end = 0;
  for (int step = 1; step <= 8; ++step) {
    end += static_cast<std::size_t>(iters[step - 1]);
    ASSERT_LE(end, errrot.size());
    if (step >= 3) { EXPECT_GT(errrot[end - 1], 0.1) << "step " << step; }
  }
  const Lines accepted = {accepted_line(3, "0.3750"), accepted_line(4, "0.5000"), accepted_line(5, "0.6250"),
                          accepted_line(6, "0.7500"), accepted_line(7, "0.8750"), accepted_line(8, "1.0000")};
  EXPECT_EQ(starting(log, "     ** WARNING **  LOAD STEP"), accepted);
  const Lines res = lines(RESFILE);
  EXPECT_EQ(starting(res, "     ** WARNING **  LOAD STEP"), accepted);
  const auto first = std::find(res.begin(), res.end(), accepted[0]);
  ASSERT_NE(first, res.begin());
  EXPECT_EQ(*(first - 1), "");
  EXPECT_TRUE(contains(res, "          NUMBER OF ITERATIONS =  11"));
  // The accepted state balances the load. DISP X has converged: the piles
  // carry the vertical load. What they carry across (the stored pile-top
  // forces, summed) leaves an imbalance r that does at most TOLCAP times
  // the work of the step's first iteration over the step's last increment
  // (both from the trace: "DDV" increments, "DFV" residuals), and is within
  // TOLCAP of the load in every component: the state accepted is the one
  // between the cycle's ends where the cap is in equilibrium. The sway
  // itself is below the difference step h. The trace of each accepted step
  // ends with one block more, the state accepted: its residual is the one
  // the piles leave.
  Vec3 load;
  load(1) = P;
  const Vec3 got = carried();
  EXPECT_NEAR(got(1), P, 1e-9 * P);
  const Lines ddv = starting(lines(ITERTRACE), "DDV  "), dfv = starting(lines(ITERTRACE), "DFV  ");
  ASSERT_EQ(ddv.size(), end + 6);
  ASSERT_EQ(dfv.size(), end + 6);
  const std::size_t last = end + 5;  // the accepted block of step 8
  const std::vector<double> du1 = numbers(ddv[last - 11], 5), r1 = numbers(dfv[last - 11], 5);
  const std::vector<double> du = numbers(ddv[last - 1], 5), racc = numbers(dfv[last], 5);
  ASSERT_EQ(racc.size(), 3u);
  for (int k = 1; k <= 3; ++k) EXPECT_NEAR(racc[k - 1], load(k) - got(k), 1e-4 * P) << k;
  ASSERT_EQ(du1.size(), 3u);
  ASSERT_EQ(du.size(), 3u);
  double work1 = 0.0, work = 0.0;
  for (int k = 1; k <= 3; ++k) {
    work1 += du1[k - 1] * r1[k - 1];
    work += du[k - 1] * (load(k) - got(k));
  }
  EXPECT_GT(std::fabs(work), 0.0);
  EXPECT_LE(std::fabs(work), 1.0e-5 * std::fabs(work1));
  expect_equilibrium(load, got, 1.0e-5);
  const Vec3 u = cap_disp();
  EXPECT_LT(std::fabs(u(2)), 1.0e-5);
}

TEST_F(Solve2D, StallAtSmallLoadStepsIsAcceptedToo) {
  // The mirrored rows under a third of the load above (2.5 kHardCap) in the
  // same steps of 1/8: the work of a step's first iteration is a ninth of
  // what it is there, while the round-off cycle of the sway is as large as
  // before, and it starts already in step 2: that step's relative test
  // passes with the seeded sway leaving some 240 lb across unbalanced, 2e-3
  // of its load, which is no balance, so it iterates on. The cycle is what
  // the rule looks at, not the work (2.7e-4 of the first iteration's): the
  // stall of step 2 is accepted and the whole load is carried.
  stalling_rows();
  const double P = 2.5 * kHardCap;
  ASSERT_EQ(solve(P, 0.0, 0.0), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  const Lines log = lines(RUNLOG);
  const Lines accepted = starting(log, "     ** WARNING **  LOAD STEP");
  ASSERT_FALSE(accepted.empty());
  EXPECT_EQ(accepted.front(), accepted_line(2, "0.2500"));
  EXPECT_EQ(accepted.back(), accepted_line(8, "1.0000"));
  // The accepted state carries the load.
  EXPECT_NEAR(carried()(1), P, 1e-9 * P);
  Vec3 load;
  load(1) = P;
  expect_equilibrium(load, carried(), 1.0e-5);
  EXPECT_LT(std::fabs(cap_disp()(2)), 1.0e-5);
}

TEST_F(Solve2D, DirectSolveWithASmallSwayLoadIsAcceptedToo) {
  // No stepping: the mirrored rows under 7/8 of the load above, plus 1 lb
  // or 100 lb across, stall in the same way in the one step (halving the
  // increment alone, without accepting a stall, would converge no step:
  // status 3), and the step is accepted.
  stiff_clay_rows();
  GRPDATA.DLFMIN = 0.5;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.TOLCAP = 1.0e-5;
  for (const double across : {1.0, 100.0}) {
    SCOPED_TRACE(::testing::Message() << "LOAD Y " << across);
    open_files(".y" + std::to_string(static_cast<int>(across)));
    ASSERT_EQ(solve(6.5625 * kHardCap, across, 0.0), 0);
    EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
    const Lines log = lines(RUNLOG);
    EXPECT_EQ(step_iterations(log), std::vector<int>{11});
    EXPECT_EQ(starting(log, "     ** WARNING **  LOAD STEP"), Lines{accepted_line(1, "1.0000")});
    Vec3 load;
    load(1) = 6.5625 * kHardCap;
    load(2) = across;
    expect_equilibrium(load, carried(), 1.0e-5);
  }
}

TEST_F(Solve2D, EquivalentStiffnessAfterAnAcceptedStepIsThatOfTheStateReported) {
  // The direct solve above with 1 lb across, as a finished target-deflection
  // level: its one step is accepted at the iteration limit, and the
  // equivalent stiffness at the origin that the pass writes belongs to the
  // state it reports (R5): the central differences of the group force
  // vector there, with the solver's steps (1e-5 in and 1e-8 rad, the
  // single-precision values), not the tangent of the cycle's last iterate,
  // whose sway on the steep curve is another. Entries are compared to the
  // 5 digits written, against the scale of their row and column.
  stiff_clay_rows();
  GRPDATA.DLFMIN = 0.5;
  GRPDATA.MAXITCAP = 10;
  GRPDATA.TOLCAP = 1.0e-5;
  finished_target_level();
  ASSERT_EQ(solve(6.5625 * kHardCap, 1.0, 0.0), 0);
  EXPECT_EQ(starting(lines(RUNLOG), "     ** WARNING **  LOAD STEP"), Lines{accepted_line(1, "1.0000")});
  const Lines eq = lines(EQSTFFILE);
  ASSERT_GE(eq.size(), 4u);
  ASSERT_EQ(eq[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
  Vec3 U;
  for (int k = 1; k <= 3; ++k) U(k) = R5_(k);
  const double h = 9.9999997473787516e-06, d = 1.0000000222353253e-08;
  Mat3 K;
  for (int j = 1; j <= 3; ++j) {
    const double e = j < 3 ? h : d;
    Vec3 a = U, b = U, Fa, Fb;
    a(j) -= e;
    b(j) += e;
    int code = 0;
    FVEC2D(Fa, a, code);
    FVEC2D(Fb, b, code);
    ASSERT_EQ(code, 0);
    for (int i = 1; i <= 3; ++i) K(i, j) = 0.5 * (Fb(i) - Fa(i)) / e;
  }
  for (int i = 1; i <= 3; ++i) {
    const std::vector<double> row = numbers(eq[static_cast<std::size_t>(i)]);
    ASSERT_EQ(row.size(), 3u) << eq[static_cast<std::size_t>(i)];
    for (int j = 1; j <= 3; ++j)
      EXPECT_NEAR(row[static_cast<std::size_t>(j - 1)], K(i, j),
                  1e-4 * std::sqrt(std::fabs(K(i, i) * K(j, j))))
          << "K(" << i << ", " << j << ")";
  }
}

TEST_F(Solve2D, StepNearCapacityStillCorrectingIsNotAccepted) {
  // The mirrored rows under 7/8 of their vertical capacity and 100 kips
  // across, the whole load in one step that is never halved (DLFMIN 1).
  // Newton needs six iterations after the first to settle. Stopped at
  // MAXITCAP 4, the fifth iteration still corrects the sway by 2.1e-3 in
  // against a residual of 4.5 kips across (4.5 % of the load), and by 6.4e-5
  // in against 0.14 kips at MAXITCAP 5: neither is the cycle of the
  // difference step, however small the work of the increment beside that of
  // the large vertical displacement, so the step fails (status 3, no
  // acceptance). With MAXITCAP 6 it converges by its own test, and its state
  // balances the load.
  struct Case {
    int maxit;
    bool converged;
  };
  for (const Case c : {Case{4, false}, Case{5, false}, Case{6, true}}) {
    SCOPED_TRACE(c.maxit);
    stiff_clay_rows();
    GRPDATA.DLFAC = 1.0;
    GRPDATA.DLFMIN = 1.0;
    GRPDATA.MAXITCAP = c.maxit;
    GRPDATA.TOLCAP = 1.0e-5;
    open_files(".n" + std::to_string(c.maxit));
    Vec3 load;
    load(1) = 7.0 * kHardCap;
    load(2) = 1.0e5;
    ASSERT_EQ(solve(load(1), load(2), 0.0), 0);
    const Lines log = lines(RUNLOG);
    EXPECT_FALSE(has_text(log, "ACCEPTED AT THE ITERATION LIMIT"));
    EXPECT_EQ(lines(STATFILE), Lines{c.converged ? kCompleted : "    3 NO CONVERGENCE ON PILE CAP"});
    if (c.converged) {
      EXPECT_EQ(step_iterations(log), std::vector<int>{7});
      expect_equilibrium(load, carried(), 1e-6);
    } else {
      EXPECT_EQ(step_iterations(log), std::vector<int>{c.maxit + 1});
      EXPECT_TRUE(has_text(log, "PILE CAP DISPL DOES NOT CONVERGE AFTER,"));
    }
  }
}

TEST_F(Solve2D, PartialSolutionCountsTheIterationsOfTheReportedStep) {
  // One pile on the hardening axial curve under 0.8 kHardCap in steps of
  // 1/4. Step 1 stays on the first straight piece of the curve: the second
  // iteration passes. Step 2 crosses onto the next piece: its second
  // iteration still corrects by more than half the work of its first, so
  // with MAXITCAP 1 it fails and is not halved (DLFMIN 0.25). The report
  // counts the 2 iterations of step 1, the fraction it shows.
  elastic_soil(2000.0, 100.0);
  beam(1, 40, 400.0, 12.0, 1.0e10);
  row2d(1, 1, 0.0, 0.0, 0.0, 1.0, 2);
  hardening_axial_curve(1);
  prepare();
  GRPDATA.DLFAC = 0.25;
  GRPDATA.DLFMIN = 0.25;
  GRPDATA.MAXITCAP = 1;
  GRPDATA.TOLCAP = 1.0e-5;
  ASSERT_EQ(solve(0.8 * kHardCap, 0.0, 0.0), 0);
  EXPECT_EQ(lines(STATFILE), Lines{partial_status("25.00")});
  const Lines log = lines(RUNLOG);
  EXPECT_EQ(step_iterations(log), (std::vector<int>{2, 2}));
  EXPECT_TRUE(contains(log, "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS"));
  EXPECT_TRUE(contains(log, "          NUMBER OF GLOBAL ITERATIONS =    2"));
  EXPECT_TRUE(contains(lines(RESFILE), "          NUMBER OF ITERATIONS =   2"));
  EXPECT_NEAR(cap_disp()(1), 0.2 / 0.3 * 0.02, 1e-12);  // 0.2 kHardCap on the first piece
}

// ---------------------------------------------------------------- end passes

TEST_F(Solve2D, EstimationRecordsAreTheFlexibilityOfTheDrivenDof) {
  // A flexibility estimation drives DOF 2: its records hold the load, the
  // displacements and the displacements per unit load, which an ordinary
  // solve of the same load confirms.
  linear_rows();
  const double P = 5.0e3;
  ASSERT_EQ(solve(0.0, P, 0.0), 0);
  const Vec3 u = cap_disp();
  open_files(".est");
  auto& E = ESTCTRL;
  E.ESTKIND = 2;
  E.ESTCOUNT = 4;
  E.ESTDOF = 2;
  E.ESTPT = 3;
  ASSERT_EQ(solve(0.0, P, 0.0), 0);
  EXPECT_EQ(lines(STATFILE), Lines{kCompleted});
  EXPECT_FALSE(has_text(lines(RESFILE), "TABLE L"));
  const Lines push = lines(PUSHSCR);
  ASSERT_EQ(push.size(), 2u);
  EXPECT_EQ(push[0].substr(0, 12), "         3  ");
  const std::vector<double> first = numbers(push[0], 12), flex = numbers(push[1], 12);
  ASSERT_EQ(first.size(), 4u);
  ASSERT_EQ(flex.size(), 3u);
  EXPECT_EQ(first[0], P);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_NEAR(first[k], u(k), 1e-7 * std::fabs(u(k))) << k;
    EXPECT_NEAR(flex[k - 1], u(k) / P, 1e-7 * std::fabs(u(k) / P)) << k;
  }
  const Lines pts = lines(CAPPTSCR);
  ASSERT_EQ(pts.size(), 1u);
  EXPECT_EQ(pts[0], push[1]);
  // The progress message counts the degrees of freedom.
  EXPECT_EQ(file("progress.txt").at(1).substr(0, 50), " DOF:  2/  3 STEP:    1 TCUR:    1.0000 ITERATION:");
}

TEST_F(Solve2D, PushoverPassReportsTheConvergedLoadWithTheConvergedDisplacement) {
  // A pushover point solved only to 0.625 of its load: the cap load handed
  // back is the load of that fraction, not the load of the step that failed
  // (0.6875), and the status line says the fraction the stored results
  // carry: the point stopped short.
  one_axial_pile();
  GRPDATA.DLFAC = 0.125;
  GRPDATA.DLFMIN = 0.0625;
  auto& E = ESTCTRL;
  E.PUSHOVER = 1;
  E.ESTCOUNT = 3;
  E.ESTDOF = 1;
  E.PUSHFAC(1) = 1.0;
  const double P = kAxCap / 0.65;
  ASSERT_EQ(solve(P, 0.0, 0.0), 0);
  EXPECT_EQ(R4_(1), 0.625 * P);
  EXPECT_EQ(R4_(2), 0.0);
  EXPECT_NEAR(R5_(1), 0.625 * P / kAxCap, 1e-9);
  EXPECT_EQ(ANLFLAGS.IRESPASS, 0);
  EXPECT_EQ(lines(STATFILE), Lines{partial_status("62.50")});
  // The results stored belong to the same fraction.
  Vec3 load;
  load(1) = 0.625 * P;
  expect_equilibrium(load, carried(), 1e-9);
}

TEST_F(Solve2D, TargetDeflectionPassFollowsItsState) {
  // The deflection reached at the target DOF against the target: state 2
  // outside the tolerance asks for another trial (status 10), inside it
  // finishes the level (state 0) with the equivalent stiffness; state 1
  // finishes whatever the error, but outside the tolerance its status line
  // says that the last trial missed the target (status 11, with the
  // deflection reached, the target and the error); state 3 finishes; state
  // 0 is an ordinary result pass. A target of 0 is measured by the absolute
  // error.
  linear_rows();
  const double P = 5.0e3;
  ASSERT_EQ(solve(0.0, P, 0.0), 0);
  const double reached = cap_disp()(2);
  ASSERT_GT(reached, 0.0);
  struct Case {
    const char* name;
    int state;
    double target, tol;
    int after;        // TGTSTATE after the solve
    int status;       // the status line: 1, 10 or 11
    const char* log;  // piece of the runtime log line, "" for none
  };
  const Case cases[] = {
      {"state 2 outside", 2, 2.0 * reached, 1.0, 2, 10, "STIFFNESS ESTIMATION,  COMPUTED DEF.: "},
      {"state 2 inside", 2, 1.001 * reached, 1.0, 0, 1, "STIFFNESS ESTIMATION,  COMPUTED DEF.: "},
      {"state 1 outside", 1, 2.0 * reached, 1.0, 1, 11,
       "STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: "},
      {"state 1 inside", 1, 1.001 * reached, 1.0, 1, 1,
       "STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: "},
      {"state 3", 3, 2.0 * reached, 1.0, 0, 1, ""},
      {"state 0", 0, 2.0 * reached, 1.0, 0, 1, ""},
      {"target 0", 2, 0.0, 200.0 * reached, 0, 1, "STIFFNESS ESTIMATION,  COMPUTED DEF.: "},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    open_files("." + std::to_string(++n));
    auto& T = TGTHIST;
    T.TGTMODE = 1;
    T.TGTDOF = 2;
    T.TGTSTATE = c.state;
    T.TGTDISP = c.target;
    T.TGTTOL = c.tol;
    T.TGTREACH = -1.0;
    R4_.fill(-1.0);
    R5_.fill(-1.0);
    ASSERT_EQ(solve(0.0, P, 0.0), 0);
    EXPECT_EQ(T.TGTSTATE, c.after);
    EXPECT_NEAR(T.TGTREACH, reached, 1e-9 * reached);
    // "(I5,' STIFFNESS ESTIMATION, ',' MAX. ITER. REACHED, ',' COMPUTED DEF.: ',F11.4,' TARGET DEF.: ',
    // F11.4,' ERROR(%): ',F11.4)"; the target is twice the deflection reached, so the error is 50 %.
    char missed[160];
    std::snprintf(
        missed, sizeof missed,
        "   11 STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: %11.4f TARGET DEF.: %11.4f "
        "ERROR(%%):     50.0000",
        reached, c.target);
    EXPECT_EQ(lines(STATFILE), Lines{c.status == 10   ? "    10 ANALYSIS COMPLETED"
                                     : c.status == 11 ? missed
                                                      : kCompleted});
    EXPECT_NEAR(R5_(2), reached, 1e-9 * reached);
    EXPECT_EQ(R4_(2), P);
    const Lines log = lines(RUNLOG);
    const Lines eq = lines(EQSTFFILE);
    const bool table_l = has_text(lines(RESFILE), "TABLE L");
    if (c.state == 0) {
      EXPECT_TRUE(table_l);
      EXPECT_TRUE(eq.empty());
      continue;
    }
    EXPECT_FALSE(table_l);
    if (*c.log != '\0') {
      const Lines est = starting(log, std::string("     ") + c.log);
      ASSERT_EQ(est.size(), 1u);
      // Reached, target and error in percent: each a number (no overflow
      // asterisks, no NaN or infinity).
      const std::string& l = est[0];
      const auto p1 = l.find("DEF.: "), p2 = l.find("TARGET DEF.: "), p3 = l.find("ERROR(%): ");
      ASSERT_TRUE(p1 != std::string::npos && p2 != std::string::npos && p3 != std::string::npos) << l;
      const double got[3] = {std::stod(l.substr(p1 + 6, 11)), std::stod(l.substr(p2 + 13, 11)),
                             std::stod(l.substr(p3 + 10, 11))};
      const double err = c.target != 0.0 ? std::fabs((reached - c.target) / c.target) : std::fabs(reached);
      EXPECT_NEAR(got[0], reached, 1e-4);
      EXPECT_NEAR(got[1], c.target, 1e-4);
      EXPECT_NEAR(got[2], 100.0 * err, 1e-4);
    } else {
      EXPECT_FALSE(has_text(log, "STIFFNESS ESTIMATION"));
    }
    if (c.status == 10) {
      EXPECT_TRUE(eq.empty());
    } else {
      ASSERT_EQ(eq.size(), 4u + grouptest::eqstf_pile_lines());
      EXPECT_EQ(eq[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
      EXPECT_EQ(eq[4], "* PILE GROUP *     1");
    }
  }
}

TEST_F(Solve2D, ReductionFactorTableNamesHowTheFactorsWereFound) {
  struct Case {
    int kredfac;
    std::string second;
  };
  // A plane model has one direction: 2 and 4 act as entered; 3 is the
  // estimate for the defined movement, 1 that for the cap's movement.
  const Case cases[] = {
      {4, "       AS ENTERED IN THE ARRANGEMENT OF PILE GROUPS"},
      {2, "       AS ENTERED IN THE ARRANGEMENT OF PILE GROUPS"},
      {3, "       USING A PREDEFINED MOVEMENT" + blanks(7) + blanks(33)},
      {1, "       ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"},
  };
  clay_rows();
  PILEARR.PMULT(2) = 0.75;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kredfac);
    open_files(".k" + std::to_string(c.kredfac));
    GRPSCAL.KREDFAC = c.kredfac;
    ASSERT_EQ(solve(0.0, 0.0, 0.0), 0);
    const Lines res = lines(RESFILE);
    Lines head = {"", "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS", c.second};
    if (c.kredfac != 3) head.push_back(blanks(7) + blanks(33));
    head.push_back("            GROUP NO     P-FACTOR     Y-FACTOR        ");
    head.push_back("");
    // With 1 the solve replaces the entered factors by its estimate.
    if (c.kredfac != 1) {
      head.push_back(blanks(12) + "    1" + blanks(5) + "      1.0000" + " " + "      1.0000" + " ");
      head.push_back(blanks(12) + "    2" + blanks(5) + "      0.7500" + " " + "      1.0000" + " ");
    }
    ASSERT_GE(res.size(), head.size());
    EXPECT_EQ(Lines(res.begin(), res.begin() + static_cast<long>(head.size())), head);
    if (c.kredfac == 1) continue;
    const Lines sh = lines(SHORTRES);
    ASSERT_GE(sh.size(), 3u);
    EXPECT_EQ(sh[0], "       *REDUCTION FACTORS FOR CLOSELY-SPACED PILE*");
    EXPECT_EQ(sh[2], "         2" + blanks(4) + rj("0.75000000", 18) + blanks(4) + rj("1.00000000", 18) + " ");
  }
}

TEST(CapStore2D, EnvelopesRestartAtTheFirstStoredSolve) {
  renew_block(CAPENVS);
  auto& E = CAPENVS;
  E.ENVMAXLOAD(1) = 99.0;  // left from an earlier series
  E.ENVMINDISP(2) = -99.0;
  Vec3 l1, u1, l2, u2;
  l1(1) = 1.0, l1(2) = -2.0, l1(3) = 3.0;
  u1(1) = 0.1, u1(2) = 0.2, u1(3) = -0.3;
  l2(1) = -1.0, l2(2) = 5.0, l2(3) = 3.0;
  u2(1) = 0.4, u2(2) = -0.2, u2(3) = -0.1;
  E.KSTORE = 1;
  CAPSTORE2D(l1, u1);
  E.KSTORE = 2;
  CAPSTORE2D(l2, u2);
  for (int k = 1; k <= 3; ++k) {
    EXPECT_EQ(E.ENVMAXLOAD(k), std::max(l1(k), l2(k))) << k;
    EXPECT_EQ(E.ENVMINLOAD(k), std::min(l1(k), l2(k))) << k;
    EXPECT_EQ(E.ENVMAXDISP(k), std::max(u1(k), u2(k))) << k;
    EXPECT_EQ(E.ENVMINDISP(k), std::min(u1(k), u2(k))) << k;
  }
}

// ---------------------------------------------------------------- through the run driver

TEST_F(Solve2D, EquivalentStiffnessFileOfLinearSprings) {
  // Linear springs: elastic subgrade of modulus 100 on 12 in piles (p-y
  // modulus 1200 per unit length) and a linear axial curve of slope 4e5. The
  // pass after a finished target level writes, per pile, that slope as the
  // pile-top axial stiffness, and at every node whose deflection is not
  // negligible the p-y modulus, at depths (j - 1) h with h = 600 / 50.
  linear_rows();
  finished_target_level();
  ASSERT_EQ(solve(1.0e5, 2.0e4, 0.0), 0);
  const Lines eq = lines(EQSTFFILE);
  ASSERT_EQ(eq.size(), 4u + grouptest::eqstf_pile_lines());
  std::size_t at = 4;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    SCOPED_TRACE("pile " + std::to_string(i));
    ASSERT_EQ(eq[at], "* PILE GROUP *" + std::string(5, ' ') + std::to_string(i));
    std::istringstream top(eq[at + 2]);
    double force = 0.0, kax = 0.0;
    top >> force >> kax;
    EXPECT_NEAR(kax, 4.0e5, 4.0e5 * 1e-7);
    const double h = std::stod(eq[at + 4]);
    EXPECT_NEAR(h, 12.0, 1e-12);
    int springs = 0;
    for (int j = 1; j <= 51; ++j) {
      std::istringstream node(eq[at + 4 + static_cast<std::size_t>(j)]);
      double depth = -1.0, k = -1.0;
      node >> depth >> k;
      EXPECT_NEAR(depth, (j - 1) * 12.0, 1e-9) << "node " << j;
      if (k != 0.0) {
        EXPECT_NEAR(k, 1200.0, 1200.0 * 1e-7) << "node " << j;
        ++springs;
      }
    }
    EXPECT_GT(springs, 40) << "the loaded piles deflect along most of their length";
    at += 56;
  }
}

class PlaneRun : public test::RunDir {};

TEST_F(PlaneRun, ExampleModelSolvesEveryCaseAndCombination) {
  // The plane example (three rows in soft clay, two load cases and a
  // combination), its first case in steps of 0.25.
  copy_example("plane-soft-clay", ".");
  std::string inp = read_file("plane-soft-clay.inp");
  const std::string line = "1.0E-5 1.0E-5 1.0 0.01";
  const auto at = inp.find(line);
  ASSERT_NE(at, std::string::npos);
  inp.replace(at, line.size(), "1.0E-5 1.0E-5 0.25 0.01");
  write_file("plane-soft-clay.inp", inp);
  int code = 0;
  RUNDRV(code);
  EXPECT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.str();
  const Lines status = read_lines("plane-soft-clay.stat");
  EXPECT_EQ(std::count(status.begin(), status.end(), kCompleted), 3) << ::testing::PrintToString(status);
  const Lines log = read_lines("plane-soft-clay.log");
  const Lines steps = starting(log, "     STEP ");
  ASSERT_GE(steps.size(), 4u);
  EXPECT_EQ(Lines(steps.begin(), steps.begin() + 4),
            (Lines{step_line(1, "0.2500", "0.2500"), step_line(2, "0.5000", "0.2500"),
                   step_line(3, "0.7500", "0.2500"), step_line(4, "1.0000", "0.2500")}));
  const Lines res = read_lines("plane-soft-clay.res");
  EXPECT_EQ(std::count(res.begin(), res.end(), "     * TABLE L *   COMPUTATION ON PILE CAP"), 3);
}

}  // namespace
}  // namespace klova
