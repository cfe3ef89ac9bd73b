// grpsolv_bench.cpp - one space solve of a 500-pile group.
//
// GRPSOLV under a general cap load (vertical, both horizontal directions and
// a torque) on 1, 2, 4 and 8 threads (NTHRUSER): the time per solve, the
// share of it spent in the parallel pile loops (TPARSOLV against the wall
// time: the solver's own work, its lines and the small matrix work on the
// calling thread make the rest) and the parallel efficiency T1 / (n Tn).
// Aims: pile loops at least 95 % of a solve; at least 85 % efficiency on 8
// threads. The run files go to a scratch directory.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target grpsolv_bench && build-bench/bin/grpsolv_bench
#include <benchmark/benchmark.h>
#include <omp.h>
#include <stdlib.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <numbers>
#include <string>

#include "group/grpsolv.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/node.hpp"
#include "reports/groupwriters.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

constexpr int kPiles = 500;

// Soft clay (c = 8 psi, gamma = 0.035 pci, e50 = 0.02, J = 0.5) from the
// ground line 12 in above the heads; 14 in piles, EI = 2e10 lb in^2, 360 in
// long in 60 increments, a 25 x 20 grid at 42 in, every fourth pile
// battered 8 degrees, linear axial (3e5 lb/in) and torque curves.
void group_of_500() {
  static bool allocated = false;
  int code = 0;
  if (allocated) FREEWRK(code);
  reset_blocks();
  ALLOCWRK(code);
  allocated = code == 0;
  if (!allocated) {
    std::fprintf(stderr, "grpsolv_bench: no work arrays (code %d)\n", code);
    std::exit(2);
  }
  GRPSCAL.IUNSYS = 1;
  GRPSCAL.EPS14 = 1.0e-14;
  ANLFLAGS.NDIM = 3;
  GRPDATA.ILOADTYP = 1;
  GRPDATA.MAXITLLP = 100;
  GRPDATA.TOLLLP = 1.0e-5;
  GRPDATA.TOLCAP = 1.0e-5;
  GRPDATA.MAXITCAP = 50;
  GRPDATA.DLFAC = 1.0;
  GRPDATA.DLFMIN = 0.05;
  GRPDATA.NPRSTEP = 1;

  auto& S = SOILLAYR;
  S.NLAYER = 1;
  S.XT(1) = -12.0;
  S.XB(1) = 1500.0;
  S.KSOIL(1) = 1;
  for (int k = 1; k <= 2; ++k) {
    S.XSTRGTH(k) = S.XUNITWT(k) = k == 1 ? -12.0 : 1500.0;
    S.UNITWT(k) = 0.035;
    S.COHPRF(k) = 8.0;
    S.E50PRF(k) = 0.02;
    S.JRQDPRF(k) = 0.5;
  }
  S.NPTSTR = S.NPTUWT = 2;

  auto& P = PILESECT;
  P.NINC(1) = 60;
  P.PLEN(1) = 360.0;
  P.NSECT(1) = 1;
  P.XTOP(1, 1) = 0.0;
  P.XBOT(1, 1) = 360.0;
  P.XTOP(1, 2) = 432.0;
  P.DIAMTOP(1, 1) = P.DIAMBOT(1, 1) = 14.0;
  P.EIZTOP(1, 1) = P.EIZBOT(1, 1) = P.EIYTOP(1, 1) = P.EIYBOT(1, 1) = 2.0e10;
  P.AREATOP(1, 1) = P.AREABOT(1, 1) = 153.9;
  P.IZTOP(1, 1) = P.IZBOT(1, 1) = P.IYTOP(1, 1) = P.IYBOT(1, 1) = 1885.7;
  PROPIN.NPROPIN = 1;

  auto& T = AXTABLES;
  T.AXWNPTS(1) = 3;
  auto& Q = TQTABLES;
  Q.TQWNPTS(1) = 3;
  for (int j = 1; j <= 3; ++j) {
    T.AXWDISP(1, j) = 2.0 * (j - 2.0);
    T.AXWLOAD(1, j) = 6.0e5 * (j - 2.0);
    Q.TQWROT(1, j) = j - 2.0;
    Q.TQWTORQ(1, j) = 1.0e8 * (j - 2.0);
  }

  auto& A = PILEARR;
  for (int i = 1; i <= kPiles; ++i) {
    const double batter = i % 4 == 0 ? 8.0 : 0.0;
    A.IPILEPROP(i) = 1;
    A.XHEAD(i) = A.XHEADP(i) = 0.0;
    A.GROUNDREL(i) = -12.0;
    A.YHEAD(i) = A.YHEADP(i) = 42.0 * (i % 25) - 504.0;
    A.ZHEAD(i) = 42.0 * (i / 25) - 420.0;
    A.PMULT(i) = A.YMULT(i) = A.PMULTZ(i) = A.YMULTZ(i) = 1.0;
    A.NPILEROW(i) = 1.0;
    A.AXLFACT(i) = 1.0;
    A.ICONNZ(i) = A.ICONNY(i) = 2;
    A.ILSUSER(i) = 1;
    A.ITRUSER(i) = 1;
    A.ALPHA(i) = 90.0 * (i % 4) * std::numbers::pi / 180.0;
    A.BETA(i) = (90.0 - batter) * std::numbers::pi / 180.0;
    A.BATANG(i) = batter * std::numbers::pi / 180.0;
  }
  GRPSCAL.NGROUP = kPiles;
  NODEPREP(code);

  LCASETAB.NLCASE = LCASETAB.ILCASE = 1;
  ESTCTRL.ESTCOUNT = ESTCTRL.ESTDOF = 1;
  CAPENVS.KSTORE = 1;
}

