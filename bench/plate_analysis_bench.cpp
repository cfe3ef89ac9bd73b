// plate_analysis_bench.cpp - the whole plate analysis.
//
// A 20 by 20 cap of 20 by 20 8-node elements on 20 linear piles, and the
// same cap of 40 by 40 elements on 16 piles (head forces -K d, head
// stiffness -K, in place of the single-pile analyses), a uniform load over
// the cap in 10 load steps: CAPFEM from the file list to the closed files.
// Printed: the time per iteration (element loop, loads, assembly, frontal
// solve, traces), which is the analysis without the pile analyses, and the
// processor time of all threads per analysis (the machine may be shared,
// so the wall time alone can mislead). Aim: a few seconds for the whole 20
// by 20 analysis.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target plate_analysis_bench && build-bench/bin/plate_analysis_bench
#include <benchmark/benchmark.h>

#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>

#include "capplate/capctrl.hpp"
#include "capplate/capfem.hpp"
#include "capplate/capmodwr.hpp"
#include "capplate/capsprings.hpp"
#include "capplate/platesink.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

int g_iterations = 0;
void count_iterations(std::string_view line) {
  g_iterations += line.rfind("ITER =", 0) == 0;
}

// A linear pile: axial 1E5, lateral 1E4, twist 1E3, rotations 1E5, uncoupled.
void linear_head(const int&, Vec6& P, const Vec6& d, int&) {
  const double k[6] = {1e5, 1e4, 1e4, 1e3, 1e5, 1e5};
  for (int i = 1; i <= 6; ++i) P(i) = -k[i - 1] * d(i);
}
void linear_stif(const int&, Mat6& Kh, const Vec6&, const Vec6&, const int&, const int&, int&) {
  const double k[6] = {1e5, 1e4, 1e4, 1e3, 1e5, 1e5};
  for (int i = 1; i <= 6; ++i)
    for (int j = 1; j <= 6; ++j) Kh(i, j) = i == j ? -k[i - 1] : 0.0;
}

// The deck of an n by n mesh on 20 piles (5 by 4) or 16 (4 by 4): group
// coordinates, loads along -X (down on the plate).
void write_deck(int n, int piles) {
  const PlateMesh m = plate_mesh(n, n, 0.0, 0.0, 20.0, 20.0);
  std::ofstream f("cap_plate.dat");
  f << " BENCH CAP\n"
    << m.npoin << ' ' << m.nelem << " 1 8 2 0 0 0 " << m.nelem << " 0 0 0 0 0 " << piles << " 1\n"
    << "0.1 0.0 1.0 0.001 20 0.0001\n";
  for (int e = 1; e <= m.nelem; ++e) {
    f << e << ' ' << e << " 1";
    for (int n : m.elnod[e - 1]) f << ' ' << n;
    f << '\n';
  }
  for (int p = 1; p <= m.npoin; ++p) f << p << ' ' << p << " 0 " << m.y[p - 1] << ' ' << m.z[p - 1] << '\n';
  f << "1 3.0E6 0.2 1.0\n";
  for (int e = 1; e <= m.nelem; ++e) f << e << " -10.0 0 0 0 0 0\n";
  if (piles == 20) {
    for (double z : {-6.0, -2.0, 2.0, 6.0})
      for (double y : {-8.0, -4.0, 0.0, 4.0, 8.0}) f << "0 " << y << ' ' << z << " 0 0 0 0 0 0\n";
  } else {
    for (double z : {-7.5, -2.5, 2.5, 7.5})
      for (double y : {-7.5, -2.5, 2.5, 7.5}) f << "0 " << y << ' ' << z << " 0 0 0 0 0 0\n";
  }
  std::ofstream("gslab.dat") << "cap_plate.key\ncap_plate.dat\ncap_plate.lst\ncap_plate.stp\ncap_plate.log\n";
}

void BM_PlateAnalysis(benchmark::State& state) {
  const auto dir = std::filesystem::temp_directory_path() / "klova-plate-analysis-bench";
  std::filesystem::create_directories(dir);
  std::filesystem::current_path(dir);
  FILENAMES.INPFILE = "cap.inp";
  const int n = static_cast<int>(state.range(0)), piles = static_cast<int>(state.range(1));
  GRPSCAL.NGROUP = piles;
  write_deck(n, piles);
  const PlatePileCalls saved = plate_pile_calls();
  plate_pile_calls() = {&linear_head, &linear_stif};
  set_plate_error_sink(&count_iterations);
  int iterations = 0;
  double seconds = 0.0, cpu = 0.0;
  for (auto _ : state) {
    g_iterations = 0;
    int code = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const std::clock_t c0 = std::clock();  // the process's processor time, all threads
    CAPFEM(code);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    cpu += static_cast<double>(std::clock() - c0) / CLOCKS_PER_SEC;
    if (code != 0) state.SkipWithError("the plate analysis failed");
    iterations += g_iterations;
  }
  set_plate_error_sink(nullptr);
  plate_pile_calls() = saved;
  state.counters["iterations"] = benchmark::Counter(iterations, benchmark::Counter::kAvgIterations);
  state.counters["ms_per_iteration"] = iterations > 0 ? 1000.0 * seconds / iterations : 0.0;
  state.counters["cpu_s_per_analysis"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

}  // namespace

BENCHMARK(BM_PlateAnalysis)->Args({20, 20})->Args({40, 16})->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
