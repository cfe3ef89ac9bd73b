// zero_rows and warn_zero_rows: the soil parameters that a layer leaves at 0
// on one row only, where 0 asks for a default or an estimate. Expected
// findings and lines are written by hand from the rules and the formats.
#include "echo/soilzerochk.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

struct Case {
  const char* label;
  ZeroRowLayer layer;
  std::vector<ZeroRow> want;
};

// A layer of soil code k in unit system u; every row value given (1) unless
// a case sets it.
ZeroRowLayer layer(int k, int u = 1, bool generated = true, bool tip = true) {
  ZeroRowLayer l;
  l.ksoil = k;
  l.iunsys = u;
  l.generated = generated;
  l.tip_in_layer = tip;
  for (double* v : {l.k, l.e50, l.side, l.tip}) v[0] = v[1] = 1.0;
  return l;
}

// The layer with the parameter `p` given `top` and `bot` on its two rows.
using Rows = double (ZeroRowLayer::*)[2];
const Rows kK = &ZeroRowLayer::k, kE50 = &ZeroRowLayer::e50, kSide = &ZeroRowLayer::side,
           kTip = &ZeroRowLayer::tip;
ZeroRowLayer set(ZeroRowLayer l, Rows p, double top, double bot) {
  (l.*p)[0] = top;
  (l.*p)[1] = bot;
  return l;
}

// The lines of a text file.
std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path);
  std::vector<std::string> v;
  for (std::string line; std::getline(in, line);) v.push_back(line);
  return v;
}

TEST(ZeroRows, WhichLayersAndParametersWarn) {
  const Case cases[] = {
      // k: the codes with a default modulus, US and SI; 0 or below only.
      {"sand, k 0 at the top", set(layer(4), kK, 0, 90), {{ZP_K, 1}}},
      {"sand SI, k 0 at the bottom", set(layer(4, 2), kK, 16300, 0), {{ZP_K, 2}}},
      {"sand, k 0 on both rows: the default through the layer", set(layer(4), kK, 0, 0), {}},
      {"sand, k 1e-20 at the top: a value, kept by the criteria", set(layer(4), kK, 1e-20, 90), {}},
      {"sand in the open system: no default modulus", set(layer(4, 3), kK, 0, 90), {}},
      {"elastic subgrade, k 0 at the top: no default", set(layer(12), kK, 0, 50), {}},
      {"soft clay, k 0 at the top: k not used", set(layer(1), kK, 0, 50), {}},
      {"modified soft clay, k and e50 0 at the top",
       set(set(layer(14), kK, 0, 100), kE50, 0, 0.01),
       {{ZP_K, 1}, {ZP_E50, 1}}},
      // e50: the clays and silt, in every unit system (the soft clays'
      // default 0.001 in the open one).
      {"soft clay, e50 0 at the bottom", set(layer(1), kE50, 0.02, 0), {{ZP_E50, 2}}},
      {"soft clay in the open system, e50 0 at the top", set(layer(1, 3), kE50, 0, 0.01), {{ZP_E50, 1}}},
      {"sand, e50 0 at the top: e50 not used", set(layer(4), kE50, 0, 0.01), {}},
      {"weak rock, krm 0 at the top: no default", set(layer(9), kE50, 0, 0.0005), {}},
      // Side friction and tip resistance: below 1e-10, when curves are generated.
      {"soft clay, side friction 1e-20 at the top", set(layer(1), kSide, 1e-20, 600), {{ZP_SIDE, 1}}},
      {"soft clay, side friction 2e-10 at the top: given", set(layer(1), kSide, 2e-10, 600), {}},
      {"soft clay, side friction 0 at the top, user axial curves only",
       set(layer(1, 1, false), kSide, 0, 600),
       {}},
      {"sand, tip resistance 0 at the bottom, a tip in the layer", set(layer(4), kTip, 30, 0), {{ZP_TIP, 2}}},
      {"sand, tip resistance 0 at the bottom, no tip in the layer",
       set(layer(4, 1, true, false), kTip, 30, 0),
       {}},
      {"user p-y curves: no estimate", set(set(layer(5), kSide, 0, 2), kTip, 0, 30), {}},
      {"liquefied sand: no estimate", set(set(layer(11), kSide, 0, 2), kTip, 0, 30), {}},
      {"elastic subgrade: no estimate", set(set(layer(12), kSide, 0, 2), kTip, 0, 30), {}},
      // All four at once, in item order.
      {"stiff clay with free water, every parameter",
       set(set(set(set(layer(2), kK, 0, 500), kE50, 0.005, 0), kSide, 2, 0), kTip, 0, 30),
       {{ZP_K, 1}, {ZP_E50, 2}, {ZP_SIDE, 2}, {ZP_TIP, 1}}},
  };
  for (const Case& c : cases) EXPECT_EQ(zero_rows(c.layer), c.want) << c.label;
}

