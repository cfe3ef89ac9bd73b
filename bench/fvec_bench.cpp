// fvec_bench.cpp - the group force vector of 500 and 2,500 piles in soft clay
// on 1, 2, 4 and 8 threads (the case's thread count NTHRUSER), plane and
// space, with the parallel efficiency T1 / (n Tn) of each team of n threads
// against the one-thread time of the same group. Aim: at least 85 % on 8
// threads from 500 piles on. A team larger than the machine's processors is
// cut to the processors (the thread-count rule); the efficiency is then
// taken on the threads actually used, and the run says so.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target fvec_bench && build-bench/bin/fvec_bench
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <numbers>
#include <utility>

#include "group/fvec.hpp"
#include "group_model.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/node.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

using bench::build_model;

// One-thread time (s) of each group, kept to form the efficiencies.
std::map<std::pair<int, int>, double>& one_thread() {
  static std::map<std::pair<int, int>, double> t;
  return t;
}

template <int NDIM>
void BM_GroupForceVector(benchmark::State& state) {
  const int piles = static_cast<int>(state.range(0));
  const int team = static_cast<int>(state.range(1));
  build_model(piles, NDIM);
  RUNOPTS.NTHRUSER = team;
  int code = 0;
  double t = 0.0;
  int runs = 0;
  for (auto _ : state) {
    const double t0 = omp_get_wtime();
    if constexpr (NDIM == 2) {
      Vec3 F, u;
      u(1) = 0.01, u(2) = 0.5, u(3) = 1.0e-3;
      FVEC2D(F, u, code);
      benchmark::DoNotOptimize(F.data());
    } else {
      Vec6 F, u;
      u(1) = 0.01, u(2) = 0.5, u(3) = -0.3, u(4) = 1.0e-4, u(5) = 2.0e-4, u(6) = 1.0e-3;
      FVEC(F, u, code);
      benchmark::DoNotOptimize(F.data());
    }
    t += omp_get_wtime() - t0;
    ++runs;
  }
  if (code != 0 || ANLFLAGS.IERRCODE != 0) {
    state.SkipWithError("a pile analysis failed");
    return;
  }
  const double per_call = t / std::max(runs, 1);
  const int used = omp_get_max_threads();  // the team the rule gave
  if (team == 1) one_thread()[{NDIM, piles}] = per_call;
  state.counters["piles"] = piles;
  state.counters["threads"] = used;
  state.counters["us/pile"] = 1e6 * per_call / piles;
  const auto it = one_thread().find({NDIM, piles});
  if (it != one_thread().end()) state.counters["efficiency%"] = 100.0 * it->second / (used * per_call);
  if (used < team) state.SetLabel("team cut to the processors");
}

void teams(benchmark::internal::Benchmark* b) {
  for (int piles : {500, 2500})
    for (int team : {1, 2, 4, 8}) b->Args({piles, team});
}

BENCHMARK(BM_GroupForceVector<2>)->Name("FVEC2D")->Apply(teams)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_GroupForceVector<3>)->Name("FVEC")->Apply(teams)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  // The pile analyses write warnings only when something is wrong; keep them.
  klova::seqio::open(klova::RESFILE, "fvec_bench_results.txt");
  klova::seqio::open(klova::RUNLOG, "fvec_bench_log.txt");
  std::printf("processors available: %d\n", omp_get_num_procs());
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  klova::seqio::close(klova::RESFILE);
  klova::seqio::close(klova::RUNLOG);
  return 0;
}
