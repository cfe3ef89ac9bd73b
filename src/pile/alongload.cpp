// alongload.cpp - the loads along each pile of its last lateral analysis
// (contracts in alongload.hpp).
#include "pile/alongload.hpp"

#include <array>
#include <cassert>
#include <cmath>

#include "model/workarrays.hpp"

namespace klova {

namespace {

// One entry per pile (1-based; the cap entry included), both directions.
std::array<std::array<AlongLoad, 2>, wrkext::PILE_ENTRIES + 1> g_along{};

AlongLoad integrate(const int N, const double h, const WPtReal& W) {
  AlongLoad a;
  for (int m = 4; m <= N + 4; ++m) {
    // Trapezoidal weights: half at the head and the tip.
    const double w = (m == 4 || m == N + 4) ? 0.5 * h : h;
    const double s = (m - 4) * h;
    a.force += w * std::fabs(W(m));
    a.moment += w * std::fabs(W(m)) * s;
  }
  return a;
}

}  // namespace

void store_along_load(const int pile, const int N, const double h, const WPtReal& Wy, const WPtReal& Wz) {
  assert(pile >= 1 && pile <= wrkext::PILE_ENTRIES && N >= 1 && N + 4 <= MAXWPT);
  auto& e = g_along[static_cast<std::size_t>(pile)];
  e[0] = integrate(N, h, Wy);
  e[1] = integrate(N, h, Wz);
}

const AlongLoad& along_load(const int pile, const int dir) {
  assert(pile >= 1 && pile <= wrkext::PILE_ENTRIES && (dir == 1 || dir == 2));
  return g_along[static_cast<std::size_t>(pile)][static_cast<std::size_t>(dir - 1)];
}

}  // namespace klova
