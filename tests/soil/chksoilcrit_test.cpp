// chksoilcrit_test.cpp - the refusal, when the model is prepared, of soil
// data that the sand, silt and stiff clay criteria cannot work with: one
// fault per case, and the same data without the fault passes.
#include "soil/chksoilcrit.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <numbers>
#include <string>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

constexpr double kRad = std::numbers::pi / 180.0;

// Two layers, 0..120 and 120..480 (internal units), of the given codes, with
// sound values at both points of each: friction angle 30 degrees, k, e50
// and cohesion given. One cyclic load case of 10 cycles and one static
// combination.
void model(int code1, int code2, int iunsys) {
  reset_blocks();
  FILENAMES.INPFILE.assign("piles.inp");
  GRPSCAL.IUNSYS = iunsys;
  auto& S = SOILLAYR;
  S.NLAYER = 2;
  S.NPTSTR = 4;
  S.NPTUWT = 4;
  const double xs[3] = {0.0, 120.0, 480.0};
  const int codes[2] = {code1, code2};
  for (int L = 1; L <= 2; ++L) {
    S.XT(L) = xs[L - 1];
    S.XB(L) = xs[L];
    S.KSOIL(L) = codes[L - 1];
    for (int k = 2 * L - 1; k <= 2 * L; ++k) {
      S.XSTRGTH(k) = xs[L - 1 + (k - 2 * L + 1)];
      S.UNITWT(k) = 0.06;
      S.PHIPRF(k) = 30.0 * kRad;
      S.KPYPRF(k) = 100.0;
      S.E50PRF(k) = 0.007;
      S.COHPRF(k) = 10.0;
    }
  }
  LCASETAB.NLCASE = 1;
  LCASETAB.LCLOADTYP(1) = 0;
  LCASETAB.LCNCYC(1) = 10;
  LCASETAB.LCNAME(1).assign("STORM");
  COMBTAB.NLCOMB = 1;
  COMBTAB.CBLOADTYP(1) = 1;
  COMBTAB.CBNCYC(1) = 0;
  COMBTAB.CBNAME(1).assign("SERVICE");
}

// The message of the refusal, "" when the model passes.
std::string refusal() {
  try {
    check_soil_criteria();
  } catch (const ModelRefused& e) {
    return e.what();
  }
  return "";
}

TEST(CheckSoilCriteria, RefusesOneFaultAtATime) {
  struct Case {
    const char* why;
    int code1, code2, iunsys;
    std::function<void()> fault;
    std::string want;  // a piece of the message; "" when the model passes
  };
  auto& S = SOILLAYR;
  const Case cases[] = {
      {"sound sand and stiff clay", 4, 3, 1, [] {}, ""},
      {"sand without friction angle at its top", 4, 3, 1, [&] { S.PHIPRF(1) = 0.0; },
       "soil layer 1 (sand): expected a friction angle above 0 degrees at the layer's top and bottom, found '0 at "
       "the top'"},
      {"sand with a negative friction angle at its bottom", 3, 4, 1, [&] { S.PHIPRF(4) = -1.0 * kRad; },
       "soil layer 2 (sand)"},
      {"API sand without friction angle: the run code 30 reports it", 8, 3, 1, [&] { S.PHIPRF(1) = 0.0; }, ""},
      {"sand without k takes the default in US units", 4, 3, 1, [&] { S.KPYPRF(2) = 0.0; }, ""},
      {"sand without k in the open system", 4, 3, 3, [&] { S.KPYPRF(2) = 0.0; },
       "soil layer 1 (sand): expected a p-y subgrade modulus k above 0"},
      {"API sand without k in the open system", 8, 3, 3, [&] { S.KPYPRF(1) = -5.0; }, "soil layer 1 (API sand)"},
      {"silt without k in the open system", 7, 3, 3, [&] { S.KPYPRF(1) = 0.0; }, "soil layer 1 (silt)"},
      {"stiff clay with free water without k, open system", 2, 3, 3, [&] { S.KPYPRF(2) = 0.0; },
       "soil layer 1 (stiff clay with free water)"},
      {"stiff clay without k, code 3 has none", 4, 3, 3, [&] { S.KPYPRF(3) = 0.0; }, ""},
      {"stiff clay without e50 in SI takes the default", 4, 3, 2, [&] { S.E50PRF(3) = 0.0; }, ""},
      {"stiff clay without e50 in the open system", 4, 3, 3, [&] { S.E50PRF(4) = 0.0; },
       "soil layer 2 (stiff clay without free water): expected a strain at 50% stress e50 above 0"},
      {"stiff clay with k without e50, open system", 4, 10, 3, [&] { S.E50PRF(3) = 0.0; },
       "soil layer 2 (stiff clay without free water with k)"},
      {"soft clay without e50 in the open system is not this check's", 1, 3, 3, [&] { S.E50PRF(1) = 0.0; }, ""},
      {"cyclic case without cycles on stiff clay", 4, 3, 1, [] { LCASETAB.LCNCYC(1) = 0; },
       "load case 1 (STORM): expected a number of cycles of 1 or more"},
      {"the same case, not analysed", 4, 3, 1,
       [] {
         LCASETAB.LCNCYC(1) = 0;
         LCASETAB.LCSKIP(1) = 1;
       },
       ""},
      {"cyclic case without cycles, no stiff clay without free water", 4, 2, 1, [] { LCASETAB.LCNCYC(1) = -3; },
       ""},
      {"cyclic combination without cycles on stiff clay with k", 4, 10, 1, [] { COMBTAB.CBLOADTYP(1) = 0; },
       "load combination 1 (SERVICE)"},
      {"static combination without cycles", 4, 10, 1, [] {}, ""},
  };
  for (const Case& c : cases) {
    model(c.code1, c.code2, c.iunsys);
    c.fault();
    const std::string msg = refusal();
    if (c.want.empty()) {
      EXPECT_EQ(msg, "") << c.why;
    } else {
      EXPECT_NE(msg.find(c.want), std::string::npos) << c.why << "\n  message: " << msg;
      EXPECT_EQ(msg.rfind("piles.inp", 0), 0u) << c.why << ": the message names the input file first";
    }
  }
}

}  // namespace
}  // namespace klova
