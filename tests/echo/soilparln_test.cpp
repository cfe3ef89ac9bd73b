// write_soil_parameter_lines: the parameter lines of a TABLE F layer with the marked
// estimates. Expected lines are written by hand from the line formats: 8
// blanks, a 31-character label, a 12-character unit field, the top value
// (14 columns, 5 significant digits), a mark or 4 blanks, the bottom value
// and its mark, and the blank of the line end.
#include "echo/soilparln.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "model/blocks.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

std::string b(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

const std::string PSF = "(LBS/FT**2) ";
const std::string PCI = "(LBS/IN**3) ";

class SoilParLn : public test::EchoUnit {
 protected:
  void SetUp() override {
    EchoUnit::SetUp();
    warn_ = path_ + ".warn";
    seqio::open(RESFILE, warn_);
    seqio::open(RUNLOG, warn_ + "2");
    GRPSCAL.PIVAL = std::numbers::pi;
  }
  void TearDown() override {
    EchoUnit::TearDown();
    std::remove(warn_.c_str());
    std::remove((warn_ + "2").c_str());
  }

  // Layer 1 from 0 to 240 in with soil code k and the values of its top
  // (index 0) and bottom (index 1) points.
  struct Pt {
    double c = 0, phi_deg = 0, e50 = 0, k = 0, fside = 0, tip = 0;
  };
  static void layer(int k, const Pt& top, const Pt& bot, double gamma = 0.04) {
    auto& S = SOILLAYR;
    S.NLAYER = 1;
    S.NPTSTR = S.NPTUWT = 2;
    S.KSOIL(1) = k;
    S.XT(1) = 0.0;
    S.XB(1) = 240.0;
    const Pt* p[2] = {&top, &bot};
    for (int j = 1; j <= 2; ++j) {
      S.XSTRGTH(j) = S.XUNITWT(j) = j == 1 ? 0.0 : 240.0;
      S.UNITWT(j) = gamma;
      S.COHPRF(j) = p[j - 1]->c;
      S.PHIPRF(j) = p[j - 1]->phi_deg * std::numbers::pi / 180.0;
      S.E50PRF(j) = p[j - 1]->e50;
      S.KPYPRF(j) = p[j - 1]->k;
      S.FSIDEPRF(j) = p[j - 1]->fside;
      S.TIPPRF(j) = p[j - 1]->tip;
    }
  }
  // One pile; lsuser 0: its axial curve is to be generated.
  static void one_pile(int lsuser) {
    GRPSCAL.NGROUP = 1;
    PILEARR.ILSUSER(1) = lsuser;
  }

  std::vector<std::string> run(int idriven, int idrilled, int itip, int& code) {
    marks_.fill(0);
    write_soil_parameter_lines(ECHOFILE, 1, idriven, idrilled, itip, marks_, code);
    return lines();
  }

  FArray<int, E1<7>> marks_;
  std::string warn_;
};

std::string line(const std::string& label, const std::string& unit, const std::string& top,
                 const std::string& sep, const std::string& bot, const std::string& mark = "") {
  return b(8) + label + unit + top + sep + bot + mark + " ";
}

// Soft clay under a driven pile whose tip lies in the layer: e50 0 at the
// top (soft-clay default 0.005 for c = 10 psi, marked E) and 0.01 at the
// bottom (unmarked); side friction alpha c (psi = c / zb / g: 250 at the
// top with zb = 1, 1.04 at the bottom) and tip 9 c, marked P and R.
TEST_F(SoilParLn, SoftClayEstimates) {
  layer(1, {10, 0, 0.0}, {10, 0, 0.01});
  one_pile(0);
  int code = 0;
  const auto v = run(1, 0, 1, code);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> want = {
      line(" UNDRAINED COHESION, C         ", PSF, "       1440.00", b(4), "       1440.00"),
      line(" STRAIN AT 50% STRESS          ", b(12), "   5.00000E-03", " (E)", "   1.00000E-02"),
      line(" ULTIMATE UNIT SIDE FRICTION   ", PSF, "       181.070", " (P)", "       712.689", " (P)"),
      line(" ULTIMATE UNIT TIP RESISTANCE  ", PSF, "       12960.0", " (R)", "       12960.0", " (R)"),
  };
  EXPECT_EQ(v, want);
  EXPECT_EQ(marks_(MARK_E), 1);
  EXPECT_EQ(marks_(MARK_P), 2);
  EXPECT_EQ(marks_(MARK_R), 2);
  EXPECT_EQ(marks_(MARK_S), 0);
}

// Stiff clay with free water, k 0 at both points (static 500, cyclic 200
// pci for c = 10 psi), every pile with a user axial curve: no side or tip
// estimate, the input values shown.
TEST_F(SoilParLn, StiffClayModuliAndNoEstimatesWithUserCurves) {
  layer(2, {10, 0, 0.005, 0, 2, 30}, {10, 0, 0.005, 0, 2, 30});
  one_pile(3);
  int code = 0;
  const auto v = run(1, 1, 1, code);
  const std::vector<std::string> want = {
      line(" UNDRAINED COHESION, C         ", PSF, "       1440.00", b(4), "       1440.00"),
      line(" P-Y SUBGRADE MODULUS          ", PCI, "       500.000", " (K)", "       500.000", " (K)"),
      b(51) + "       200.000" + " (C)" + "       200.000" + " (C)" + " ",
      line(" STRAIN AT 50% STRESS          ", b(12), "   5.00000E-03", b(4), "   5.00000E-03"),
      line(" ULTIMATE UNIT SIDE FRICTION   ", PSF, "       288.000", b(4), "       288.000"),
      line(" ULTIMATE UNIT TIP RESISTANCE  ", PSF, "       4320.00", b(4), "       4320.00"),
  };
  EXPECT_EQ(v, want);
  EXPECT_EQ(marks_(MARK_K), 2);
  EXPECT_EQ(marks_(MARK_C), 2);
}

// k given at the top, 0 at the bottom: the continuation line has no top
// value (69 blanks before the cyclic estimate).
TEST_F(SoilParLn, ModulusEstimatedAtTheBottomOnly) {
  layer(2, {10, 0, 0.005, 100, 2, 30}, {10, 0, 0.005, 0, 2, 30});
  one_pile(3);
  int code = 0;
  const auto v = run(1, 0, 0, code);
  ASSERT_GE(v.size(), 3u);
  EXPECT_EQ(v[1],
            line(" P-Y SUBGRADE MODULUS          ", PCI, "       100.000", b(4), "       500.000", " (K)"));
  EXPECT_EQ(v[2], b(69) + "       200.000" + " (C)" + " ");
}

// Sand with driven piles and drilled shafts, the tip in the layer: friction
// angle and modulus lines, no cohesion or e50; side friction P with the S
// continuation (top zb = 1 in: 0.8 g tan(32 deg - 0.087) and beta 1.2;
// bottom 240 in: beta = 1.5 - 0.135 sqrt(20)), tip R (Nq 28) with T
// (222.2 psi).
TEST_F(SoilParLn, SandWithBothPileTypes) {
  layer(4, {0, 32, 0, 90}, {0, 32, 0, 90});
  one_pile(0);
  int code = 0;
  const auto v = run(1, 1, 1, code);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> want = {
      line(" FRICTION ANGLE                ", "  (DEGREES) ", "       32.0000", b(4), "       32.0000"),
      line(" P-Y SUBGRADE MODULUS          ", PCI, "       90.0000", b(4), "       90.0000"),
      line(" ULTIMATE UNIT SIDE FRICTION   ", PSF, "       2.34944", " (P)", "       563.866", " (P)"),
      b(51) + "       6.91200" + " (S)" + "       1238.99" + " (S)" + " ",
      line(" ULTIMATE UNIT TIP RESISTANCE  ", PSF, "       161.283", " (R)", "       38707.9", " (R)"),
      b(51) + "       31996.8" + " (T)" + "       31996.8" + " (T)" + " ",
  };
  EXPECT_EQ(v, want);
  for (int m : {MARK_P, MARK_S, MARK_R, MARK_T}) EXPECT_EQ(marks_(m), 2) << m;
}

// Only drilled shafts: the S estimates on the first line, no continuation;
// a layer that holds no tip shows the input tip resistance.
TEST_F(SoilParLn, DrilledShaftsOnlyAndNoTipInTheLayer) {
  layer(4, {0, 32, 0, 90}, {0, 32, 0, 90});
  one_pile(0);
  int code = 0;
  const auto v = run(0, 1, 0, code);
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[2],
            line(" ULTIMATE UNIT SIDE FRICTION   ", PSF, "       6.91200", " (S)", "       1238.99", " (S)"));
  EXPECT_EQ(v[3], line(" ULTIMATE UNIT TIP RESISTANCE  ", PSF, "       0.00000", b(4), "       0.00000"));
}

// Elastic subgrade without a maximum stress transfer: only the modulus
// line before the side friction and tip lines.
TEST_F(SoilParLn, ElasticSubgradeWithoutStressTransfer) {
  layer(12, {0, 0, 0, 50, 1, 1}, {0, 0, 0, 50, 1, 1});
  one_pile(0);
  int code = 0;
  const auto v = run(1, 0, 1, code);
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0], line(" ELASTIC SUBGRADE MODULUS      ", PCI, "       50.0000", b(4), "       50.0000"));
}

// A soil lookup beyond its input curve stops the lines before the side
// friction line, with the lookup's run code.
TEST_F(SoilParLn, LookupFailureEndsTheLines) {
  layer(1, {10, 0, 0.01}, {10, 0, 0.01});
  SOILLAYR.XSTRGTH(2) = 200.0;  // the strength profile ends above the layer bottom
  one_pile(0);
  int code = 0;
  const auto v = run(1, 0, 1, code);
  EXPECT_EQ(code, 25);
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[1].substr(8, 31), " STRAIN AT 50% STRESS          ");
}

}  // namespace
}  // namespace klova
