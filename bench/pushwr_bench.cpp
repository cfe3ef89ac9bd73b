// pushwr_bench.cpp - the pushover results writer ENVEWR2DP and the
// equivalent-stiffness writer EQSTFWR2D over 2,500 piles of 200 increments,
// each on 1 and 2 threads (EQSTFWR2D runs on the calling thread alone; its
// two runs show that the thread setting does not reach it). Reports the time
// per pile. Every pile has hinge marks, so the hinge table is written too.
//
// The files go to a fresh directory under the system's temporary directory,
// removed at the end.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target pushwr_bench && build-bench/bin/pushwr_bench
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
#include "reports/envewrp.hpp"
#include "reports/eqstfwr.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

constexpr int kPiles = 2500;
constexpr int kInc = 200;

// 2,500 plane piles of one property (200 increments over 1,200 in); result
// arrays that differ by pile, node and quantity; hinge marks over a run of
// nodes near the head of every pile; print option 2; US units in kips.
void build_model() {
  bench::fresh_work_arrays("pushwr_bench");
  GRPSCAL.IUNSYS = 1;
  ANLFLAGS.IFORCEK = 1;
  ANLFLAGS.NDIM = 2;
  UNITLAB(1, 1);
  COLHEAD(2);
  FILENAMES.RESSCR = "results.scr";
  RUNOPTS.IAXVAR = 1;
  LCASETAB.ILCASE = 1;
  for (int c = 1; c <= 25; ++c) LCASETAB.LCCOLS(1, c) = 1;
  GRPDATA.IPRINT = 2;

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
    for (int k = 1; k <= 3; ++k) W.PTOPEQST(i, k) = 1.0e3 * k + i;
    for (int r = 4; r <= kInc + 4; ++r) {
      for (int c = 1; c <= 27; ++c) W.NODERES(i, r, c) = 0.25 * i + 10.0 * c - 0.5 * r;
      W.NODERES(i, r, 28) = (r >= 10 && r <= 14) ? 1.0 : 0.0;
      W.NODEEQST(i, r, 1) = (r - 4) * 6.0;
      W.NODEEQST(i, r, 2) = 100.0 + 0.5 * r + 1e-3 * i;
    }
  }
}

void open_reports() {
  seqio::open(RESFILE, "results.out");
  seqio::open(SHORTRES, "short.out");
  seqio::open(SUMFILE, "summary.out");
  seqio::open(SUMSCR, "summary.scr");
  seqio::open(EQSTFFILE, "eqstf.out");
}

void close_reports() {
  for (int u : {RESFILE, SHORTRES, SUMFILE, SUMSCR, EQSTFFILE}) seqio::close(u);
}

template <void (*Writer)()>
void BM_Writer(benchmark::State& state) {
  const int team = static_cast<int>(state.range(0));
  build_model();
  RUNOPTS.NTHRUSER = team;
  RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = 0;
  double t = 0.0;
  int runs = 0;
  for (auto _ : state) {
    open_reports();  // each call starts from empty files
    const double t0 = omp_get_wtime();
    Writer();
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

BENCHMARK(BM_Writer<ENVEWR2DP>)
    ->Name("ENVEWR2DP")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_Writer<EQSTFWR2D>)
    ->Name("EQSTFWR2D")
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  return klova::bench::run_in_temp_dir(argc, argv, "pushwr_bench");
}