// The run files in a scratch directory.
void run_files() {
  static std::string dir;
  if (dir.empty()) {
    std::string t = (std::filesystem::temp_directory_path() / "klova-grpsolv-bench-XXXXXX").string();
    if (::mkdtemp(t.data()) == nullptr) std::exit(2);
    dir = t;
  }
  auto& N = FILENAMES;
  N.PROGFILE = dir + "/progress.txt";
  N.STOPFILE = dir + "/stop.flag";
  N.WARNSCR = dir + "/warn.scr";
  N.RESSCR = dir + "/res.scr";
  const int units[] = {RESFILE, SUMFILE, SHORTRES, RUNLOG, STATFILE, ITERTRACE, SUMSCR, EQSTFFILE};
  int k = 0;
  for (const int u : units) seqio::open(u, dir + "/unit" + std::to_string(++k) + ".out");
}

double& one_thread() {
  static double t = 0.0;
  return t;
}

void BM_Grpsolv(benchmark::State& state) {
  const int team = static_cast<int>(state.range(0));
  group_of_500();
  install_group_writers();
  run_files();
  RUNOPTS.NTHRUSER = team;
  RUNOPTS.NTHRMAX = team;
  double wall = 0.0, loops = 0.0;
  int runs = 0, code = 0;
  for (auto _ : state) {
    Vec6 load, R4, R5, A, B;
    load(1) = 2.0e6, load(2) = 1.5e5, load(3) = -1.0e5, load(4) = 3.0e7;
    Vec3 C;
    IVec6 D;
    int kind = 0, ipr = 0;
    RUNOPTS.TPARSOLV = RUNOPTS.TPARREP = 0.0;
    const double t0 = omp_get_wtime();
    GRPSOLV(kind, ipr, code, R4, R5, load, A, B, C, D);
    wall += omp_get_wtime() - t0;
    loops += RUNOPTS.TPARSOLV + RUNOPTS.TPARREP;
    ++runs;
  }
  if (code != 0) {
    state.SkipWithError("the solve ended with a code");
    return;
  }
  const double per = wall / (runs > 0 ? runs : 1);
  const int used = omp_get_max_threads();
  if (team == 1) one_thread() = per;
  state.counters["threads"] = used;
  state.counters["s/solve"] = per;
  state.counters["pile loops %"] = 100.0 * loops / wall;
  if (one_thread() > 0.0) state.counters["efficiency%"] = 100.0 * one_thread() / (used * per);
  if (used < team) state.SetLabel("team cut to the processors");
}

BENCHMARK(BM_Grpsolv)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Iterations(1)->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
