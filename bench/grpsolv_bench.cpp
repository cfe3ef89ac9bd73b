// grpsolv_bench.cpp - one space solve of a 500-pile group.
//
// GRPSOLV of the benchmarks' soft-clay group (group_model.hpp) under a
// general cap load (vertical, both horizontal directions and a torque) on 1, 2, 4 and 8 threads (NTHRUSER):
// the time per solve, the share of it spent in the parallel pile loops (TPARSOLV against the wall time: the
// solver's own work, its lines and the small matrix work on the calling thread make the rest) and the
// parallel efficiency T1 / (n Tn). Aims: pile loops at least 95 % of a solve; at least 85 % efficiency on 8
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
#include <string>

#include "group/grpsolv.hpp"
#include "group_model.hpp"
#include "model/blocks.hpp"
#include "model/estctrl.hpp"
#include "model/filenames.hpp"
#include "model/units_table.hpp"
#include "reports/groupwriters.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

constexpr int kPiles = 500;

// The benchmarks' space group of 500 piles (group_model.hpp) with the
// solver's words: tolerance 1e-5, one load step.
void group_of_500() {
  bench::build_model(kPiles, 3);
  GRPSCAL.EPS14 = 1.0e-14;
  GRPDATA.TOLCAP = 1.0e-5;
  GRPDATA.MAXITCAP = 50;
  GRPDATA.DLFAC = 1.0;
  GRPDATA.DLFMIN = 0.05;
  GRPDATA.NPRSTEP = 1;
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
