// samplers.cpp - the node samplers of the load profiles and of the
// soil-movement table, and ZERONODES (contracts in samplers.hpp).
#include "soil/samplers.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "core/sp.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Two points closer than this form a step: the mean of their values.
const double kStep = sp(1.0e-5f);

// Value at `at` between the profile points of a pile: depth(j), value(j),
// j = 1..n, depths increasing. j (in/out) is the search index of the call:
// it starts at 2 and only moves forward, as the nodes come in depth order.
// The caller has checked depth(1) <= at <= depth(n).
template <class Depth, class Value>
double between(Depth depth, Value value, int n, double at, int& j) {
  if (n < 2) return value(1);  // a one-point profile: `at` is its depth
  while (j < n && depth(j) < at) ++j;
  const double D = depth(j);
  const double E = depth(j - 1);
  if (std::fabs(D - E) < kStep) return (value(j) + value(j - 1)) / 2.0;
  return value(j - 1) + (at - E) * (value(j) - value(j - 1)) / (D - E);
}

// Number of nodes N+1 of pile `pile`, from the increments of its property.
int node_count(int pile) { return PILESECT.NINC(PILEARR.IPILEPROP(pile)) + 1; }

// A load profile of n points (D depths along the pile, V values) at the
// nodes of the pile, by their distance along the pile from the head.
void sample_profile(int pile, const WrkArr<double, 2>& D, const WrkArr<double, 2>& V, int n, NodeVec& out) {
  if (n < 1) return;
  const auto depth = [&](int i) { return D(pile, i); };
  const auto value = [&](int i) { return V(pile, i); };
  const double head = PILEARR.XHEADP(pile);
  int j = 2;
  for (int k = 1; k <= node_count(pile); ++k) {
    const double d = PILEARR.XNODE2(pile, k) - head;
    // Beyond the profile nothing acts, not even its end value.
    out(k) = d < depth(1) || d > depth(n) ? 0.0 : between(depth, value, n, d, j);
  }
}

// The soil-movement table column M of the pile at the depths of its nodes,
// times MOVFAC; nothing acts above the ground surface or outside the table.
void sample_table(int pile, const WrkArr<double, 2>& M, NodeVec& out) {
  assert(SOILMOVE.NMOVE <= wrkext::SMTAB_POINTS && "the input reader keeps the soil-movement table within 25 points");
  const int n = std::min(SOILMOVE.NMOVE, wrkext::SMTAB_POINTS);  // the rows the pile's table has
  if (n < 1) return;
  const auto& DEP = WRKARR.SMTABDEP;
  const auto depth = [&](int i) { return DEP(pile, i); };
  const auto value = [&](int i) { return M(pile, i); };
  const double ground = PILEARR.XHEADP(pile) + PILEARR.GROUNDREL(pile);
  const double movfac = SOILMOVE.MOVFAC;
  int j = 2;
  for (int k = 1; k <= node_count(pile); ++k) {
    const double z = PILEARR.XNODE(pile, k);
    if (ground > z || z < depth(1) || z > depth(n)) {
      out(k) = 0.0;
      continue;
    }
    out(k) = between(depth, value, n, z, j) * movfac;
  }
}

}  // namespace

void DLOADNODY(int& /*idum*/, int& pile, NodeVec& values) {
  sample_profile(pile, PILEARR.DLDEPTH, PILEARR.DLOADY, PILEARR.NDLPTS(pile), values);
}

void DLOADNODZ(int& /*idum*/, int& pile, NodeVec& values) {
  sample_profile(pile, PILEARR.DLDEPTH, PILEARR.DLOADZ, PILEARR.NDLPTS(pile), values);
}

void SMOVENODY(int& /*idum*/, int& pile, NodeVec& values) {
  sample_profile(pile, PILEARR.SMDEPTH, PILEARR.SMOVEY, PILEARR.NSMPTS(pile), values);
}

void SMOVENODZ(int& /*idum*/, int& pile, NodeVec& values) {
  sample_profile(pile, PILEARR.SMDEPTH, PILEARR.SMOVEZ, PILEARR.NSMPTS(pile), values);
}

void SMTABNODY(int& pile, NodeVec& values) { sample_table(pile, WRKARR.SMTABY, values); }

void SMTABNODZ(int& pile, NodeVec& values) { sample_table(pile, WRKARR.SMTABZ, values); }

void ZERONODES(int& pile, NodeVec& values) {
  for (int k = 1; k <= node_count(pile); ++k) values(k) = 0.0;
}

}  // namespace klova
