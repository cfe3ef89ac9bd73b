// stiff_bench.cpp - the tangents of the space group.
//
// STIFF of 500 and 2,500 piles in soft clay on 1, 2, 4 and 8 threads (the
// case's thread count NTHRUSER): the time per pile, the same group's force
// vector FVEC per pile beside it (a tangent costs thirteen pile analyses per
// pile, so about 13 times), and the parallel efficiency T1 / (n Tn) against
// the one-thread time of the same group. Aim: at least 85 % on 8 threads
// from 500 piles on.
//
// NUMSTIFF with estimated reduction factors (KREDFAC 1) of 2,500 piles on a
// 50 x 50 grid: the share of its time spent outside the pile loops (the
// factor estimates and combinations on the calling thread), first with no
// estimate kept (each of the four is made once), then with them kept. Aim:
// below 5 %.
//
// A team larger than the machine's processors is cut to the processors
// (the thread-count rule); the efficiency is then taken on the threads
// actually used, and the run says so.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target stiff_bench && build-bench/bin/stiff_bench
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>

#include "group/fvec.hpp"
#include "group_model.hpp"
#include "group/numstiff.hpp"
#include "group/redfac.hpp"
#include "group/stiff.hpp"
#include "model/blocks.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

// The space group of the force-vector benchmark (group_model.hpp).
void build_model(int piles) {
  bench::build_model(piles, 3);
}

Vec6 cap_displacement() {
  Vec6 u;
  u(1) = 0.01, u(2) = 0.5, u(3) = -0.3, u(4) = 1.0e-4, u(5) = 2.0e-4, u(6) = 1.0e-3;
  return u;
}

// One-thread time (s) of STIFF for each pile count.
std::map<int, double>& one_thread() {
  static std::map<int, double> t;
  return t;
}

void BM_Stiff(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  const int team = static_cast<int>(state.range(1));
  build_model(piles);
  RUNOPTS.NTHRUSER = team;
  const Vec6 u = cap_displacement();
  Vec6 du;
  du.fill(1.0e-3);
  int code = 0;
  double t = 0.0;
  int runs = 0;
  for (auto _ : state) {
    Mat6 K;
    const double t0 = omp_get_wtime();
    STIFF(K, u, du, 3, 0, code);
    t += omp_get_wtime() - t0;
    benchmark::DoNotOptimize(K.data());
    ++runs;
  }
  // The force vector of the same group on the same team, for the ratio.
  Vec6 F;
  const double f0 = omp_get_wtime();
  FVEC(F, u, code);
  const double tf = omp_get_wtime() - f0;
  if (code != 0 || ANLFLAGS.IERRCODE != 0) {
    state.SkipWithError("a pile analysis failed");
    return;
  }
  const double per_call = t / std::max(runs, 1);
  const int used = omp_get_max_threads();
  if (team == 1) one_thread()[piles] = per_call;
  state.counters["piles"] = piles;
  state.counters["threads"] = used;
  state.counters["us/pile"] = 1e6 * per_call / piles;
  state.counters["FVEC_us/pile"] = 1e6 * tf / piles;
  state.counters["STIFF/FVEC"] = per_call / tf;
  const auto it = one_thread().find(piles);
  if (it != one_thread().end()) state.counters["efficiency%"] = 100.0 * it->second / (used * per_call);
  if (used < team) state.SetLabel("team cut to the processors");
}

void teams(benchmark::internal::Benchmark* b) {
  for (int piles : {500, 2500})
    for (int team : {1, 2, 4, 8}) b->Args({piles, team});
}

// NUMSTIFF with KREDFAC 1: time outside the pile loops = the call's time
// less the loops' time (TPARSOLV, which every FVEC adds to).
void BM_NumStiff(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  const int team = static_cast<int>(state.range(1));
  const bool kept = state.range(2) != 0;
  build_model(piles);
  GRPSCAL.KREDFAC = 1;
  check_reduction_estimate();  // the estimate's work arrays; nothing kept yet
  RUNOPTS.NTHRUSER = team;
  const Vec6 u = cap_displacement();
  Vec6 du, p;
  du.fill(1.0e-3);
  int code = 0;
  if (kept) {
    Mat6 K;
    NUMSTIFF(K, u, du, p, 11, 0, 0, code);  // makes the estimates
  }
  double total = 0.0, loops = 0.0;
  for (auto _ : state) {
    if (!kept) {
      state.PauseTiming();
      check_reduction_estimate();  // forget the estimates
      state.ResumeTiming();
    }
    Mat6 K;
    const double s0 = RUNOPTS.TPARSOLV;
    const double t0 = omp_get_wtime();
    NUMSTIFF(K, u, du, p, 11, 0, 0, code);
    total += omp_get_wtime() - t0;
    loops += RUNOPTS.TPARSOLV - s0;
    benchmark::DoNotOptimize(K.data());
  }
  if (code != 0 || ANLFLAGS.IERRCODE != 0) {
    state.SkipWithError("a pile analysis failed");
    return;
  }
  state.counters["piles"] = piles;
  state.counters["threads"] = omp_get_max_threads();
  state.counters["outside_loops%"] = 100.0 * (total - loops) / total;
  state.SetLabel(kept ? "estimates kept" : "estimates made in the call");
}

BENCHMARK(BM_Stiff)->Name("STIFF")->Apply(teams)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);
BENCHMARK(BM_NumStiff)
    ->Name("NUMSTIFF_KREDFAC1")
    ->Args({2500, 8, 0})
    ->Args({2500, 8, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  // The pile analyses write warnings only when something is wrong; keep them.
  klova::seqio::open(klova::RESFILE, "stiff_bench_results.txt");
  klova::seqio::open(klova::RUNLOG, "stiff_bench_log.txt");
  std::printf("processors available: %d\n", omp_get_num_procs());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  klova::seqio::close(klova::RESFILE);
  klova::seqio::close(klova::RUNLOG);
  return 0;
}
