// seqio_bench.cpp - a report-sized table (20,000 rows of one I5 and eight
// real fields) written through seqio::format and through plain snprintf into
// a string. The formatted write should stay within 2x of snprintf.
//
//   cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DKLOVA_BENCH=ON
//   cmake --build build-bench --target seqio_bench && build-bench/bin/seqio_bench
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "seqio/format_impl.hpp"
#include "seqio/seqio.hpp"

namespace {

using klova::seqio::Item;

constexpr int ROWS = 20000;

// Values of a results table: signs and magnitudes from 1e-4 to 1e5.
const std::vector<std::array<double, 8>>& table() {
  static const std::vector<std::array<double, 8>> rows = [] {
    std::vector<std::array<double, 8>> t(ROWS);
    for (int r = 0; r < ROWS; ++r) {
      for (int c = 0; c < 8; ++c) {
        const double mag = std::pow(10.0, (r * 7 + c * 3) % 10 - 4);
        const double v = mag * (1.0 + 0.123456789 * ((r + c) % 9)) * (((r + c) % 3 == 0) ? -1.0 : 1.0);
        t[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = v;
      }
    }
    return t;
  }();
  return rows;
}

constexpr const char* FMT = "(I5,4E13.5,4F12.4)";

void BM_SeqioFormat(benchmark::State& state) {
  const auto& t = table();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (int r = 0; r < ROWS; ++r) {
      const auto& v = t[static_cast<std::size_t>(r)];
      out += klova::seqio::format(FMT, {r + 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]});
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * ROWS);
  state.counters["bytes/row"] = static_cast<double>(out.size()) / ROWS;
}
BENCHMARK(BM_SeqioFormat)->Unit(benchmark::kMillisecond);

// The unit writer's path: appending to its buffer, no string per statement.
void BM_SeqioFormatAppend(benchmark::State& state) {
  const auto& t = table();
  std::string out;
  for (auto _ : state) {
    out.clear();
    for (int r = 0; r < ROWS; ++r) {
      const auto& v = t[static_cast<std::size_t>(r)];
      const Item items[] = {r + 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]};
      klova::seqio::detail::format_append(out, FMT, items);
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * ROWS);
}
BENCHMARK(BM_SeqioFormatAppend)->Unit(benchmark::kMillisecond);

// The same table with the C library: %13.5E is the 1P form of E13.5 (the
// 0.ddddd form has no printf conversion), so this is a like-for-like cost.
void BM_Snprintf(benchmark::State& state) {
  const auto& t = table();
  std::string out;
  char line[160];
  for (auto _ : state) {
    out.clear();
    for (int r = 0; r < ROWS; ++r) {
      const auto& v = t[static_cast<std::size_t>(r)];
      const int n = std::snprintf(line, sizeof line, "%5d%13.5E%13.5E%13.5E%13.5E%12.4f%12.4f%12.4f%12.4f\n",
                                  r + 1, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
      out.append(line, static_cast<std::size_t>(n));
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetItemsProcessed(state.iterations() * ROWS);
  state.counters["bytes/row"] = static_cast<double>(out.size()) / ROWS;
}
BENCHMARK(BM_Snprintf)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
