// analdrv_test.cpp - the main analysis loop driven with recording fakes of
// the routines of the rooms below (solvers, load profiles, envelope
// writers, curve printers), installed through analdrv_calls for the test
// only.
//
// Each test runs in a temporary directory with the run's files opened by
// hand; golden lines are written out from the formats of the loop's write
// statements: nX is n blanks, Iw right-justifies in w columns, A80 and A32
// pad the text with blanks, each "/" ends a line, so "(///5X,...)" puts three
// empty lines before the text.
#include "runctl/analdrv.hpp"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "core/sp.hpp"
#include "group/solvlines.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/rangefault.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "runctl/resetblocks.hpp"
#include "runctl/steps.hpp"
#include "rundir_fixture.hpp"
#include "seqio/seqio.hpp"

namespace klova::test {
namespace {

using Lines = std::vector<std::string>;
using V6 = std::array<double, 6>;

std::string pad(std::string s, std::size_t n) {
  s.resize(n, ' ');
  return s;
}
std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}
V6 as_array(const Vec6& v) {
  return {v(1), v(2), v(3), v(4), v(5), v(6)};
}

// ------------------------------------------------------------ recording fakes

// What a solver received, with the current-case words at the call.
struct Solve {
  std::string which;
  int kind = -1, iprflag = -1, ilcase = 0, irescase = 0;
  V6 F{}, A{}, B{};
  std::array<double, 3> C{};
  std::array<int, 6> D{};
  double CYCLES = 0, TOLCAP = 0, TOLLLP = 0, DLFAC = 0, DLFMIN = 0, CAPTOLDEF = 0, CAPTOLROT = 0;
  double BENDRF = 0, SHEARRF = 0;
  int ILOADTYP = 0, NTHRUSER = 0, IPRINT = 0, NPRSTEP = 0, MAXITCAP = 0, MAXITLLP = 0, ICONVALT = 0;
  int IAXVAR = 0, IEIPREV = 0, KFSTIFF = 0, ESTCOUNT = 0, ESTDOF = 0, ESTKIND = 0, ESTPT = 0;
  int PUSHOVER = 0, TGTCOUNT = 0, KSTORE = 0;
};

std::vector<std::string> g_log;             // every call into a room below, in order
std::vector<Solve> g_solves;                // every solve
std::function<void(int&)> g_on_solve;       // what the solver does to the code (nothing: 0 stays)
V6 g_axial{};                               // what DLOADAXIAL adds to the load vector
std::function<void(int, int&)> g_on_curve;  // LSCURVPRT's effect on the code
std::vector<std::string> g_seq;             // the solves and the estimation calls, in order

// A linear cap for the estimation and target passes: u = FL F over the
// case's NDOF components. The solver fake then writes what the group
// solvers write for the passes: the estimation records, the target reached
// and its state, the status line and a line of the equivalent-stiffness
// file; `fail` makes chosen solves fail (no convergence on the cap).
struct LinearCap {
  bool on = false;
  double FL[6][6] = {};
  std::function<bool(const Solve&)> fail;
};
LinearCap g_cap;
struct Level {  // what CAPTSTF received
  int s = 0, q = 0, j = 0;
  double f = 0.0;
  V6 L{}, D{};
};
std::vector<Level> g_levels;
std::vector<std::pair<double, double>> g_tgtfac;  // (TGTDISP, TGTFAC) after each TGTFACTOR

void linear_cap(const Solve& s, int& code, Vec6& F, Vec6& R4, Vec6& R5) {
  (void)code;
  const int n = ANLFLAGS.NDIM == 2 ? 3 : 6;
  double u[6] = {};
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) u[i] += g_cap.FL[i][j] * F(j + 1);
  const bool failed = g_cap.fail && g_cap.fail(s);
  const auto& E = ESTCTRL;
  auto& T = TGTHIST;
  const std::span<const double> un(u, static_cast<std::size_t>(n));
  if (E.ESTKIND == 2) {
    const int d = E.ESTDOF, i = E.ESTPT;
    if (failed) {
      const double z[7] = {};
      double e[6] = {};
      e[d - 1] = 1.0;
      CAPVECREC(PUSHSCR, -i, std::span<const double>(z, static_cast<std::size_t>(n + 1)));
      CAPVECREC(PUSHSCR, -i, std::span<const double>(z, static_cast<std::size_t>(n)));
      CAPVECREC(CAPPTSCR, i, std::span<const double>(e, static_cast<std::size_t>(n)));
    } else {
      const double P = F(d);
      double first[7] = {P}, flex[6] = {};
      for (int k = 0; k < n; ++k) {
        first[k + 1] = u[k];
        flex[k] = std::fabs(P) < sp(1.0e-14f) ? u[k] : u[k] / P;
      }
      CAPVECREC(PUSHSCR, i, std::span<const double>(first, static_cast<std::size_t>(n + 1)));
      CAPVECREC(PUSHSCR, i, std::span<const double>(flex, static_cast<std::size_t>(n)));
      CAPVECREC(CAPPTSCR, i, std::span<const double>(flex, static_cast<std::size_t>(n)));
    }
  }
  if (failed) {
    if (T.TGTMODE == 1) T.TGTSTATE = -1;
    write_status_line(STAT_NOCONVCAP);
    return;
  }
  for (int k = 1; k <= 6; ++k) {
    R4(k) = k <= n ? F(k) : 0.0;
    R5(k) = k <= n ? u[k - 1] : 0.0;
  }
  if (T.TGTMODE == 1) {
    T.TGTREACH = T.TGTDOF >= 1 && T.TGTDOF <= n ? u[T.TGTDOF - 1] : 0.0;
    if (T.TGTSTATE == 2) {
      const double err = std::fabs(T.TGTREACH - T.TGTDISP) / std::fabs(T.TGTDISP);
      if (100.0 * err > T.TGTTOL) {
        write_status_line(STAT_TGTOUTSIDE);
        return;
      }
      T.TGTSTATE = 0;
    } else if (T.TGTSTATE == 3) {
      T.TGTSTATE = 0;
    }
    seqio::write(EQSTFFILE, "('EQUIVALENT STIFFNESS OF SOLVE ',I3)", {E.ESTPT});
  }
  write_status_line(STAT_COMPLETED);
}

void record_solve(const char* which, int& kind, int& ipr, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A,
                  Vec6& B, Vec3& C, IVec6& D) {
  Solve s;
  s.which = which;
  s.kind = kind;
  s.iprflag = ipr;
  s.ilcase = LCASETAB.ILCASE;
  s.irescase = RUNOPTS.IRESCASE;
  s.F = as_array(F);
  s.A = as_array(A);
  s.B = as_array(B);
  s.C = {C(1), C(2), C(3)};
  for (int d = 1; d <= 6; ++d) s.D[d - 1] = D(d);
  const auto& G = GRPDATA;
  const auto& R = RUNOPTS;
  const auto& E = ESTCTRL;
  s.CYCLES = G.CYCLES;
  s.TOLCAP = G.TOLCAP;
  s.TOLLLP = G.TOLLLP;
  s.DLFAC = G.DLFAC;
  s.DLFMIN = G.DLFMIN;
  s.CAPTOLDEF = R.CAPTOLDEF;
  s.CAPTOLROT = R.CAPTOLROT;
  s.BENDRF = R.BENDRF;
  s.SHEARRF = R.SHEARRF;
  s.ILOADTYP = G.ILOADTYP;
  s.NTHRUSER = R.NTHRUSER;
  s.IPRINT = G.IPRINT;
  s.NPRSTEP = G.NPRSTEP;
  s.MAXITCAP = G.MAXITCAP;
  s.MAXITLLP = G.MAXITLLP;
  s.ICONVALT = R.ICONVALT;
  s.IAXVAR = R.IAXVAR;
  s.IEIPREV = R.IEIPREV;
  s.KFSTIFF = G.KFSTIFF;
  s.ESTCOUNT = E.ESTCOUNT;
  s.ESTDOF = E.ESTDOF;
  s.ESTKIND = E.ESTKIND;
  s.ESTPT = E.ESTPT;
  s.PUSHOVER = E.PUSHOVER;
  s.TGTCOUNT = TGTHIST.TGTCOUNT;
  s.KSTORE = CAPENVS.KSTORE;
  g_solves.push_back(s);
  ++CAPENVS.NENVSOLV;  // a solve of the fakes stands for one that stored its results
  g_log.push_back(std::string(which) + " kind " + std::to_string(kind));
  g_seq.push_back("solve " + std::to_string(E.ESTDOF) + " " + std::to_string(E.ESTPT));
  if (g_cap.on) linear_cap(s, code, F, R4, R5);
  if (g_on_solve) g_on_solve(code);
}

void seq(std::string what) {
  g_seq.push_back(std::move(what));
}
std::string num(double v) {
  std::ostringstream o;
  o << v;
  return o.str();
}

void log1(const char* what, int i) {
  g_log.push_back(std::string(what) + " " + std::to_string(i));
}
void log2(const char* what, int i, int j) {
  g_log.push_back(std::string(what) + " " + std::to_string(i) + " " + std::to_string(j));
}

