// envewr_bench.cpp - the pile results writers over 2,500 piles of 200
// increments at print option 2 (pile-top tables and every node of every
// along-pile table), the space writer ENVEWR next to the plane writer
// ENVEWR2D, each on 1 and 2 threads (the writers use at most two: one
// section writes the short results while the other writes the results
// report and the result scratch file). Reports the time per pile.
//
// The reports go to files in a fresh directory under the system's temporary
// directory (about 300 MB per space call), removed at the end.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target envewr_bench && build-bench/bin/envewr_bench
#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "bench_setup.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "reports/envewr.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

constexpr int kPiles = 2500;
constexpr int kInc = 200;

// 2,500 piles of one property (200 increments over 1,200 in), every result
// array filled with values that differ by pile, node and quantity; the
// current case shows every along-pile column; US units, forces in kips.
void build_model(int ndim) {
  bench::fresh_work_arrays("envewr_bench");
  GRPSCAL.IUNSYS = 1;
  ANLFLAGS.IFORCEK = 1;
  ANLFLAGS.NDIM = ndim;
  UNITLAB(1, 1);
  COLHEAD(ndim);
  FILENAMES.RESSCR = "results.scr";
  RUNOPTS.IAXVAR = 1;
  LCASETAB.ILCASE = 1;
  for (int c = 1; c <= 25; ++c) LCASETAB.LCCOLS(1, c) = 1;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;

  PILESECT.NINC(1) = kInc;
  PILESECT.PLEN(1) = 1200.0;
  PILESECT.HINC(1) = 1200.0 / kInc;
  GRPSCAL.NGROUP = kPiles;
  auto& W = WRKARR;
  for (int i = 1; i <= kPiles; ++i) {
    PILEARR.IPILEPROP(i) = 1;
    for (int k = 1; k <= 13; ++k) {
      W.PTOPRES1(i, k) = 1.0e-3 * i + 1000.0 * k;
      W.PTOPRES2(i, k) = -1.0e-3 * i + 500.0 * k;
    }
    for (int r = 4; r <= kInc + 4; ++r)
      for (int c = 1; c <= 29; ++c) W.NODERES(i, r, c) = 0.25 * i + 10.0 * c - 0.5 * r;
  }
}

void open_reports() {
  seqio::open(RESFILE, "results.out");
  seqio::open(SHORTRES, "short.out");
  seqio::open(SUMFILE, "summary.out");
  seqio::open(SUMSCR, "summary.scr");
}

void close_reports() {
  for (int u : {RESFILE, SHORTRES, SUMFILE, SUMSCR}) seqio::close(u);
}

template <int NDIM>
void BM_ResultsWriter(benchmark::State& state) {
  const int team = static_cast<int>(state.range(0));
  build_model(NDIM);
  RUNOPTS.NTHRUSER = team;
  double t = 0.0;
  int runs = 0;
  for (auto _ : state) {
    open_reports();  // each call starts from empty files
    int kind = 0, env = 0;
    const double t0 = omp_get_wtime();
    if constexpr (NDIM == 2)
      ENVEWR2D(kind, env);
    else
      ENVEWR(kind, env);
    t += omp_get_wtime() - t0;
    close_reports();
    ++runs;
  }
  if (seqio::take_write_error().has_value()) {
    state.SkipWithError("a report write failed");
    return;
  }
  state.counters["piles"] = kPiles;
  state.counters["threads"] = RUNOPTS.NTHRUSED(1);
  state.counters["us/pile"] = 1e6 * t / std::max(runs, 1) / kPiles;
}

BENCHMARK(BM_ResultsWriter<2>)
    ->Name("ENVEWR2D")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ResultsWriter<3>)->Name("ENVEWR")->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return klova::bench::run_in_temp_dir(argc, argv, "envewr_bench");
}
