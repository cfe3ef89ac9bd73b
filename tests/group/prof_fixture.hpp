// prof_fixture.hpp - a small pile group with distributed-load and
// soil-movement sets and load-case rows, for the tests of the profiles along
// the piles.
//
// Eight piles of property 1: 4 increments over a length of 8, so the
// profile points lie at 0, 2, 4, 6, 8 below the head (h = 2, exact in
// binary). Pile 9 exists in the arrays but not in the group (NGROUP = 8):
// nothing may touch it.
#pragma once

#include <gtest/gtest.h>

#include <numbers>
#include <utility>
#include <vector>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"

namespace klova::proftest {

inline constexpr int kPiles = 8;
inline constexpr double kLen = 8.0;  // pile length
inline constexpr int kInc = 4;       // increments: points at 0, 2, 4, 6, 8
inline constexpr double kDeg = std::numbers::pi / 180.0;
inline constexpr double kStale = -777.0;  // a value nothing may write over

using Points = std::vector<std::pair<double, double>>;

class ProfModel : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    GRPSCAL.NGROUP = kPiles;
    ANLFLAGS.NDIM = 3;
    PILESECT.NINC(1) = kInc;
    PILESECT.PLEN(1) = kLen;
    for (int p = 1; p <= kPiles + 1; ++p) {
      PILEARR.IPILEPROP(p) = 1;
      // Vertical in both analyses: BETA 90 degrees in space, batter 0 in the plane.
      PILEARR.BETA(p) = std::numbers::pi / 2.0;
    }
    LCASETAB.NLCASE = 3;
    for (int c = 1; c <= 3; ++c) LCASEDBL.LCSCALE(c) = 1.0;
    // Pile 9 lies beyond the group.
    for (int k = 1; k <= wrkext::PROF_POINTS; ++k) {
      for (auto* a : {&PILEARR.DLOADY, &PILEARR.DLOADZ, &PILEARR.SMOVEY, &PILEARR.SMOVEZ}) (*a)(kPiles + 1, k) = kStale;
    }
    PILEARR.AXHEADLD(kPiles + 1) = kStale;
    PILEARR.NDLPTS(kPiles + 1) = -1;
    PILEARR.NSMPTS(kPiles + 1) = -1;
  }
  void TearDown() override {
    int code = 0;
    FREEWRK(code);
  }

  // Distributed-load set s (its points (distance, load)); the count of sets
  // read grows to cover it.
  static void dl_set(int s, const Points& pts) {
    int n = 0;
    for (const auto& [d, q] : pts) {
      ++n;
      WRKARR.DLSETS(s, n, 1) = d;
      WRKARR.DLSETS(s, n, 2) = q;
    }
    WRKARR.DLSETNPT(s) = n;
    if (SOILMOVE.NDLSETS < s) SOILMOVE.NDLSETS = s;
  }
  // Soil-movement set s, as dl_set.
  static void sm_set(int s, const Points& pts) {
    int n = 0;
    for (const auto& [d, m] : pts) {
      ++n;
      WRKARR.SMSETS(s, n, 1) = d;
      WRKARR.SMSETS(s, n, 2) = m;
    }
    WRKARR.SMSETNPT(s) = n;
    if (SOILMOVE.NSMSETS < s) SOILMOVE.NSMSETS = s;
  }

  // One row of case c as read: axis code, pile range and step, the set and
  // factor along Y and along Z.
  struct RowIn {
    int axis, ini, end, inc, sety;
    double facy;
    int setz;
    double facz;
  };
  // Appends a distributed-load row to case c.
  static void dl_row(int c, const RowIn& r) {
    auto& T = LCASETAB;
    const int j = ++T.LCNDL(c);
    T.DLROW(c, j, 1) = j;
    T.DLROW(c, j, 2) = r.axis;
    T.DLROW(c, j, 3) = r.ini;
    T.DLROW(c, j, 4) = r.end;
    T.DLROW(c, j, 5) = r.inc;
    T.DLROW(c, j, 6) = r.sety;
    T.DLFACY(c, j) = r.facy;
    T.DLSETZ(c, j) = r.setz;
    T.DLFACZ(c, j) = r.facz;
  }
  // Appends a soil-movement row to case c.
  static void sm_row(int c, const RowIn& r) {
    auto& T = LCASETAB;
    const int j = ++T.LCNSM(c);
    T.SMROW(c, j, 1) = j;
    T.SMROW(c, j, 2) = r.axis;
    T.SMROW(c, j, 3) = r.ini;
    T.SMROW(c, j, 4) = r.end;
    T.SMROW(c, j, 5) = r.inc;
    T.SMROW(c, j, 6) = r.sety;
    T.SMFACY(c, j) = r.facy;
    T.SMSETZ(c, j) = r.setz;
    T.SMFACZ(c, j) = r.facz;
  }

  // Space pile p turned by ALPHA, BETA, THETA (degrees), head at (x, y, z).
  static void space_pile(int p, double a, double b, double t, double x = 0.0, double y = 0.0, double z = 0.0) {
    auto& A = PILEARR;
    A.ALPHA(p) = a * kDeg;
    A.BETA(p) = b * kDeg;
    A.THETA(p) = t * kDeg;
    A.BATANG(p) = (90.0 - b) * kDeg;
    A.XHEAD(p) = x;
    A.YHEAD(p) = y;
    A.ZHEAD(p) = z;
  }
  // Plane pile p with batter b (degrees), head at (x, y).
  static void plane_pile(int p, double b, double x = 0.0, double y = 0.0, double piles = 1.0) {
    auto& A = PILEARR;
    A.ALPHA(p) = b * kDeg;
    A.BATANG(p) = b * kDeg;
    A.XHEAD(p) = x;
    A.YHEAD(p) = y;
    A.NPILEROW(p) = piles;
  }
};

}  // namespace klova::proftest