void install_fakes() {
  auto& c = analdrv_calls;
  c.GRPSOLV2D = [](int& k, int& p, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
                   IVec6& D) { record_solve("GRPSOLV2D", k, p, code, R4, R5, F, A, B, C, D); };
  c.GRPSOLV = [](int& k, int& p, int& code, Vec6& R4, Vec6& R5, Vec6& F, Vec6& A, Vec6& B, Vec3& C,
                 IVec6& D) { record_solve("GRPSOLV", k, p, code, R4, R5, F, A, B, C, D); };
  // The load scalings and the cap stiffness estimation, recorded in g_seq.
  // The estimation's routines then run for real, but for the
  // equivalent-stiffness read-back EQSTFRD and the level solve CAPTSTF:
  // those are only recorded (the read-back with whether its file is open,
  // the level with its arguments in g_levels), so that the tests check when
  // the driver calls them and with what, against the fake solves' numbers.
  c.DLOADSCALE = [](double& f) { seq("DLOADSCALE " + num(f)); };
  c.SMOVESCALE = [](double& f) { seq("SMOVESCALE " + num(f)); };
  c.CAPSTFHEAD = [](const int& b, const int& nd) {
    seq("CAPSTFHEAD " + std::to_string(b) + " " + std::to_string(nd));
    klova::CAPSTFHEAD(b, nd);
  };
  c.CAPSTFDOF = [](const int& d, const int& nd, const int& nl, const int& n, const Vec6& F, int& skip) {
    klova::CAPSTFDOF(d, nd, nl, n, F, skip);
    seq("CAPSTFDOF " + std::to_string(d) + " skip " + std::to_string(skip));
  };
  c.CAPSTFOUT = [](const int& o1, const int& o2, const int& nl, const int& n, const int& ld,
                   const FArray<double, E1<25>>& lev) {
    seq("CAPSTFOUT " + std::to_string(o1) + " " + std::to_string(o2) + " " + std::to_string(nl) + " " +
        std::to_string(n));
    klova::CAPSTFOUT(o1, o2, nl, n, ld, lev);
  };
  c.PUSHHEAD = [] {
    seq("PUSHHEAD");
    klova::PUSHHEAD();
  };
  c.FLEXSUM = [](const int& k, const int& d, const int& nl, const int& nd, const int& n, int& open) {
    seq("FLEXSUM " + std::to_string(k) + " " + std::to_string(d) + " " + std::to_string(nl));
    klova::FLEXSUM(k, d, nl, nd, n, open);
  };
  c.TGTFACTOR = [] {
    klova::TGTFACTOR();
    seq("TGTFACTOR");
    g_tgtfac.emplace_back(TGTHIST.TGTDISP, TGTHIST.TGTFAC);
  };
  c.EQSTFRD = [] { seq(std::string("EQSTFRD ") + (seqio::is_open(EQSTFFILE) ? "open" : "closed")); };
  c.CAPTSTF = [](int& s, int& q, int& j, double& f, Vec6& L, Vec6& D, Mat6&) {
    seq("CAPTSTF " + std::to_string(s) + " " + std::to_string(q) + " " + std::to_string(j) + " " + num(f));
    g_levels.push_back({s, q, j, f, as_array(L), as_array(D)});
  };
  c.DLOADCASE = [](int& i) { log1("DLOADCASE", i); };
  c.DLOADCOMB = [](int& i) { log1("DLOADCOMB", i); };
  c.DLOADAXIAL = [](Vec6& F) {
    g_log.push_back("DLOADAXIAL");
    for (int i = 1; i <= 6; ++i) F(i) += g_axial[i - 1];
  };
  c.DLOADZERO = [] { g_log.push_back("DLOADZERO"); };
  c.SMOVECASE = [](int& i) { log1("SMOVECASE", i); };
  c.SMOVECOMB = [](int& i) { log1("SMOVECOMB", i); };
  c.SMOVEZERO = [] { g_log.push_back("SMOVEZERO"); };
  c.SMTABSCALE = [](int& i) { log1("SMTABSCALE", i); };
  c.ENVEWR2D = [](int& k, int& e) { log2("ENVEWR2D", k, e); };
  c.ENVEWR = [](int& k, int& e) { log2("ENVEWR", k, e); };
  c.PRTPYCURV = [](int&) { g_log.push_back("PRTPYCURV"); };
  c.PLTPILEPROF = [](int& k, int&) { log1("PLTPILEPROF", k); };
  c.PLTPYSOIL = [](int& k, int&) { log1("PLTPYSOIL", k); };
  c.LSCURVPRT = [](int& k, int& code) {
    log1("LSCURVPRT", k);
    if (g_on_curve) g_on_curve(k, code);
  };
  c.TRCURVPRT = [](int& k, int&) { log1("TRCURVPRT", k); };
}

// ------------------------------------------------------------ fixture

class AnaldrvTest : public RunDir {
 protected:
  void SetUp() override {
    RunDir::SetUp();
    reset_blocks();
    auto names = standard_names();
    auto& F = FILENAMES;
    F.ECHOFILE.assign(names[6]);
    F.RESFILE.assign(names[7]);
    F.SUMFILE.assign(names[8]);
    F.RUNLOG.assign(names[10]);
    F.STATFILE.assign(names[11]);
    F.SHORTRES.assign(names[12]);
    F.PROGFILE.assign(names[13]);
    F.CAPPTSCR.assign(names[15]);
    F.PUSHSCR.assign(names[16]);
    F.STOPFILE.assign(names[18]);
    F.EQSTFFILE.assign(names[19]);
    F.EQSTFLOG.assign(names[20]);
    F.ITERTRACE.assign(names[22]);
    F.CURVDATA.assign(names[24]);
    F.PTSFILE.assign(names[25]);
    F.SUMSCR.assign(names[26]);
    open_units();

    RUNOPTS.TRUN = 100.0;  // the run's start clock, as the run driver leaves it
    RUNOPTS.NTHRUSED(1) = 1;
    RUNOPTS.NTHRMAX = 4;
    TITLES.TITLE1.assign("PILE GROUP TEST");
    ANLFLAGS.NDIM = 2;
    GRPSCAL.IUNSYS = 1;

    saved_calls_ = analdrv_calls;
    install_fakes();
    g_log.clear();
    g_solves.clear();
    g_on_solve = nullptr;
    g_on_curve = nullptr;
    g_axial = {};
    g_seq.clear();
    g_cap = LinearCap{};
    g_levels.clear();
    g_tgtfac.clear();
  }
  void TearDown() override {
    analdrv_calls = saved_calls_;
    g_on_solve = nullptr;
    g_on_curve = nullptr;
    RunDir::TearDown();
  }

  // Load case i with ordinary settings; `name` and `type` for the headings.
  static void add_case(int i, const std::string& name, int type = 0) {
    auto& T = LCASETAB;
    auto& D = LCASEDBL;
    T.NLCASE = std::max(T.NLCASE, i);
    T.LCNAME(i).assign(name);
    T.LCTYPE(i) = type;
    T.LCLOADTYP(i) = 1;
    T.LCNCYC(i) = 1;
    T.LCMAXITC(i) = 100;
    T.LCMAXITP(i) = 100;
    D.LCTOLCAP(i) = 1e-5;
    D.LCTOLLLP(i) = 1e-5;
    D.LCDLFAC(i) = 0.25;
    D.LCDLFMIN(i) = 0.01;
    D.LCSCALE(i) = 1.0;
  }
  // One concentrated load j of case i (stored order Fx, Fy, Mz, Fz, My, Mx, x, y, z).
  static void add_load(int i, std::array<double, 9> v) {
    auto& T = LCASETAB;
    const int j = ++T.LCNLOAD(i);
    for (int k = 1; k <= 9; ++k) LOADTAB.LCLOAD(i, j, k) = v[k - 1];
  }
  static void add_comb(int m, const std::string& name, std::vector<std::pair<int, double>> entries) {
    auto& C = COMBTAB;
    C.NLCOMB = std::max(C.NLCOMB, m);
    C.CBNAME(m).assign(name);
    C.CBLOADTYP(m) = 1;
    C.CBNCYC(m) = 1;
    C.CBMAXITC(m) = 100;
    C.CBMAXITP(m) = 100;
    C.CBTOLCAP(m) = 1e-5;
    C.CBTOLLLP(m) = 1e-5;
    C.CBDLFAC(m) = 0.25;
    C.CBDLFMIN(m) = 0.01;
    C.CBBENDRF(m) = 1.0;
    C.CBSHEARRF(m) = 1.0;
    C.CBNCASE(m) = static_cast<int>(entries.size());
    for (std::size_t k = 0; k < entries.size(); ++k) {
      C.CBCASE(m, static_cast<int>(k + 1)) = entries[k].first;
      C.CBFAC(m, static_cast<int>(k + 1)) = entries[k].second;
    }
  }

  // Starts a table case afresh: every file of the directory removed and the
  // whole-run units opened again.
  void fresh_files() {
    seqio::close_all();
    for (const std::string& e : entries()) std::filesystem::remove(dir_ / e);
    open_units();
  }
  static void open_units() {
    for (int u : {ECHOFILE, RESFILE, SUMFILE, RUNLOG, STATFILE, SHORTRES, ITERTRACE, PTSFILE, SUMSCR})
      open_run_file(u);
  }

  // Runs the loop and closes every unit so the files can be read.
  int run(int prntpy = 0) {
    int code = 0;
    ANALDRV(prntpy, code);
    eqstflog_open_after_ = seqio::is_open(EQSTFLOG);
    seqio::close_all();
    return code;
  }

