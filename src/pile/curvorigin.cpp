// curvorigin.cpp - AXORIGIN, TQORIGIN.
#include "pile/curvorigin.hpp"

#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"

namespace klova {

namespace {

// Origin slope of a curve of n points with abscissa d(j) and ordinate f(j),
// j = 1..n, ascending in d; maxpts is the table's capacity.
template <class D, class F>
double origin_slope(int n, int maxpts, int flag, D d, F f) {
  if (n < 2 || n > maxpts) return 0.0;  // no segment to take a slope from
  int i1 = 1;
  int i2 = n;
  if (flag != 0) {
    // The segment that reaches zero displacement: its upper end is the first
    // point from the second on at or above zero, else the last point.
    i2 = n;
    for (int i = 2; i <= n; ++i) {
      if (d(i) >= 0.0) {
        i2 = i;
        break;
      }
    }
    i1 = i2 - 1;
  }
  const double width = d(i2) - d(i1);
  // Repeated abscissae would divide by zero: no slope can be given.
  if (width == 0.0) return 0.0;
  return (f(i2) - f(i1)) / width;
}

}  // namespace

void AXORIGIN(const int& pile, const int& flag, double& slope) {
  const int c = PILEARR.ILSUSER(pile);
  slope = 0.0;
  if (c > 0) {
    const auto& T = AXTABLES;
    if (c > MAXUCURV) return;
    slope = origin_slope(
        T.AXWNPTS(c), MAXUCPTS, flag, [&](int j) { return T.AXWDISP(c, j); },
        [&](int j) { return T.AXWLOAD(c, j); });
  } else if (c < 0) {
    const int k = -c;
    const auto& G = AXGENCURV;
    if (k > G.AXGENNPT.ubound(1)) return;
    slope = origin_slope(
        G.AXGENNPT(k), static_cast<int>(G.AXGENDISP.ubound(2)), flag, [&](int j) { return G.AXGENDISP(k, j); },
        [&](int j) { return G.AXGENLOAD(k, j); });
  }
}

void TQORIGIN(const int& pile, const int& flag, double& slope) {
  const int c = PILEARR.ITRUSER(pile);
  slope = 0.0;
  if (c > 0) {
    const auto& T = TQTABLES;
    if (c > MAXUCURV) return;
    slope = origin_slope(
        T.TQWNPTS(c), MAXUCPTS, flag, [&](int j) { return T.TQWROT(c, j); },
        [&](int j) { return T.TQWTORQ(c, j); });
  } else if (c < 0) {
    const int k = -c;
    const auto& G = TQGENCURV;
    if (k > G.TQGENNPT.ubound(1)) return;
    slope = origin_slope(
        G.TQGENNPT(k), static_cast<int>(G.TQGENROT.ubound(2)), flag, [&](int j) { return G.TQGENROT(k, j); },
        [&](int j) { return G.TQGENTORQ(k, j); });
  }
}

}  // namespace klova