class WarnZeroRows : public test::EchoUnit {
 protected:
  void SetUp() override {
    EchoUnit::SetUp();
    log_ = path_ + ".log";
    seqio::open(RUNLOG, log_);
    FILENAMES.INPFILE.assign("model.inp");
    RUNSTATE = RUNSTATE_t{};
  }
  void TearDown() override {
    EchoUnit::TearDown();
    std::remove(log_.c_str());
  }
  std::string log_;
};

// Layer 2 of two: sand with k 0 on its top row only (line 84) and a pile
// whose axial curve is generated (side friction and tip resistance given on
// both rows, so they do not warn).
TEST_F(WarnZeroRows, EchoLinesAndTheWarningOfTheRow) {
  auto& S = SOILLAYR;
  S.NLAYER = 2;
  S.KSOIL(2) = 4;
  S.KPYPRF(3) = 0.0;
  S.KPYPRF(4) = 16300.0;
  for (int k = 3; k <= 4; ++k) S.FSIDEPRF(k) = S.TIPPRF(k) = 5.0;
  GRPSCAL.IUNSYS = 2;
  GRPSCAL.NGROUP = 1;
  PILEARR.ILSUSER(1) = 0;
  INPLINES.SOILROWLINE[2] = {0, 84, 85};
  warn_zero_rows(ECHOFILE, 2, 1);
  const std::vector<std::string> want = {
      "",
      "         ** WARNING ** LAYER  2, P-Y SUBGRADE MODULUS: 0 AT THE TOP ONLY.",
      "                       IT RUNS LINEARLY FROM 0 THERE, NOT FROM THE DEFAULT. GIVE BOTH ROWS 0",
      "                       FOR THE DEFAULT THROUGH THE LAYER, OR BOTH VALUES FOR A RAMP.",
  };
  EXPECT_EQ(lines(), want);
  const std::string msg =
      "model.inp, line 84: section 10, layer 2, row 1 (top), item 4 (k): 0 on this row only: the analysis "
      "runs it "
      "linearly from 0 here to the bottom row's value, not from the default a 0 asks for; give both rows 0 "
      "for "
      "the default through the layer, or both values for a ramp";
  ASSERT_EQ(RUNSTATE.WARNINGS.size(), 1u);
  EXPECT_EQ(RUNSTATE.WARNINGS[0], msg);
  seqio::close(RUNLOG);
  EXPECT_EQ(read_lines(log_), std::vector<std::string>{"     ** WARNING ** " + msg});
}

// A layer given one row: its bottom row has no line and is named as not
// given, at the line of the top row.
TEST_F(WarnZeroRows, OneRowLayerNamesTheTopRowsLine) {
  auto& S = SOILLAYR;
  S.NLAYER = 1;
  S.KSOIL(1) = 1;
  S.E50PRF(1) = 0.01;
  GRPSCAL.NGROUP = 1;
  PILEARR.ILSUSER(1) = 3;
  INPLINES.SOILROWLINE[1] = {0, 82, 0};
  warn_zero_rows(ECHOFILE, 1, 0);
  const std::vector<std::string> v = lines();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ(v[1], "         ** WARNING ** LAYER  1, STRAIN AT 50% STRESS: 0 AT THE BOTTOM ONLY.");
  ASSERT_EQ(RUNSTATE.WARNINGS.size(), 1u);
  EXPECT_EQ(RUNSTATE.WARNINGS[0].substr(0, 86),
            "model.inp, line 82: section 10, layer 1, row 2 (bottom, not given), item 6 (e50): 0 on");
}

}  // namespace
}  // namespace klova
