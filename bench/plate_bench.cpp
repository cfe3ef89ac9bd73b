// plate_bench.cpp - the plate element loop and the frontal solver.
//
// A square cap of n by n 8-node elements (n = 10, 20, 50), its nodes on one
// edge held: the element formation CAPSTIFF (stiffness, internal forces and
// the stress record of every element) and one FRONTSOL of the assembled
// system, each timed per call.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target plate_bench && build-bench/bin/plate_bench
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "capplate/capctrl.hpp"
#include "capplate/capmodwr.hpp"
#include "capplate/capread.hpp"
#include "capplate/element.hpp"
#include "capplate/frontsol.hpp"
#include "capplate/plateunits.hpp"
#include "seqio/seqio.hpp"

namespace {

using namespace klova;

// The model of n by n elements over a 10 by 10 cap in storage; the scratch
// files in a directory of their own.
void square_model(int n) {
  static const auto dir = [] {
    auto d = std::filesystem::temp_directory_path() / "klova-plate-bench";
    std::filesystem::create_directories(d);
    return d;
  }();
  std::filesystem::current_path(dir);
  seqio::open(PLATELIST, "plate.lst");
  seqio::open(PLATEELEM, "fort3", seqio::Form::Unformatted);
  seqio::open(PLATEFRONT, "fort2", seqio::Form::Unformatted);
  const PlateMesh m = plate_mesh(n, n, 0.0, 0.0, 10.0, 10.0);
  auto& c = CAPCTRL;
  c = CAPCTRL_t{};
  c.NPOIN = m.npoin, c.NELEM = m.nelem, c.NMATS = 1, c.NNODE = 8, c.NGAUS = 2;
  c.NVFIX = 2 * n + 1;  // the first row of nodes
  if (!obtain_plate_storage().empty()) return;
  auto& S = PLATESTORE;
  for (int p = 1; p <= m.npoin; ++p) S.XYNOD(1, p) = m.z[p - 1], S.XYNOD(2, p) = m.y[p - 1];
  for (int e = 1; e <= m.nelem; ++e) {
    S.ELMAT(e) = 1;
    for (int a = 1; a <= 8; ++a) S.ELNOD(a, e) = m.elnod[e - 1][a - 1];
  }
  for (int i = 1; i <= c.NVFIX; ++i) {
    S.FIXNOD(i) = i;
    for (int k = 1; k <= 6; ++k) S.FIXCOD(k, i) = 1;
  }
  S.PROPM(1, 1) = 3.0e6, S.PROPM(2, 1) = 0.2, S.PROPM(3, 1) = 1.0;
  GAUSSTAB();
  int code = 0;
  CHECK2(S.XYNOD, S.FIXNOD, S.FIXCOD, S.ELNOD, S.ELMAT, code);  // the front capacity
}

void element_loop(int& code) {
  auto& S = PLATESTORE;
  CAPSTIFF(S.XYNOD, S.PROPM, S.ASDIS, S.TSDIS, S.ELVEC, S.NODSTF, S.DISSTF, S.CONSTF, S.CTSTXY, S.ELSTF,
           S.EDGSTF, S.CSTFXY, S.NSNOD, S.DSELM, S.CSELM, S.CTELM, S.ESCOD, S.ELNOD, S.ELMAT, code);
}

void BM_CapStiff(benchmark::State& state) {
  square_model(static_cast<int>(state.range(0)));
  int code = 0;
  for (auto _ : state) {
    seqio::rewind(PLATEELEM);
    element_loop(code);
  }
  state.counters["elements"] = CAPCTRL.NELEM;
  release_plate_storage();
  seqio::close_all();
}

void BM_FrontSol(benchmark::State& state) {
  square_model(static_cast<int>(state.range(0)));
  auto& S = PLATESTORE;
  int code = 0;
  element_loop(code);
  for (int e = 1; e <= CAPCTRL.NELEM; ++e) S.ELVEC(3, e) = 1.0;  // a load on every element's first node
  for (auto _ : state) {
    FRONTSOL(S.FIXVAL, S.DSDIS, S.ELVEC, S.FIXNOD, S.GLVEC, S.ELSTF, S.FIXCOD, S.ELNOD, code);
    benchmark::DoNotOptimize(S.DSDIS.data());
  }
  state.counters["front"] = CAPCTRL.FRONTCAP;
  release_plate_storage();
  seqio::close_all();
}

}  // namespace

BENCHMARK(BM_CapStiff)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrontSol)->Arg(10)->Arg(20)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_MAIN();
