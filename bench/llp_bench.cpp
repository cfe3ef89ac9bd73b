// llp_bench.cpp - one lateral pile analysis (LLPITER2D) of a 24 in steel pipe
// pile, 50 ft long, in 50, 100 and 200 increments, fixed head moved 0.5 in,
// in soft clay and in sand; and the bare pentadiagonal solve of the same pile
// for comparison. Counters: the solves one analysis makes and the analysis
// time over (solves x solve time), which should stay within 3.
// "kept": the analyses run as inside a solve, where each pile keeps its node
// values between analyses (the first analysis fills them, the timed ones
// reuse them); "full": every analysis evaluates every node value.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target llp_bench && build-bench/bin/llp_bench
#include <benchmark/benchmark.h>

#include <cstdio>
#include <ctime>
#include <numbers>
#include <string>

#include "core/matvec.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "pile/llpiter.hpp"
#include "pile/llpsolve.hpp"
#include "pile/node.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"
#include "soil/pycache.hpp"

namespace {

using namespace klova;

int kN = 200;                      // increments of the model being timed
constexpr double kL = 600.0;       // pile length (in)
constexpr double kD = 24.0;        // diameter (in)
constexpr double kEI = 7.4e10;     // 24 in x 0.5 in steel pipe (lb in^2)
constexpr double kY0 = 0.5;        // head deflection (in)

// The model: US units, one layer of soft clay (code 1: c = 5 psi,
// gamma' = 0.035 pci, e50 = 0.01) or sand (code 4: 32 degrees,
// gamma' = 0.036 pci, k = 90 pci) from the ground surface at the pile head
// down to 1000 in.
void model(int soil) {
  int code = 0;
  FREEWRK(code);
  ALLOCWRK(code);
  reset_blocks();
  GRPSCAL.IUNSYS = 1;
  GRPSCAL.PIVAL = std::numbers::pi;
  GRPDATA.ILOADTYP = 1;
  GRPDATA.MAXITLLP = 100;
  GRPDATA.TOLLLP = 1.0e-5;
  RUNOPTS.BENDRF = RUNOPTS.SHEARRF = 1.0;
  ANLFLAGS.NDIM = 2;
  seqio::open(RESFILE, "/dev/null");
  seqio::open(RUNLOG, "/dev/null");

  auto& S = SOILLAYR;
  S.XT(1) = 0.0;
  S.XB(1) = 1000.0;
  S.KSOIL(1) = soil;
  for (int k = 1; k <= 2; ++k) {
    S.XSTRGTH(k) = S.XUNITWT(k) = k == 1 ? 0.0 : 1000.0;
    if (soil == 1) {
      S.UNITWT(k) = 0.035;
      S.COHPRF(k) = 5.0;
      S.E50PRF(k) = 0.01;
    } else {
      S.UNITWT(k) = 0.036;
      S.PHIPRF(k) = 32.0 * std::numbers::pi / 180.0;
      S.KPYPRF(k) = 90.0;
    }
  }
  S.NLAYER = 1;
  S.NPTSTR = S.NPTUWT = 2;

  auto& P = PILESECT;
  P.NINC(1) = kN;
  P.PLEN(1) = kL;
  P.NSECT(1) = 1;
  P.XBOT(1, 1) = kL;
  P.XTOP(1, 2) = static_cast<double>(1.2f) * kL;
  P.EIZTOP(1, 1) = P.EIZBOT(1, 1) = P.EIZTOP(1, 2) = kEI;
  P.DIAMTOP(1, 1) = P.DIAMBOT(1, 1) = kD;
  P.AREATOP(1, 1) = P.AREABOT(1, 1) = 36.9;
  P.IZTOP(1, 1) = P.IZBOT(1, 1) = 2550.0;
  PROPIN.NPROPIN = 1;

  auto& A = PILEARR;
  A.IPILEPROP(1) = 1;
  A.PMULT(1) = A.YMULT(1) = 1.0;
  A.ICONNZ(1) = 2;
  A.NPILEROW(1) = 1.0;
  GRPSCAL.NGROUP = 1;
  prepare_node_constants(code);
  int one = 1;
  NODE2D(one, code);
}

double analyse() {
  double V = 0.0, M = 0.0;
  int code = 0;
  Vec3 uloc{};
  Mat3 T{};
  WPtReal d{}, f{};
  LLPITER2D(1, kY0, 0.0, 0.0, V, M, code, uloc, T, d, f);
  return V;
}

// Solves one analysis makes: the smallest iteration limit that still closes.
int solves_per_analysis() {
  for (int k = 2; k <= 100; ++k) {
    GRPDATA.MAXITLLP = k;
    ANLFLAGS.IERRCODE = 0;
    analyse();
    if (ANLFLAGS.IERRCODE == 0) {
      GRPDATA.MAXITLLP = 100;
      return k;
    }
  }
  GRPDATA.MAXITLLP = 100;
  return 100;
}

// Processor time of this thread (s): the ratios below compare processor
// times, which a loaded machine disturbs far less than wall times.
double thread_cpu() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return t.tv_sec + 1.0e-9 * t.tv_nsec;
}

// Seconds per bare solve of the pile's system (constant EI, a modulus
// rising with depth).
double solve_seconds() {
  llp::Beam b;
  WPtReal Q{}, E{};
  const double h = kL / kN;
  for (int m = 1; m <= kN + 7; ++m) b.R(m) = b.R0(m) = kEI;
  for (int j = 1; j <= kN + 1; ++j) E(j + 3) = 500.0 * (j - 1) * h;
  llp::head_rows(2, 0.0, kY0, 0.0, h, b);
  const int reps = 20000;
  const double t0 = thread_cpu();
  for (int r = 0; r < reps; ++r) {
    llp::solve(kN, h, Q, E, b);
    benchmark::DoNotOptimize(b.y);
  }
  return (thread_cpu() - t0) / reps;
}

void BM_LateralPile(benchmark::State& state) {
  const int soil = static_cast<int>(state.range(0));
  kN = static_cast<int>(state.range(1));
  const bool kept = state.range(2) != 0;
  model(soil);
  if (kept) pycache_open();
  const int solves = solves_per_analysis();
  const double tsolve = solve_seconds();
  // The analysis timed apart, for its ratio to the solves.
  const int reps = 1000;
  const double t0 = thread_cpu();
  for (int r = 0; r < reps; ++r) benchmark::DoNotOptimize(analyse());
  const double tanalysis = (thread_cpu() - t0) / reps;
  for (auto _ : state) benchmark::DoNotOptimize(analyse());
  state.SetLabel(std::string(soil == 1 ? "soft clay" : "sand") + (kept ? ", kept" : ", full"));
  state.counters["solves"] = solves;
  state.counters["solve_us"] = tsolve * 1.0e6;
  state.counters["V_lb"] = analyse();
  state.counters["x_solves"] = tanalysis / (solves * tsolve);  // analysis / (solves x solve)
  if (kept) pycache_close();
}
BENCHMARK(BM_LateralPile)
    ->ArgNames({"soil", "n", "kept"})
    ->ArgsProduct({{1, 4}, {50, 100, 200}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