  static std::string stars(const std::string& text) {
    return blanks(17) + "*****" + blanks(5) + text + blanks(5) + "*****";
  }
  static std::string title() { return pad("PILE GROUP TEST", 80); }
  // The start lines of the results and summary reports.
  static Lines report_start() {
    return {"", "", "", "", stars("COMPUTATION RESULTS"), "", "", "", blanks(5) + title()};
  }
  static Lines timing(const std::string& time_line, const std::string& serial) {
    return {"     Execution Time    :" + time_line, "     Number Processors :  1/ 4",
            "     Serial processing :" + serial + " sec", "     Paral. processing :     0.000 sec",
            "     Print. processing :     0.000 sec"};
  }
  static Lines concat(std::initializer_list<Lines> parts) {
    Lines all;
    for (const Lines& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
  }
  static int count(const Lines& lines, const std::string& text) {
    int n = 0;
    for (const auto& l : lines) n += l == text;
    return n;
  }

  AnaldrvCalls saved_calls_;
  bool eqstflog_open_after_ = true;
};

// ------------------------------------------------------------ golden run

// Two load cases and one combination of a plane model, with printed p-y
// curves and a formatted curve data file requested: every line of every
// file the loop writes.
TEST_F(AnaldrvTest, GoldenLinesOfEveryFileOfASmallPlaneRun) {
  add_case(1, "DEAD LOAD", 0);
  add_load(1, {10, 5, 0, 0, 0, 0, 2, 3, 0});
  add_case(2, "WIND FROM WEST", 4);
  add_load(2, {0, -4, 6, 0, 0, 0, 1, 0, 0});
  add_comb(1, "DEAD PLUS WIND", {{1, 1.5}, {2, -1.0}});
  CURVOPTS.CURVFILE = 1;
  open_run_file(CURVDATA);
  // Case 1 ends 0.25 s after the start, case 2 1.5 s later, the combination
  // 0.25 s after that (binary fractions, so the shares print exactly).
  script_clock({100.25, 101.75, 102.0});

  ASSERT_EQ(run(1), 0);

  const std::string case1 = blanks(5) + "CASE NAME : " + pad("DEAD LOAD", 80);
  const std::string case2 = blanks(5) + "CASE NAME : " + pad("WIND FROM WEST", 80);
  const std::string comb1 = blanks(5) + "COMB. NAME : " + pad("DEAD PLUS WIND", 80);

  EXPECT_EQ(read_lines("runtime.log"), concat({{"", "", "", "     COMPUTATION IS PROCEEDING......"},
                                               {"", "", "", "     LOAD CASE :     1", case1},
                                               {"     ANALYSIS FOR LOAD CASE   1/  2 FINISHED", ""},
                                               timing("  250 ms", "     0.250"),
                                               {"", "", "", "     LOAD CASE :     2", case2},
                                               {"     ANALYSIS FOR LOAD CASE   2/  2 FINISHED", ""},
                                               timing("    1 sec  500 ms", "     1.500"),
                                               {"", "", "", "     LOAD COMB. :     1", comb1},
                                               {"     ANALYSIS FOR LOAD COMB.   1/  1 FINISHED", ""},
                                               timing("  250 ms", "     0.250")}));

  const Lines report =
      concat({report_start(),
              {"", "", "", "", stars("LOAD CASES RESULTS ")},
              {"", "", "", "     LOAD CASE :     1", case1, "     LOAD TYPE : " + pad("Dead, DL", 32)},
              {"", "", "", "     LOAD CASE :     2", case2, "     LOAD TYPE : " + pad("Wind, WN", 32)},
              {"", "", "", "", stars("LOAD COMBINATIONS RESULTS ")},
              {"", "", "", "     LOAD COMB. :     1", comb1}});
  EXPECT_EQ(read_lines("results.out"), report);
  EXPECT_EQ(read_lines("summary.out"), report);

  EXPECT_EQ(read_lines("short.out"),
            (Lines{"** COMPUTATION RESULTS **", title(), "LOAD CASES RESULTS ", "LOAD CASE :     1",
                   "LOAD CASE :     2", "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1"}));
  const std::string total = "      ANALYSIS DUE TO TOTAL LOAD";
  EXPECT_EQ(read_lines("status.out"),
            (Lines{"COMPUTATION RESULTS", title(), "LOAD CASES RESULTS ", "LOAD CASE :     1", total,
                   "LOAD CASE :     2", total, "LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1", total}));
  EXPECT_EQ(
      read_lines("summary.scr"),
      (Lines{"", "", stars("LOAD CASES RESULTS "), "", "     LOAD CASE :     1", "", "     LOAD CASE :     2",
             "", "", stars("LOAD COMBINATIONS RESULTS "), "", "     LOAD COMB :     1"}));
  EXPECT_EQ(read_lines("trace.out"), (Lines{"LOAD CASE :     1", "LOAD CASE :     2"}));
  // Rewritten from its start by each load-case solve; the combination's
  // solve does not touch it.
  EXPECT_EQ(read_lines("eqstf.out"), (Lines{"LOAD CASE :     2"}));
  EXPECT_TRUE(exists("eqstf.log"));
  EXPECT_EQ(read_file("eqstf.log"), "");
  EXPECT_FALSE(eqstflog_open_after_);
  // Only the newest message: the combination's finished message.
  EXPECT_EQ(read_lines("progress.txt"), (Lines{"- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED", "", ""}));
  EXPECT_EQ(read_lines("echo.out"), (Lines{"", "", "", "", "", "     * TABLE N *   PRINTED P-Y CURVES"}));
  EXPECT_EQ(read_lines("curves.dat"), (Lines{"         0         2         1"}));
  EXPECT_FALSE(exists("points.out") && !read_file("points.out").empty());

  EXPECT_EQ(g_log, (Lines{"DLOADCASE 1", "SMOVECASE 1", "DLOADCASE 1", "DLOADAXIAL", "SMOVECASE 1",
                          "GRPSOLV2D kind 0", "DLOADCASE 2", "SMOVECASE 2", "DLOADCASE 2", "DLOADAXIAL",
                          "SMOVECASE 2", "GRPSOLV2D kind 0", "DLOADCOMB 1", "SMOVECOMB 1", "DLOADCOMB 1",
                          "DLOADAXIAL", "SMOVECOMB 1", "GRPSOLV2D kind 1", "PRTPYCURV"}));
}

// ------------------------------------------------------------ edge runs

TEST_F(AnaldrvTest, NoCasesAndNoCombinations) {
  ANLFLAGS.IRESPASS = 2;
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(read_lines("runtime.log"), (Lines{"", "", "", "     COMPUTATION IS PROCEEDING......"}));
  EXPECT_EQ(read_lines("results.out"), report_start());
  EXPECT_EQ(read_lines("summary.out"), report_start());
  EXPECT_EQ(read_lines("short.out"), (Lines{"** COMPUTATION RESULTS **", title()}));
  EXPECT_EQ(read_lines("status.out"), (Lines{"COMPUTATION RESULTS", title()}));
  EXPECT_EQ(read_file("summary.scr"), "");
  // The equivalent-stiffness log is opened and closed all the same.
  EXPECT_TRUE(exists("eqstf.log"));
  EXPECT_FALSE(eqstflog_open_after_);
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(CAPENVS.KSTORE, 0);
  // The end-of-run steps ran.
  EXPECT_EQ(ANLFLAGS.IRESPASS, 0);
}

// Envelopes are written after a phase whenever they are asked for and a
// solve of that phase produced results; the plane and space writers. A
// phase with nothing analysed has nothing to envelope: no writer is called
// (the case phase's solves do not count for the combinations).
TEST_F(AnaldrvTest, EnvelopesFollowTheirRequests) {
  struct Case {
    int ndim, nenvcase, nenvcomb;
    int series;  // 0 nothing to analyse, 1 one case, 2 one case and one combination
    Lines calls;
  };
  // The rows add the case and the combination once and for all, in order.
  const Case cases[] = {
      {3, 2, 1, 0, {}},
      {3, 2, 1, 1, {"ENVEWR 1 1", "ENVEWR 1 2"}},
      {2, 0, 0, 2, {}},
      {2, 1, 0, 2, {"ENVEWR2D 1 1", "ENVEWR2D 1 2"}},
      {2, 0, 3, 2, {"ENVEWR2D 2 1", "ENVEWR2D 2 2"}},
      {3, 2, 1, 2, {"ENVEWR 1 1", "ENVEWR 1 2", "ENVEWR 2 1", "ENVEWR 2 2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "NDIM " << c.ndim << " NENVCASE " << c.nenvcase << " series "
                                    << c.series);
    fresh_files();
    g_log.clear();
    g_solves.clear();
    ANLFLAGS.NDIM = c.ndim;
    if (c.series >= 1 && LCASETAB.NLCASE == 0) {
      add_case(1, "A");
      add_load(1, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    }
    if (c.series == 2 && COMBTAB.NLCOMB == 0) add_comb(1, "C", {{1, 1.0}});
    CAPENVS.NENVCASE = c.nenvcase;
    CAPENVS.NENVCOMB = c.nenvcomb;
    ASSERT_EQ(run(), 0);
    Lines envelopes;
    for (const std::string& call : g_log)
      if (call.rfind("ENVEWR", 0) == 0) envelopes.push_back(call);
    EXPECT_EQ(envelopes, c.calls);
    const Lines stat = read_lines("status.out");
    EXPECT_EQ(std::count(stat.begin(), stat.end(), "    9 NOT CALCULATED: NO LOAD COMBINATION PRODUCED RESULTS"),
              c.series < 2 && c.nenvcomb > 0 ? 2 : 0);
  }
}

TEST_F(AnaldrvTest, AllCasesMarkedNotToBeAnalysed) {
  for (int i = 1; i <= 3; ++i) {
    add_case(i, "CASE " + std::to_string(i));
    add_load(i, {1, 0, 0, 0, 0, 0, 0, 0, 0});
    LCASETAB.LCSKIP(i) = 1;
  }
  CAPENVS.NENVCASE = 1;
  CAPENVS.ENVMAXLOAD(1) = 9.0;  // an earlier phase's envelope
  ASSERT_EQ(run(), 0);

  EXPECT_TRUE(g_solves.empty());
  // No case produced results: the envelopes are not written, they say why.
  EXPECT_TRUE(g_log.empty());
  EXPECT_EQ(CAPENVS.ENVMAXLOAD(1), 0.0) << "envelopes reset at case 1 although it is skipped";
  EXPECT_EQ(CAPENVS.KSTORE, 1);
  EXPECT_EQ(CAPENVS.NENVSOLV, 0);

  const std::string skip1 = "       ANALYSIS TO NOT RUN   ", skip2 = "     9 ANALYSIS NOT PERFORMED";
  const std::string none = "    9 NOT CALCULATED: NO LOAD CASE PRODUCED RESULTS";
  EXPECT_EQ(read_lines("status.out"),
            (Lines{"COMPUTATION RESULTS", title(), "LOAD CASES RESULTS ", "LOAD CASE :     1", skip1, skip2,
                   "LOAD CASE :     2", skip1, skip2, "LOAD CASE :     3", skip1, skip2, "LOAD CASE ENV : 1",
                   "      MINIMUM ENVELOPE", none, "LOAD CASE ENV : 2", "      MAXIMUM ENVELOPE", none}));
  const std::string note = "     NOTE: LOAD CASE WILL NOT BE ANALYZED";
  Lines log{"", "", "", "     COMPUTATION IS PROCEEDING......"};
  for (int i = 1; i <= 3; ++i) {
    Lines c{"",
            "",
            "",
            "     LOAD CASE :     " + std::to_string(i),
            "     CASE NAME : " + pad("CASE " + std::to_string(i), 80),
            note};
    log.insert(log.end(), c.begin(), c.end());
  }
  // No finished message and no timing for a skipped case.
  EXPECT_EQ(read_lines("runtime.log"), log);
  const Lines res = read_lines("results.out");
  EXPECT_EQ(count(res, note), 3);
  EXPECT_EQ(count(res, "     LOAD TYPE : " + pad("Dead, DL", 32)), 3);
  EXPECT_EQ(count(res, "     NOTE: ENVELOPE NOT CALCULATED, NO LOAD CASE PRODUCED RESULTS"), 2);
  EXPECT_EQ(read_lines("progress.txt"), (Lines{"- ANALYSIS FOR LOAD CASE   3/  3 STARTED", "", ""}));
  EXPECT_EQ(read_file("trace.out"), "");
}

TEST_F(AnaldrvTest, CombinationMarkedNotToBeAnalysed) {
  add_case(1, "A");
  LCASETAB.LCSKIP(1) = 1;
  add_comb(1, "SKIPPED COMB", {{1, 1.0}});
  COMBTAB.CBSKIP(1) = 1;
  add_comb(2, "SOLVED COMB", {{1, 2.0}});
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(g_solves.size(), 1u);
  EXPECT_EQ(g_solves[0].irescase, 2);
  const std::string note = "     NOTE: LOAD COMB WILL NOT BE ANALYZED";
  EXPECT_EQ(count(read_lines("runtime.log"), note), 1);
  EXPECT_EQ(count(read_lines("summary.out"), note), 1);
  const Lines status = read_lines("status.out");
  EXPECT_EQ(Lines(status.end() - 5, status.end()),
            (Lines{"LOAD COMB. :     1", "       ANALYSIS TO NOT RUN   ", "     9 ANALYSIS NOT PERFORMED",
                   "LOAD COMB. :     2", "      ANALYSIS DUE TO TOTAL LOAD"}));
}

// ------------------------------------------------------------ stop requests

TEST_F(AnaldrvTest, StopRequestWrittenDuringCaseThreeOfFive) {
  for (int i = 1; i <= 5; ++i) add_case(i, "CASE " + std::to_string(i));
  add_comb(1, "C", {{1, 1.0}});
  CAPENVS.NENVCASE = 1;
  CURVOPTS.CURVFILE = 1;
  g_on_solve = [](int&) {
    if (LCASETAB.ILCASE == 3) write_file("stop.flag", "1\n");
  };
  EXPECT_EQ(run(1), 4);

  EXPECT_EQ(g_solves.size(), 3u);
  // The run stops at the check after case 3: its finished message and
  // timing are written, nothing of case 4, no envelopes, no end-of-run steps.
  EXPECT_EQ(read_lines("progress.txt"), (Lines{"- ANALYSIS FOR LOAD CASE   3/  5 FINISHED", "", ""}));
  const Lines log = read_lines("runtime.log");
  ASSERT_GE(log.size(), 7u);
  EXPECT_EQ(Lines(log.end() - 7, log.end()),
            concat({{"     ANALYSIS FOR LOAD CASE   3/  5 FINISHED", ""}, timing("    0 ms", "     0.000")}));
  EXPECT_EQ(count(read_lines("status.out"), "LOAD CASE :     4"), 0);
  EXPECT_EQ(g_log.back(), "GRPSOLV2D kind 0");
  EXPECT_FALSE(eqstflog_open_after_);
  EXPECT_EQ(RUNOPTS.PRNTPY, 0) << "the end of the run is not reached";
  EXPECT_EQ(read_file("echo.out"), "");
}

// Where the flag is found decides what has been written: the checks at the
// start and at the end of a case and of a combination; only the value 1 stops.
TEST_F(AnaldrvTest, StopChecksAtEachStartAndEnd) {
  enum When { BeforeRun, InSolveOfCase2, InCaseEnvelopes, InSolveOfComb };
  struct Case {
    const char* why;
    std::string flag;
    When when;
    int code;
    std::size_t solves;
    std::string progress;
  };
  const Case cases[] = {
      {"flag before the run: stops at the start of case 1", "1", BeforeRun, 4, 0,
       "- ANALYSIS FOR LOAD CASE   1/  2 STARTED"},
      {"flag during the last case: stops at its end", "1", InSolveOfCase2, 4, 2,
       "- ANALYSIS FOR LOAD CASE   2/  2 FINISHED"},
      {"flag between the phases: stops at the start of the combination", "1", InCaseEnvelopes, 4, 2,
       "- ANALYSIS FOR LOAD COMB.   1/  1 STARTED"},
      {"flag during the combination: stops at its end", "1", InSolveOfComb, 4, 3,
       "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED"},
      {"any other value goes on", "2", BeforeRun, 0, 3, "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED"},
      {"a text goes on", "stop", InSolveOfCase2, 0, 3, "- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh_files();
    g_solves.clear();
    g_log.clear();
    add_case(1, "A");
    add_case(2, "B");
    add_comb(1, "C", {{1, 1.0}});
    CAPENVS.NENVCASE = 1;
    CAPENVS.NENVCOMB = 1;
    static Case current;
    current = c;
    g_on_solve = [](int&) {
      const bool in_comb = RUNOPTS.IRESCASE != 0;
      if ((current.when == InSolveOfCase2 && !in_comb && LCASETAB.ILCASE == 2) ||
          (current.when == InSolveOfComb && in_comb))
        write_file("stop.flag", current.flag);
    };
    analdrv_calls.ENVEWR2D = [](int& k, int& e) {
      log2("ENVEWR2D", k, e);
      if (current.when == InCaseEnvelopes && k == 1 && e == 2) write_file("stop.flag", current.flag);
    };
    if (c.when == BeforeRun) write_file("stop.flag", c.flag);
    EXPECT_EQ(run(), c.code);
    EXPECT_EQ(g_solves.size(), c.solves);
    EXPECT_EQ(read_lines("progress.txt"), (Lines{c.progress, "", ""}));
    EXPECT_FALSE(eqstflog_open_after_);
    // The combination envelopes follow only a combination phase that ran out.
    EXPECT_EQ(!g_log.empty() && g_log.back() == "ENVEWR2D 2 2", c.code == 0);
  }
}

// ------------------------------------------------------------ failed solves

TEST_F(AnaldrvTest, NonZeroCodeFromASolveEndsTheLoop) {
  struct Case {
    const char* why;
    int fail_case, fail_comb, code;
    std::size_t solves;
  };
  const Case cases[] = {
      {"plane solver code in case 2 of 3", 2, 0, 12, 2},
      {"stop request inside the solver of case 1", 1, 0, 4, 1},
      {"code in the first combination", 0, 1, 12, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    fresh_files();
    open_run_file(CURVDATA);
    g_solves.clear();
    g_log.clear();
    for (int i = 1; i <= 3; ++i) add_case(i, "CASE " + std::to_string(i));
    add_comb(1, "C1", {{1, 1.0}});
    add_comb(2, "C2", {{2, 1.0}});
    CAPENVS.NENVCASE = 1;
    CAPENVS.NENVCOMB = 1;
    CURVOPTS.CURVFILE = 1;
    static Case current;
    current = c;
    g_on_solve = [](int& code) {
      const bool in_case = RUNOPTS.IRESCASE == 0;
      if ((in_case && LCASETAB.ILCASE == current.fail_case) ||
          (!in_case && RUNOPTS.IRESCASE == current.fail_comb))
        code = current.code;
    };
    EXPECT_EQ(run(1), c.code);
    EXPECT_EQ(g_solves.size(), c.solves);
    // Nothing after the failed solve: no finished message of its case, no
    // envelopes of its phase, no printed curves, no curve data file. The
    // load-case envelopes stand when every case was solved.
    Lines envelopes;
    for (const std::string& call : g_log) {
      if (call.rfind("ENVEWR", 0) == 0) envelopes.push_back(call);
      EXPECT_NE(call, "PRTPYCURV");
    }
    EXPECT_EQ(envelopes, (c.fail_case ? Lines{} : Lines{"ENVEWR2D 1 1", "ENVEWR2D 1 2"}));
    const Lines log = read_lines("runtime.log");
    const std::string failed =
        c.fail_case ? "     ANALYSIS FOR LOAD CASE   " + std::to_string(c.fail_case) + "/  3 FINISHED"
                    : "     ANALYSIS FOR LOAD COMB.   1/  2 FINISHED";
    EXPECT_EQ(count(log, failed), 0);
    EXPECT_EQ(log.back(), c.fail_case ? "     CASE NAME : " + pad("CASE " + std::to_string(c.fail_case), 80)
                                      : "     COMB. NAME : " + pad("C1", 80));
    EXPECT_EQ(read_file("curves.dat"), "");
    EXPECT_EQ(read_file("echo.out"), "");
    EXPECT_FALSE(eqstflog_open_after_);
    EXPECT_EQ(RUNOPTS.PRNTPY, 0);
  }
}

// ------------------------------------------------------------ vectors and words

// In the plane the solver reads the moment about Z in entry 3: the vector it
// gets has entry 3 = entry 6, and for a case defined at a point the saved
// prescribed rotation and its flag move to entry 3 too. In space entry 3 is
// the Z force and stays.
TEST_F(AnaldrvTest, PlaneVectorsTakeEntry3FromEntry6) {
  add_case(1, "LOADS");
  add_load(1, {10, 5, 0, 0, 0, 0, 2, 3, 0});  // F = (10, 5, 0, 0, 0, -20)
  add_case(2, "POINT");
  auto& X = LCASEAUX;
  X.LCPTFLAG(2) = 1;
  const int kind[6] = {1, 0, 0, 1, 1, 1};  // X load, Y and rot Z displacements
  const double disp[6] = {0, 0.5, 0.01, 0, 0, 0}, load[6] = {8, 0, 0, 0, 0, 0};
  for (int k = 1; k <= 6; ++k) {
    X.PTKIND(2, k) = kind[k - 1];
    X.PTDISP(2, k) = disp[k - 1];
    X.PTLOAD(2, k) = load[k - 1];
  }
  X.PTCOORD(2, 1) = 1.0;
  X.PTCOORD(2, 2) = 4.0;  // F(6) = x*0 - 4*8 + 0 = -32
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(g_solves.size(), 2u);
  EXPECT_EQ(g_solves[0].F, (V6{10, 5, -20, 0, 0, -20}));
  const Solve& p = g_solves[1];
  EXPECT_EQ(p.F, (V6{8, 0, -32, 0, 0, -32}));
  EXPECT_EQ(p.B, (V6{0, 0.5, 0.01, 0, 0, 0.01}));
  EXPECT_EQ(p.D, (std::array<int, 6>{1, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p.A, (V6{8, 0, 0, 0, 0, 0}));
  EXPECT_EQ(p.C, (std::array<double, 3>{1, 4, 0}));
}

TEST_F(AnaldrvTest, SpaceVectorsKeepTheZForceInEntry3) {
  ANLFLAGS.NDIM = 3;
  add_case(1, "SPACE");
  add_load(1, {0, 0, 0, 1, 0, 0, 1, 2, 0});  // Fz = 1 at (1, 2, 0): F = (0, 0, 1, 2, -1, 0)
  g_axial = {3, 0, 0, 0, 0, 0};
  ASSERT_EQ(run(), 0);
  ASSERT_EQ(g_solves.size(), 1u);
  EXPECT_EQ(g_solves[0].which, "GRPSOLV");
  EXPECT_EQ(g_solves[0].F, (V6{3, 0, 1, 2, -1, 0}));
}

// A combination is solved once under its total load; its loads are
// assembled twice, the second time with the axial resultant of the
// distributed loads added. The current-case words come from the combination.
TEST_F(AnaldrvTest, CombinationAssembledTwiceWithTheAxialComponentTheSecondTime) {
  add_case(1, "A");
  add_load(1, {10, 5, 0, 0, 0, 0, 2, 3, 0});  // V1 = (10, 5, 0, 0, 0, -20)
  LCASETAB.LCSKIP(1) = 1;
  add_case(2, "B");
  add_load(2, {0, -4, 6, 0, 0, 0, 1, 0, 0});  // V2 = (0, -4, 0, 0, 0, 2)
  LCASETAB.LCSKIP(2) = 1;
  add_comb(1, "COMB", {{1, 1.5}, {2, -1.0}});  // 1.5 V1 - V2 = (15, 11.5, 0, 0, 0, -32)
  auto& C = COMBTAB;
  C.CBNTHR(1) = 3;
  C.CBLOADTYP(1) = 0;
  C.CBNCYC(1) = 20;
  C.CBMAXITC(1) = 77;
  C.CBMAXITP(1) = 66;
  C.CBTOLCAP(1) = 0.5;
  C.CBTOLLLP(1) = 0.25;
  C.CBDLFAC(1) = 0.125;
  C.CBDLFMIN(1) = 0.0625;
  C.CBIPRINT(1) = 2;
  C.CBNPRSTEP(1) = 4;
  C.CBICONV(1) = 1;
  C.CBTOLDEF(1) = 0.03;
  C.CBTOLROT(1) = 0.04;
  C.CBIAXVAR(1) = 1;
  C.CBIEIPREV(1) = 1;
  C.CBBENDRF(1) = 0.9;
  C.CBSHEARRF(1) = 0.75;
  SOILMOVE.NMOVE = 2;
  g_axial = {100, 0, 0, 0, 0, 7};
  ESTCTRL.ESTKIND = 2;
  ASSERT_EQ(run(), 0);

  EXPECT_EQ(g_log, (Lines{"DLOADCOMB 1", "SMOVECOMB 1", "DLOADCOMB 1", "DLOADAXIAL", "SMOVECOMB 1",
                          "SMTABSCALE 0", "GRPSOLV2D kind 1"}));
  ASSERT_EQ(g_solves.size(), 1u);
  const Solve& s = g_solves[0];
  // (15 + 100, 11.5, ., 0, 0, -32 + 7), plane entry 3 from entry 6.
  EXPECT_EQ(s.F, (V6{115, 11.5, -25, 0, 0, -25}));
  EXPECT_EQ(s.iprflag, 0);
  EXPECT_EQ(s.ilcase, 1);
  EXPECT_EQ(s.irescase, 1);
  EXPECT_EQ(s.KSTORE, 1);
  EXPECT_EQ(s.NTHRUSER, 3);
  EXPECT_EQ(s.ILOADTYP, 0);
  EXPECT_EQ(s.CYCLES, 20.0);
  EXPECT_EQ(s.MAXITCAP, 77);
  EXPECT_EQ(s.MAXITLLP, 66);
  EXPECT_EQ(s.TOLCAP, 0.5);
  EXPECT_EQ(s.TOLLLP, 0.25);
  EXPECT_EQ(s.DLFAC, 0.125);
  EXPECT_EQ(s.DLFMIN, 0.0625);
  EXPECT_EQ(s.IPRINT, 2);
  EXPECT_EQ(s.NPRSTEP, 4);
  EXPECT_EQ(s.ICONVALT, 1);
  EXPECT_EQ(s.CAPTOLDEF, 0.03);
  EXPECT_EQ(s.CAPTOLROT, 0.04);
  EXPECT_EQ(s.IAXVAR, 1);
  EXPECT_EQ(s.IEIPREV, 1);
  EXPECT_EQ(s.BENDRF, 0.9);
  EXPECT_EQ(s.SHEARRF, 0.75);
  EXPECT_EQ(s.KFSTIFF, 0);
  EXPECT_EQ(s.ESTCOUNT, 1);
  EXPECT_EQ(s.ESTDOF, 1);
  EXPECT_EQ(s.ESTKIND, 0);
  EXPECT_EQ(s.ESTPT, 1);
  // The combination's solve writes no equivalent-stiffness heading.
  EXPECT_FALSE(exists("eqstf.out"));
}

// The total-load pass of an ordinary case: one solve with the case's words,
// the status line "(6X,'ANALYSIS DUE TO TOTAL LOAD')" and no total-load
// heading elsewhere (the case had no earlier passes).
TEST_F(AnaldrvTest, TotalLoadPassOfAnOrdinaryCase) {
  add_case(1, "ONLY");
  auto& T = LCASETAB;
  auto& D = LCASEDBL;
  T.LCNTHR(1) = 2;
  T.LCLOADTYP(1) = 0;
  T.LCNCYC(1) = 50;
  T.LCMAXITC(1) = 40;
  T.LCMAXITP(1) = 30;
  D.LCTOLCAP(1) = 0.001;
  D.LCTOLLLP(1) = 0.002;
  D.LCDLFAC(1) = 0.5;
  D.LCDLFMIN(1) = 0.05;
  T.LCIPRINT(1) = 1;
  T.LCNPRSTEP(1) = 3;
  T.LCICONV(1) = 1;
  D.LCTOLDEF(1) = 0.1;
  D.LCTOLROT(1) = 0.2;
  T.LCIAXVAR(1) = 1;
  T.LCIEIPREV(1) = 1;
  SOILMOVE.NMOVE = 1;
  RUNOPTS.BENDRF = 0.5;  // left by an earlier combination
  TGTHIST.TGTCOUNT = 5;
  ESTCTRL.PUSHOVER = 1;
  ASSERT_EQ(run(), 0);

  EXPECT_EQ(g_log, (Lines{"DLOADCASE 1", "SMOVECASE 1", "DLOADCASE 1", "DLOADAXIAL", "SMOVECASE 1",
                          "SMTABSCALE 1", "GRPSOLV2D kind 0"}));
  ASSERT_EQ(g_solves.size(), 1u);
  const Solve& s = g_solves[0];
  EXPECT_EQ(s.NTHRUSER, 2);
  EXPECT_EQ(s.ILOADTYP, 0);
  EXPECT_EQ(s.CYCLES, 50.0);
  EXPECT_EQ(s.MAXITCAP, 40);
  EXPECT_EQ(s.MAXITLLP, 30);
  EXPECT_EQ(s.TOLCAP, 0.001);
  EXPECT_EQ(s.TOLLLP, 0.002);
  EXPECT_EQ(s.DLFAC, 0.5);
  EXPECT_EQ(s.DLFMIN, 0.05);
  EXPECT_EQ(s.IPRINT, 1);
  EXPECT_EQ(s.NPRSTEP, 3);
  EXPECT_EQ(s.ICONVALT, 1);
  EXPECT_EQ(s.CAPTOLDEF, 0.1);
  EXPECT_EQ(s.CAPTOLROT, 0.2);
  EXPECT_EQ(s.IAXVAR, 1);
  EXPECT_EQ(s.IEIPREV, 1);
  EXPECT_EQ(s.BENDRF, 1.0);
  EXPECT_EQ(s.SHEARRF, 1.0);
  EXPECT_EQ(s.KFSTIFF, 0);
  EXPECT_EQ(s.ESTCOUNT, 1);
  EXPECT_EQ(s.ESTDOF, 1);
  EXPECT_EQ(s.ESTKIND, 0);
  EXPECT_EQ(s.PUSHOVER, 0);
  EXPECT_EQ(s.TGTCOUNT, 0);
  EXPECT_EQ(s.irescase, 0);

  const Lines status = read_lines("status.out");
  EXPECT_EQ(status.back(), "      ANALYSIS DUE TO TOTAL LOAD");
  EXPECT_EQ(status[status.size() - 2], "LOAD CASE :     1");
  for (const char* f : {"runtime.log", "trace.out", "results.out", "summary.out"})
    for (const std::string& l : read_lines(f))
      EXPECT_EQ(l.find("ANALYSIS DUE TO TOTAL LOAD"), std::string::npos) << f;
  EXPECT_EQ(read_lines("eqstf.out"), (Lines{"LOAD CASE :     1"}));
}

// ------------------------------------------------------------ estimation, target and pushover passes

// A symmetric, diagonally dominant flexibility of the linear cap (inches
// per pound and radians per pound-inch, roughly a small group).
void symmetric_flexibility(int n) {
  for (int i = 0; i < n; ++i)
    for (int j = 0; j < n; ++j) g_cap.FL[i][j] = i == j ? 1.0e-5 * (i + 2) : 1.0e-6 * (1 + ((i + j) % 3));
  g_cap.on = true;
}

// Numbers of a line after its first `skip` fields.
std::vector<double> numbers(const std::string& line, int skip = 0) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string tok;
  int k = 0;
  while (in >> tok) {
    if (k++ < skip) continue;
    v.push_back(std::stod(tok));
  }
  return v;
}

// The index of the first line equal to `text` at or after `from`; -1 when none.
int find_line(const Lines& lines, const std::string& text, int from = 0) {
  for (int k = from; k < static_cast<int>(lines.size()); ++k)
    if (lines[static_cast<std::size_t>(k)] == text) return k;
  return -1;
}

// Load case 1 of a load-level estimation with the stiffness report on.
void estimation_case(std::vector<double> levels, int diagonal = 0) {
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 1;
  T.LCESTOUT1(1) = 1;
  T.LCESTOUT2(1) = diagonal;
  T.LCNLEV(1) = static_cast<int>(levels.size());
  for (std::size_t k = 0; k < levels.size(); ++k) T.LCLEV(1, static_cast<int>(k + 1)) = levels[k];
}

// Load case 1 of a target estimation: levels, then the 12 parameters.
void target_case(std::vector<double> levels, int basis, int dof, std::array<double, 6> targets, double tol,
                 int limit, double axial, int one) {
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 11;
  const int m = static_cast<int>(levels.size());
  T.LCNLEV(1) = m + 12;
  for (int k = 1; k <= m; ++k) T.LCLEV(1, k) = levels[static_cast<std::size_t>(k - 1)];
  T.LCLEV(1, m + 1) = basis;
  T.LCLEV(1, m + 2) = dof;
  for (int k = 0; k < 6; ++k) T.LCLEV(1, m + 3 + k) = targets[static_cast<std::size_t>(k)];
  T.LCLEV(1, m + 9) = tol;
  T.LCLEV(1, m + 10) = limit;
  T.LCLEV(1, m + 11) = axial;
  T.LCLEV(1, m + 12) = one;
}

// Space, KFSTIFF 1, four levels: six estimation passes of four solves, each
// with only its degree of freedom loaded, the stiffness report, then the
// total load with its headings. The linear cap checks the numbers: every
// level's stiffness is the inverse of the flexibility, and the estimation
// summary gives the flexibility as displacement over load.
TEST_F(AnaldrvTest, SpaceLoadLevelEstimationDrivesEveryDegreeOfFreedom) {
  ANLFLAGS.NDIM = 3;
  add_case(1, "EST");
  add_load(1, {10.0, 20.0, 60.0, 30.0, 50.0, 40.0, 0.0, 0.0, 0.0});  // Fx Fy Mz Fz My Mx at the origin
  const double lev[] = {0.25, 0.5, 0.75, 1.0};
  estimation_case({lev[0], lev[1], lev[2], lev[3]});
  symmetric_flexibility(6);
  ASSERT_EQ(run(), 0);

  Lines want;
  for (int d = 1; d <= 6; ++d) {
    want.push_back("CAPSTFDOF " + std::to_string(d) + " skip 0");
    for (int p = 1; p <= 4; ++p) want.push_back("solve " + std::to_string(d) + " " + std::to_string(p));
    want.push_back("FLEXSUM 2 " + std::to_string(d) + " 4");
  }
  for (const char* l : {"CAPSTFOUT 1 0 4 6", "solve 7 5", "FLEXSUM 0 7 1"}) want.push_back(l);
  EXPECT_EQ(g_seq, want);

  // Each estimation solve loads its degree of freedom alone.
  const double F0[] = {10.0, 20.0, 30.0, 40.0, 50.0, 60.0};
  ASSERT_EQ(g_solves.size(), 25u);
  for (int d = 1; d <= 6; ++d)
    for (int p = 1; p <= 4; ++p) {
      const Solve& s = g_solves[static_cast<std::size_t>(4 * (d - 1) + p - 1)];
      EXPECT_EQ(s.ESTKIND, 2);
      for (int k = 1; k <= 6; ++k) EXPECT_EQ(s.F[k - 1], k == d ? lev[p - 1] * F0[d - 1] : 0.0);
    }
  EXPECT_EQ(g_solves.back().F, (V6{10.0, 20.0, 30.0, 40.0, 50.0, 60.0}));
  EXPECT_EQ(g_solves.back().ESTKIND, 0);

  const Lines log = read_lines("runtime.log");
  EXPECT_NE(find_line(log, "     DOF :     6 POINT :     4"), -1);
  const int total = find_line(log, "     ANALYSIS DUE TO TOTAL LOAD");
  ASSERT_NE(total, -1);
  EXPECT_EQ(log[static_cast<std::size_t>(total - 1)], "");
  const Lines stat = read_lines("status.out");
  const int first = find_line(stat, "      DOF :     1 POINT :     1");
  ASSERT_NE(first, -1);
  EXPECT_EQ(stat[static_cast<std::size_t>(first + 1)], "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(stat.back(), "    1 ANALYSIS COMPLETED");
  EXPECT_EQ(stat[stat.size() - 2], "      ANALYSIS DUE TO TOTAL LOAD");
  const Lines res = read_lines("results.out");
  EXPECT_NE(find_line(res, "     * ANALYSIS DUE TO TOTAL LOAD *"), -1);

  // SHORTRES: per driven degree of freedom the FLEXSUM rows (index, P,
  // u(d), u(1..6)), then per level the level line, the diagonal and the
  // whole stiffness matrix.
  const Lines sh = read_lines("short.out");
  int at = 0;
  for (int d = 1; d <= 6; ++d) {
    at = find_line(sh,
                   "     CAP FLEX., " + std::to_string(d) + ", " +
                       std::string(d <= 3 ? "FORCE " : "MOMENT ") + "XYZXYZ"[d - 1],
                   at);
    ASSERT_NE(at, -1) << d;
    for (int p = 1; p <= 4; ++p) {
      const std::vector<double> v = numbers(sh[static_cast<std::size_t>(at + p)]);
      ASSERT_EQ(v.size(), 9u);
      EXPECT_EQ(v[0], p);
      EXPECT_NEAR(v[1], lev[p - 1] * F0[d - 1], 1e-9);
      for (int i = 0; i < 6; ++i) EXPECT_NEAR(v[3 + i] / v[1], g_cap.FL[i][d - 1], 1e-7 * g_cap.FL[i][d - 1]);
    }
  }
  for (int p = 1; p <= 4; ++p) {
    char head[64];
    std::snprintf(head, sizeof head, "       N:%5d  FACTOR :%10.4f", p, lev[p - 1]);
    at = find_line(sh, head, at);
    ASSERT_NE(at, -1) << head;
    double K[6][6];
    for (int i = 0; i < 6; ++i) {
      const std::vector<double> row = numbers(sh[static_cast<std::size_t>(at + 2 + i)], 1);
      ASSERT_EQ(row.size(), 6u);
      for (int j = 0; j < 6; ++j) K[i][j] = row[static_cast<std::size_t>(j)];
    }
    for (int i = 0; i < 6; ++i)
      for (int j = 0; j < 6; ++j) {
        double kf = 0.0;
        for (int k = 0; k < 6; ++k) kf += K[i][k] * g_cap.FL[k][j];
        EXPECT_NEAR(kf, i == j ? 1.0 : 0.0, 1e-6)
            << "level " << p << " (K F)(" << i + 1 << "," << j + 1 << ")";
        EXPECT_NEAR(K[i][j], K[j][i], 1e-7 * std::fabs(K[i][i])) << "symmetric";
      }
  }
}

// The diagonal layout: each stiffness term is the reciprocal of the
// flexibility under its own load; a degree of freedom without load runs no
// solve and is reported as not estimated (1.0, the warning).
TEST_F(AnaldrvTest, PlaneDiagonalEstimationWithAZeroLoadDegreeOfFreedom) {
  add_case(1, "EST");
  add_load(1, {1000.0, 0.0, 5.0e4, 0, 0, 0, 0, 0, 0});  // Fx and Mz, no Fy
  estimation_case({0.5, 1.0}, 1);
  symmetric_flexibility(3);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(g_seq, (Lines{"CAPSTFDOF 1 skip 0", "solve 1 1", "solve 1 2", "FLEXSUM 2 1 2",
                          "CAPSTFDOF 2 skip 1", "CAPSTFDOF 3 skip 0", "solve 3 1", "solve 3 2",
                          "FLEXSUM 2 3 2", "CAPSTFOUT 1 1 2 3", "solve 4 3", "FLEXSUM 0 4 1"}));
  const Lines sh = read_lines("short.out");
  for (int p = 1; p <= 2; ++p) {
    char head[64];
    std::snprintf(head, sizeof head, "       N:%5d  FACTOR :%10.4f", p, p == 1 ? 0.5 : 1.0);
    const int at = find_line(sh, head);
    ASSERT_NE(at, -1);
    const std::vector<double> diag = numbers(sh[static_cast<std::size_t>(at + 1)]);
    ASSERT_EQ(diag.size(), 3u);
    EXPECT_NEAR(diag[0], 1.0 / g_cap.FL[0][0], 1e-7 / g_cap.FL[0][0]);
    EXPECT_EQ(diag[1], 1.0) << "not estimated";
    EXPECT_NEAR(diag[2], 1.0 / g_cap.FL[2][2], 1e-7 / g_cap.FL[2][2]);
    EXPECT_EQ(numbers(sh[static_cast<std::size_t>(at + 2)], 1), (std::vector<double>{diag[0], 0.0, 0.0}));
  }
  const Lines res = read_lines("results.out");
  EXPECT_EQ(count(res, "     WARNING : STIFFNESS VALUES FOR COMPONENT(S): K22  "), 2);
  EXPECT_EQ(count(read_lines("status.out"), "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO"), 2);
}

// A level whose flexibility matrix is singular (a level of 0.0: no load, no
// displacement) has no stiffness: its warning, the failed-level line on
// SHORTRES; the other level prints normally.
TEST_F(AnaldrvTest, SingularLevelPrintsItsWarningAndTheOtherLevelsTheirTables) {
  add_case(1, "EST");
  add_load(1, {1000.0, 2000.0, 5.0e4, 0, 0, 0, 0, 0, 0});
  estimation_case({0.0, 1.0});
  symmetric_flexibility(3);
  ASSERT_EQ(run(), 0);
  const Lines res = read_lines("results.out");
  const int l1 = find_line(res, "       N:    1  FACTOR :    0.0000");
  ASSERT_NE(l1, -1);
  EXPECT_EQ(Lines(res.begin() + l1 + 1, res.begin() + l1 + 3),
            (Lines{"", "     WARNING : FLEXIBILITY MATRIX IS SINGULAR, NO STIFFNESS MATRIX AT THIS LEVEL"}));
  const int l2 = find_line(res, "       N:    2  FACTOR :    1.0000", l1);
  ASSERT_NE(l2, -1);
  EXPECT_EQ(res[static_cast<std::size_t>(l2 + 1)], blanks(5) + " DOF " + blanks(4) + "        1" + blanks(9) +
                                                       "        2" + blanks(9) + "        3");
  const Lines sh = read_lines("short.out");
  EXPECT_NE(find_line(sh, "       -1   N:    1  FACTOR :    0.0000"), -1);
  EXPECT_EQ(find_line(sh, "       N:    1  FACTOR :    0.0000"), -1);
  EXPECT_NE(find_line(sh, "       N:    2  FACTOR :    1.0000"), -1);
}

// A step scratch that holds fewer records than the pass solved (here: a
// solver that writes none) ends the loop with the file layer's error, which
// the run driver turns into code 91 naming the file and line.
TEST_F(AnaldrvTest, AStepScratchCutShortEndsTheLoopWithAFileError) {
  add_case(1, "EST");
  add_load(1, {1000.0, 2000.0, 5.0e4, 0, 0, 0, 0, 0, 0});
  estimation_case({1.0});
  try {
    run();
    ADD_FAILURE() << "no error";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(std::string(e.what()).find("push.scr"), std::string::npos) << e.what();
  }
  EXPECT_EQ(g_seq, (Lines{"CAPSTFDOF 1 skip 0", "solve 1 1", "FLEXSUM 2 1 1"}));
}

// KFSTIFF 11, basis 0, three levels: one solve per level at its factor,
// the equivalent stiffness after each (the file read back while open),
// then the total load.
TEST_F(AnaldrvTest, TargetLevelsOnTheTotalLoadBasis) {
  add_case(1, "TGT");
  add_load(1, {100.0, 200.0, 300.0, 0, 0, 0, 0, 0, 0});
  target_case({0.5, 1.0, 2.0}, 0, 9, {1, 2, 3, 4, 5, 6}, 1.0, 1, 1.0,
              0);  // DOF 9: no target, legal at basis 0
  symmetric_flexibility(3);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(g_seq, (Lines{"CAPSTFHEAD 0 2", "solve 1 1", "FLEXSUM 0 1 1", "EQSTFRD open", "CAPTSTF 1 3 1 0.5",
                          "solve 2 1", "FLEXSUM 0 2 1", "EQSTFRD open", "CAPTSTF 1 3 2 1", "solve 3 1",
                          "FLEXSUM 0 3 1", "EQSTFRD open", "CAPTSTF 1 3 3 2", "solve 4 1", "FLEXSUM 0 4 1"}));
  const double f[] = {0.5, 1.0, 2.0, 1.0};
  for (std::size_t k = 0; k < 4; ++k)
    EXPECT_EQ(g_solves[k].F, (V6{100.0 * f[k], 200.0 * f[k], 300.0 * f[k], 0.0, 0.0, 300.0})) << k;
  EXPECT_EQ(TGTHIST.TGTDISP, 0.0) << "no target degree of freedom";
  ASSERT_EQ(g_levels.size(), 3u);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(g_levels[k].L, (V6{100.0 * f[k], 200.0 * f[k], 300.0 * f[k], 0, 0, 0}));
    EXPECT_NEAR(g_levels[k].D[0], f[k] * (100 * g_cap.FL[0][0] + 200 * g_cap.FL[0][1] + 300 * g_cap.FL[0][2]),
                1e-15);
  }
  EXPECT_EQ(read_lines("points.out"), (Lines{"     LOAD CASE=    1     NPOINTS=    3", "     POINT=    1",
                                             "     POINT=    2", "     POINT=    3"}));
  const Lines stat = read_lines("status.out");
  EXPECT_EQ(
      Lines(stat.end() - 11, stat.end()),
      (Lines{"      STIFFNESS ESTIMATION, POINT :    1/   3 FACTOR :      0.50000",
             "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.50000", "    1 ANALYSIS COMPLETED",
             "      STIFFNESS ESTIMATION, POINT :    2/   3 FACTOR :      1.00000",
             "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000", "    1 ANALYSIS COMPLETED",
             "      STIFFNESS ESTIMATION, POINT :    3/   3 FACTOR :      2.00000",
             "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      2.00000", "    1 ANALYSIS COMPLETED",
             "      ANALYSIS DUE TO TOTAL LOAD", "    1 ANALYSIS COMPLETED"}));
  const Lines res = read_lines("results.out");
  EXPECT_NE(find_line(res, "       N:    2  FACTOR :    1.0000"), -1);
  EXPECT_NE(find_line(res, "     - BASED ON TOTAL APPLIED LOAD  "), -1);
}

// Basis 1, iteration limit 5: the first level solves at factor 0, then 1.0,
// then the interpolated factor, which meets the target of a linear cap; a
// later level starts from the carried pair, so 1.0 then the target.
TEST_F(AnaldrvTest, TargetIterationMeetsALinearCapOnTheThirdThenTheSecondSolve) {
  add_case(1, "TGT");
  add_load(1, {100.0, 200.0, 300.0, 0, 0, 0, 0, 0, 0});
  target_case({1.0, 2.0}, 1, 1, {0.004, 0, 0, 0, 0, 0}, 1.0, 5, 0.0, 0);
  symmetric_flexibility(3);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(g_seq,
            (Lines{"CAPSTFHEAD 1 2", "TGTFACTOR", "solve 1 1", "solve 1 2", "TGTFACTOR", "solve 1 3",
                   "FLEXSUM 0 1 5", "EQSTFRD open", "CAPTSTF 0 2 1 1", "solve 2 1", "TGTFACTOR", "solve 2 2",
                   "FLEXSUM 0 2 5", "EQSTFRD open", "CAPTSTF 0 2 2 2", "solve 3 2", "FLEXSUM 0 3 1"}));
  const double u1 = 100 * g_cap.FL[0][0] + 200 * g_cap.FL[0][1] + 300 * g_cap.FL[0][2];  // per unit factor
  ASSERT_EQ(g_solves.size(), 6u);
  const double want[] = {0.0, 1.0, 0.004 / u1, 2.0, 2.0 * (0.008 / (2.0 * u1)), 1.0};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(g_solves[k].F[0], 100.0 * want[k], 1e-9) << k;
  ASSERT_EQ(g_levels.size(), 2u);
  EXPECT_NEAR(g_levels[0].D[0], 0.004, 1e-12);
  EXPECT_NEAR(g_levels[1].D[0], 0.008, 1e-12);
  const Lines stat = read_lines("status.out");
  EXPECT_NE(find_line(stat, "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000"), -1);
  EXPECT_NE(find_line(stat, "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000"), -1);
  EXPECT_EQ(count(stat, "    10 ANALYSIS COMPLETED"), 3) << "two misses at level 1, one at level 2";
  const Lines log = read_lines("runtime.log");
  EXPECT_NE(
      find_line(log,
                "     LOAD :   0.10000E+03  0.20000E+03  0.30000E+03  0.00000E+00  0.00000E+00  0.30000E+03"),
      -1);
}

// In the plane a target degree of freedom of 6 is the rotation in entry 3;
// with TGTONE only that entry is scaled.
TEST_F(AnaldrvTest, PlaneTargetSixIsTheRotationInEntryThree) {
  add_case(1, "TGT");
  add_load(1, {100.0, 200.0, 300.0, 0, 0, 0, 0, 0, 0});
  target_case({2.0}, 1, 6, {0, 0, 0.001, 0, 0, 0}, 1.0, 5, 0.0, 1);
  symmetric_flexibility(3);
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(TGTHIST.TGTDOF, 3);
  EXPECT_EQ(TGTHIST.TGTDISP, 0.002);
  ASSERT_GE(g_solves.size(), 3u);
  EXPECT_EQ(g_solves[0].F, (V6{100.0, 200.0, 0.0, 0.0, 0.0, 300.0})) << "factor 0 on the rotation only";
  EXPECT_EQ(g_solves[1].F, (V6{100.0, 200.0, 600.0, 0.0, 0.0, 300.0})) << "level 2, factor 1";
  ASSERT_EQ(g_levels.size(), 1u);
  EXPECT_NEAR(g_levels[0].D[2], 0.002, 1e-12);
}

// A failed target solve marks its level on SHORTRES and skips its
// equivalent stiffness; a later level of a case whose first level never
// appended a pair starts with an empty history (factor 0), not with a pair
// of an earlier case.
TEST_F(AnaldrvTest, FailedTargetLevelAndALaterLevelWithoutTheCarriedPair) {
  TGTHIST.TGTD0 = 123.0;  // left by an earlier case
  TGTHIST.TGTF0 = 7.0;
  add_case(1, "TGT");
  add_load(1, {100.0, 0, 0, 0, 0, 0, 0, 0, 0});
  target_case({1.0, 2.0}, 1, 1, {0.004, 0, 0, 0, 0, 0}, 1.0, 4, 0.0, 0);
  symmetric_flexibility(3);
  g_cap.fail = [](const Solve& s) { return s.ESTDOF == 1; };
  ASSERT_EQ(run(), 0);
  EXPECT_EQ(g_seq, (Lines{"CAPSTFHEAD 1 2", "TGTFACTOR", "solve 1 1", "FLEXSUM 0 1 4", "TGTFACTOR",
                          "solve 2 1", "solve 2 2", "TGTFACTOR", "solve 2 3", "FLEXSUM 0 2 4", "EQSTFRD open",
                          "CAPTSTF 0 2 2 2", "solve 3 3", "FLEXSUM 0 3 1"}));
  EXPECT_EQ(g_solves[1].F[0], 0.0) << "level 2 starts at factor 0";
  EXPECT_NE(find_line(read_lines("short.out"), "       -1   N:    1  FACTOR :    1.0000"), -1);
  EXPECT_EQ(read_lines("points.out"), (Lines{"     LOAD CASE=    1     NPOINTS=    2", "     POINT=    2"}));
}

// KFSTIFF 0 with four pushover factors: steps 1 to 4 (banner first), each
// scaling the components not kept constant, then the total load.
TEST_F(AnaldrvTest, PushoverStepsThenTheTotalLoad) {
  add_case(1, "PUSH");
  add_load(1, {100.0, 200.0, 300.0, 0, 0, 0, 0, 0, 0});
  auto& T = LCASETAB;
  T.LCPUSH(1) = 1;
  T.LCNPUSH(1) = 4;
  for (int k = 1; k <= 4; ++k) T.LCPUSHF(1, k) = 0.25 * k;
  T.LCKEEP(1, 2) = 1;  // Y force kept, distributed loads scaled, soil movements kept
  T.LCKEEP(1, 8) = 1;
  ASSERT_EQ(run(), 0);
  Lines want{"PUSHHEAD"};
  for (int k = 1; k <= 4; ++k) {
    want.push_back("DLOADSCALE " + num(0.25 * k));
    want.push_back("solve " + std::to_string(k) + " 0");
    want.push_back("FLEXSUM 0 " + std::to_string(k) + " 1");
  }
  want.push_back("solve 5 0");
  want.push_back("FLEXSUM 0 5 1");
  EXPECT_EQ(g_seq, want);
  for (int k = 1; k <= 4; ++k) {
    const Solve& s = g_solves[static_cast<std::size_t>(k - 1)];
    EXPECT_EQ(s.PUSHOVER, 1);
    EXPECT_EQ(s.F, (V6{25.0 * k, 200.0, 75.0 * k, 0.0, 0.0, 300.0}));
  }
  EXPECT_EQ(g_solves[4].PUSHOVER, 0);
  EXPECT_EQ(g_solves[4].F, (V6{100.0, 200.0, 300.0, 0.0, 0.0, 300.0}));
  EXPECT_EQ(ESTCTRL.PUSHOVER, 0);
  const Lines log = read_lines("runtime.log");
  for (int k = 1; k <= 4; ++k) {
    char line[96];
    std::snprintf(line, sizeof line, "     INCREMENTAL/PUSHOVER ANALYSIS, POINT : %4d/   4 FACTOR : %12.5f",
                  k, 0.25 * k);
    EXPECT_NE(find_line(log, line), -1) << line;
  }
  EXPECT_LT(find_line(log, "     * INCREMENTAL/PUSHOVER ANALYSIS *"),
            find_line(log, "     INCREMENTAL/PUSHOVER ANALYSIS, POINT :    1/   4 FACTOR :      0.25000"));
  EXPECT_EQ(read_lines("points.out"),
            (Lines{"     POINT=    1", "     POINT=    2", "     POINT=    3", "     POINT=    4"}));
  EXPECT_EQ(read_lines("status.out").back(), "      ANALYSIS DUE TO TOTAL LOAD");
}

// The set-up of a case's passes counts them before any pass runs.
TEST_F(AnaldrvTest, PassCountOfTheCaseSetUp) {
  struct Case {
    int ndim, kfstiff, push, npush, nlev, count;
  };
  const Case cases[] = {
      {2, 0, 0, 0, 0, 1},    // total load only
      {2, 0, 0, 0, 5, 1},    // levels without an estimation are ignored
      {2, 1, 0, 0, 4, 4},    // NDOF + 1 in the plane
      {3, 1, 0, 0, 4, 7},    // NDOF + 1 in space
      {3, 11, 0, 0, 15, 4},  // m + 1, m = 15 - 12 target levels
      {2, 0, 1, 4, 0, 5},    // four pushover steps, then the total load
      {2, 1, 1, 2, 3, 6},    // estimation passes and pushover steps together
      {2, 0, 0, 4, 0, 1},    // factors without the pushover switch are ignored
      {2, 0, 1, -3, 0, 1},   // a negative factor count is no factors: the total load still runs
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "NDIM " << c.ndim << " KFSTIFF " << c.kfstiff << " PUSH " << c.push
                                    << " NLEV " << c.nlev);
    fresh_files();
    RUNSTATE = RUNSTATE_t{};
    ANLFLAGS.NDIM = c.ndim;
    add_case(1, "A");
    auto& T = LCASETAB;
    T.LCKFSTIFF(1) = c.kfstiff;
    T.LCPUSH(1) = c.push;
    T.LCNPUSH(1) = c.npush;
    T.LCNLEV(1) = c.nlev;
    for (int k = 1; k <= c.nlev; ++k) T.LCLEV(1, k) = 0.5 + k;
    for (int k = 1; k <= c.npush; ++k) T.LCPUSHF(1, k) = 0.25 * k;
    for (int k = 1; k <= 8; ++k) T.LCKEEP(1, k) = k % 2;
    g_solves.clear();
    run();
    const auto& E = ESTCTRL;
    EXPECT_EQ(E.ESTCOUNT, c.count);
    // The last pass is the solve under the total load.
    ASSERT_FALSE(g_solves.empty());
    EXPECT_EQ(g_solves.back().ESTDOF, c.count);
    EXPECT_EQ(E.ESTNLEV, c.nlev);
    EXPECT_EQ(E.PUSHSW, c.push);
    EXPECT_EQ(E.PUSHNUM, c.npush);
    if (c.kfstiff >= 1) {
      for (int k = 1; k <= c.nlev; ++k) EXPECT_EQ(E.ESTLEV(k), 0.5 + k);
    }
    if (c.push > 0) {
      for (int k = 1; k <= c.npush; ++k) EXPECT_EQ(E.PUSHFAC(k), 0.25 * k);
      for (int k = 1; k <= 8; ++k) EXPECT_EQ(E.KEEPFLAG(k), k % 2);
    }
  }
}

// A load-level estimation drives the cap alone: its loads along the piles
// are cleared, and the flexibility heading and point scratch come first.
TEST_F(AnaldrvTest, EstimationCaseClearsPileLoadsAndWritesItsHeading) {
  add_case(1, "EST");
  LCASETAB.LCKFSTIFF(1) = 2;
  LCASETAB.LCNLEV(1) = 2;
  run();
  ASSERT_GE(g_log.size(), 2u);
  EXPECT_EQ(Lines(g_log.begin(), g_log.begin() + 2), (Lines{"DLOADZERO", "SMOVEZERO"}));
  const Lines res = read_lines("results.out");
  const int at = find_line(res, "     * PILE CAP FLEXIBILITY ESTIMATION *");
  ASSERT_GE(at, 2);
  EXPECT_EQ(Lines(res.begin() + at - 2, res.begin() + at), (Lines{"", ""}));
  EXPECT_EQ(res[static_cast<std::size_t>(at + 1)], "") << "the heading of DOF 1 follows";
  EXPECT_EQ(res[static_cast<std::size_t>(at + 2)], "     DOF   : 1 (FORCE X)");
  EXPECT_NE(find_line(read_lines("short.out"), "     * PILE CAP FLEXIBILITY ESTIMATION *"), -1);
  EXPECT_TRUE(exists("cappts.scr"));
}

TEST_F(AnaldrvTest, TargetEstimationHeadsThePointsFile) {
  add_case(1, "TGT");
  auto& T = LCASETAB;
  T.LCKFSTIFF(1) = 11;
  T.LCNLEV(1) = 15;  // 3 levels and 12 parameters
  run();
  EXPECT_EQ(read_lines("points.out").front(), "     LOAD CASE=    1     NPOINTS=    3");
}

// ------------------------------------------------------------ end of the run

TEST_F(AnaldrvTest, CurveDataFileHeaderFormattedAndUnformatted) {
  struct Case {
    int ndim, unf;
  };
  for (const Case c : {Case{2, 0}, Case{3, 0}, Case{2, 1}, Case{3, 7}}) {
    SCOPED_TRACE(testing::Message() << "NDIM " << c.ndim << " CURVUNF " << c.unf);
    fresh_files();
    open_run_file(CURVDATA, c.unf ? seqio::Form::Unformatted : seqio::Form::Formatted);
    g_log.clear();
    ANLFLAGS.NDIM = c.ndim;
    GRPSCAL.NGROUP = 2;
    GRPSCAL.IUNSYS = 2;
    CURVOPTS.CURVFILE = 1;
    CURVOPTS.CURVUNF = c.unf;
    ASSERT_EQ(run(0), 0);
    if (c.unf == 0) {
      EXPECT_EQ(read_file("curves.dat"), "         2         " + std::to_string(c.ndim) + "         2\n");
    } else {
      // One record of three 32-bit integers, its byte count 12 before and after.
      const std::string bytes = read_file("curves.dat");
      const std::string want{12, 0, 0, 0, 2,  0, 0, 0, static_cast<char>(c.ndim), 0, 0, 0,
                             2,  0, 0, 0, 12, 0, 0, 0};
      EXPECT_EQ(bytes, want);
    }
    Lines want{"PLTPILEPROF 1", "PLTPYSOIL 1", "LSCURVPRT 1"};
    if (c.ndim == 3) want.push_back("TRCURVPRT 1");
    for (const char* s : {"PLTPILEPROF 2", "PLTPYSOIL 2", "LSCURVPRT 2"}) want.push_back(s);
    if (c.ndim == 3) want.push_back("TRCURVPRT 2");
    EXPECT_EQ(g_log, want);
    EXPECT_EQ(CURVOPTS.CURVPHASE, 1);
    EXPECT_EQ(RUNOPTS.PRNTPY, 0) << "set to 1 for the records, 0 again after them";
  }
}

TEST_F(AnaldrvTest, EndOfRunPrintsCurvesAndKeepsTheirCodes) {
  open_run_file(CURVDATA);
  GRPSCAL.NGROUP = 3;
  CURVOPTS.CURVFILE = 1;
  g_on_curve = [](int k, int& code) {
    if (k == 2) code = 32;  // a zero e50 at pile 2: the later piles still get their records
  };
  EXPECT_EQ(run(1), 32);
  EXPECT_EQ(g_log, (Lines{"PRTPYCURV", "PLTPILEPROF 1", "PLTPYSOIL 1", "LSCURVPRT 1", "PLTPILEPROF 2",
                          "PLTPYSOIL 2", "LSCURVPRT 2", "PLTPILEPROF 3", "PLTPYSOIL 3", "LSCURVPRT 3"}));
  EXPECT_EQ(CURVOPTS.CURVPHASE, 1);
  EXPECT_EQ(read_lines("echo.out"), (Lines{"", "", "", "", "", "     * TABLE N *   PRINTED P-Y CURVES"}));
}

// A soil lookup of the curve records that leaves its input curve (code 25
// at piles 2 and 3): the run's record names the first of those piles, with
// its depths, for the completion message.
TEST_F(AnaldrvTest, EndOfRunLookupBeyondItsCurveNamesThePile) {
  open_run_file(CURVDATA);
  clear_fault_records();
  GRPSCAL.NGROUP = 3;
  CURVOPTS.CURVFILE = 1;
  g_on_curve = [](int k, int& code) {
    if (k < 2) return;
    note_range_fault(k == 2 ? 480.0 : 600.0, 360.0);
    code = 25;
  };
  EXPECT_EQ(run(0), 25);
  const RangeFault f = recorded_range_fault();
  EXPECT_EQ(f.pile, 2);
  EXPECT_EQ(f.x, 480.0);
  EXPECT_EQ(f.last, 360.0);
  clear_fault_records();
}

TEST_F(AnaldrvTest, PrintFlagRestoredWithoutCurveFile) {
  struct Case {
    int saved, curvfile, ngroup, after;
    Lines calls;
  };
  const Case cases[] = {
      {0, 0, 2, 0, {}},
      {2, 0, 2, 2, {"PRTPYCURV"}},  // only the value 1 is set back to 0
      {1, 0, 2, 0, {"PRTPYCURV"}},
      {0, 1, 0, 0, {}},  // header only: no piles
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "PRNTPY " << c.saved << " CURVFILE " << c.curvfile);
    fresh_files();
    open_run_file(CURVDATA);
    g_log.clear();
    GRPSCAL.NGROUP = c.ngroup;
    CURVOPTS.CURVFILE = c.curvfile;
    ASSERT_EQ(run(c.saved), 0);
    EXPECT_EQ(g_log, c.calls);
    EXPECT_EQ(RUNOPTS.PRNTPY, c.after);
    EXPECT_EQ(read_file("curves.dat").empty(), c.curvfile == 0);
  }
}

}  // namespace
}  // namespace klova::test
