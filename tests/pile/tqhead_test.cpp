// tqhead_test.cpp - the torsional head response: the torque from the pile's
// torque-rotation curve and its records beyond either end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/vec.hpp"
#include "loadtransfer/ax_fixture.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "pile/tqhead.hpp"

namespace klova {
namespace {

// User curve 2, not through the origin: R = -0.02, -0.01, 0.01, 0.02;
// T = -300, -200, 100, 300. Generated curve 1: R = -0.1, 0, 0.1; T = -5,
// 0, 5.
class TqHead : public test::AxModel {
 protected:
  void SetUp() override {
    AxModel::SetUp();
    auto& T = TQTABLES;
    const double r[4] = {-0.02, -0.01, 0.01, 0.02};
    const double t[4] = {-300.0, -200.0, 100.0, 300.0};
    T.TQWNPTS(2) = 4;
    for (int p = 1; p <= 4; ++p) {
      T.TQWROT(2, p) = r[p - 1];
      T.TQWTORQ(2, p) = t[p - 1];
    }
    auto& G = TQGENCURV;
    G.TQGENNPT(1) = 3;
    for (int p = 1; p <= 3; ++p) {
      G.TQGENROT(1, p) = 0.1 * (p - 2);
      G.TQGENTORQ(1, p) = 5.0 * (p - 2);
    }
    PILEARR.ITRUSER(7) = 2;
    PILEARR.ITRUSER(8) = -1;
    GRPSCAL.NGROUP = 8;
  }
  double torque(int pile, double twist) {
    Vec6 h;
    h.fill(99.0);  // only the fourth component is read
    h(4) = twist;
    double t = -1.0;
    PILETORS(pile, t, h);
    return t;
  }
};

TEST_F(TqHead, TorqueAlongTheCurve) {
  ANLFLAGS.KWARNREC = 1;
  // A zero twist is looked up like any other: -200 + 0.01 x 300 / 0.02.
  EXPECT_DOUBLE_EQ(torque(7, 0.0), -50.0);
  EXPECT_DOUBLE_EQ(torque(7, 0.02), 300.0);
  EXPECT_DOUBLE_EQ(torque(7, -0.02), -300.0);  // the first point is inside
  EXPECT_DOUBLE_EQ(torque(8, 0.05), 2.5);      // the generated curve
  EXPECT_TRUE(warn_lines().empty());
  EXPECT_EQ(ANLFLAGS.NWARNTOR, 0);
}

TEST_F(TqHead, BeyondEitherEnd) {
  const std::string held = "     ** WARNING **  MAXIMUM MOMENT REACHED IN TORSION   PILE GROUP    7";
  const std::string failed = "     ** WARNING **  APPARENT FAILURE IN TORSION       PILE GROUP    7";
  const struct {
    const char* name;
    int kext;
    double twist;
    double torque;
    std::vector<std::string> lines;
  } cases[] = {
      {"above, held", 1, 0.025, 300.0,
       {"", held, "                    ROTATION =  0.2500E-01 >   0.2000E-01     T. MOMENT=  0.3000E+03"}},
      {"below, held", 1, -0.025, -300.0,
       {"", held, "                    ROTATION = -0.2500E-01 >  -0.2000E-01     T. MOMENT= -0.3000E+03"}},
      {"above, failed", 0, 0.025, 0.0,
       {"", failed, "                    ROTATION =  0.2500E-01 >   0.2000E-01     T. MOMENT=  0.0000E+00"}},
      {"below, failed", 0, -0.025, 0.0,
       {"", failed, "                    ROTATION = -0.2500E-01 >  -0.2000E-01     T. MOMENT=  0.0000E+00"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (int krec : {1, 0}) {
      reopen_warn();
      ANLFLAGS.KEXTCURV = c.kext;
      ANLFLAGS.KWARNREC = krec;
      ANLFLAGS.NWARNTOR = 0;
      EXPECT_DOUBLE_EQ(torque(7, c.twist), c.torque);
      EXPECT_EQ(warn_lines(), krec ? c.lines : std::vector<std::string>{});
      EXPECT_EQ(ANLFLAGS.NWARNTOR, krec);
    }
  }
}

// A pile without a torque curve gives no torque (refused before the
// analysis; the response stays defined).
TEST_F(TqHead, PileWithoutCurve) {
  ANLFLAGS.KWARNREC = 1;
  EXPECT_EQ(torque(3, 0.5), 0.0);
  EXPECT_TRUE(warn_lines().empty());
}

}  // namespace
}  // namespace klova
