// llpcheck_test.cpp - the model check of the lateral pile analyses: each
// value the analysis would divide by, refused when it is 0 in the direction
// and at the place the analysis uses it, and left alone where the analysis
// does not divide by it.
#include "pile/llpcheck.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "llp_fixture.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"

namespace klova {
namespace {

using llptest::LlpModel;

// A pile of 16 increments of 0.75 over 12 (the tip lands exactly on the
// section's bottom), EI 1e4, area 1, I 1, pinned; one analysed load case.
class LlpCheck : public LlpModel {
 protected:
  void model(int ndim, int conn = 1, double S = 0.0) {
    ANLFLAGS.NDIM = ndim;
    property(16, 12.0, 1.0e4);
    pile(conn, S);
    LCASETAB.NLCASE = 1;
    LCASETAB.LCSKIP(1) = 0;
    FILENAMES.INPFILE = "pilegroup.inp";
  }
};

TEST_F(LlpCheck, RefusesWhatTheAnalysisWouldDivideBy) {
  auto& S = PILESECT;
  struct Case {
    int ndim, conn;
    double spring;
    std::function<void()> fault;
    const char* expect;  // piece of the message; nullptr: accepted
    const char* why;
  };
  const Case cases[] = {
      {2, 1, 0.0, [] {}, nullptr, "a sound pile"},
      {2, 1, 0.0, [&] { S.EIZBOT(1, 1) = 0.0; }, "E x Iz greater than 0 at the tip", "no rigidity at the tip"},
      {2, 1, 0.0, [&] { S.EIYBOT(1, 1) = 0.0; }, nullptr, "the plane analysis does not bend about y"},
      {3, 1, 0.0, [&] { S.EIYBOT(1, 1) = 0.0; }, "E x Iy greater than 0 at the tip", "space: bending about y"},
      {2, 3, 0.0, [&] { S.EIZTOP(1, 1) = 0.0; }, "2 E x Iz + h x rotational stiffness not 0",
       "a restraint without spring on a head without rigidity"},
      {2, 3, 5.0, [&] { S.EIZTOP(1, 1) = 0.0; }, nullptr, "the spring alone makes the restraint"},
      {2, 1, 0.0, [&] { S.EIZTOP(1, 1) = 0.0; }, nullptr, "a pinned head does not divide by the head rigidity"},
      {3, 2, 0.0, [&] { S.EIYTOP(1, 1) = 0.0; }, nullptr, "nor does a fixed one"},
      {2, 1, 0.0, [&] { S.AREABOT(1, 1) = 0.0; }, "cross-section area greater than 0", "no area at the tip"},
      {2, 1, 0.0, [&] { S.IZTOP(1, 1) = 0.0; }, "second moment of area Iz greater than 0", "no Iz at the head"},
      {2, 1, 0.0, [&] { S.IZTOP(1, 1) = 0.0; S.INONLIN(1, 1) = 1; }, nullptr,
       "a nonlinear section has no bending stress"},
      {2, 1, 0.0, [&] { S.IYTOP(1, 1) = 0.0; }, nullptr, "the plane stress does not use Iy"},
      {3, 1, 0.0, [&] { S.IYTOP(1, 1) = 0.0; }, "second moment of area Iy greater than 0", "the space stress does"},
      {2, 1, 0.0, [&] { S.EIZBOT(1, 1) = 0.0; GRPDATA.KEIOPT = 1; S.IEIDXZ(1, 1) = 1; }, nullptr,
       "the moment-curvature set supplies the tip rigidity"},
      {2, 1, 0.0, [&] { S.EIZBOT(1, 1) = 0.0; GRPDATA.KEIOPT = 1; }, "E x Iz greater than 0 at the tip",
       "nonlinear rigidity on, but no set at the tip"},
      {2, 1, 0.0, [&] { S.EIZBOT(1, 1) = 0.0; LCASETAB.LCSKIP(1) = 1; }, nullptr, "nothing is analysed"},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    model(c.ndim, c.conn, c.spring);
    c.fault();
    if (c.expect == nullptr) {
      EXPECT_NO_THROW(check_lateral_model()) << c.why;
      continue;
    }
    try {
      check_lateral_model();
      ADD_FAILURE() << "not refused: " << c.why;
    } catch (const ModelRefused& e) {
      const std::string what = e.what();
      EXPECT_EQ(e.file(), "pilegroup.inp") << c.why;
      EXPECT_NE(what.find(c.expect), std::string::npos) << c.why << ": " << what;
      EXPECT_NE(what.find("pile group 1 (pile property 1)"), std::string::npos) << c.why << ": " << what;
    }
  }
}

TEST_F(LlpCheck, NamesTheFirstFaultyPileAndWhereItsFaultLies) {
  // Two piles of two properties; the second tapers to no area at 9 below its head.
  model(2);
  auto& S = PILESECT;
  for (int p = 1; p <= 2; ++p) {
    S.NINC(p) = 16;
    S.PLEN(p) = 12.0;
    S.NSECT(p) = 1;
    S.XBOT(p, 1) = 12.0;
    S.XTOP(p, 2) = static_cast<double>(1.2f) * 12.0;
    S.EIZTOP(p, 1) = S.EIZBOT(p, 1) = 1.0e4;
    S.AREATOP(p, 1) = S.AREABOT(p, 1) = 1.0;
    S.IZTOP(p, 1) = S.IZBOT(p, 1) = 1.0;
  }
  S.AREATOP(2, 1) = 3.0;
  S.AREABOT(2, 1) = -1.0;  // 0 at 9 below the head, a node
  PILEARR.IPILEPROP(2) = 2;
  PILEARR.XHEADP(2) = PILEARR.XHEAD(2) = 4.0;
  GRPSCAL.NGROUP = 2;
  try {
    check_lateral_model();
    ADD_FAILURE() << "not refused";
  } catch (const ModelRefused& e) {
    const std::string what = e.what();
    EXPECT_NE(what.find("pile group 2 (pile property 2)"), std::string::npos) << what;
    EXPECT_NE(e.found().find("area 0 at 9 below the head"), std::string::npos) << e.found();
  }
}

}  // namespace
}  // namespace klova
