// laycheck_test.cpp - the soil layers refused when the model is prepared:
// elastic subgrade with a limit where k is not positive, weak rock without
// a positive strain factor, vuggy limestone without a positive strength.
// Every other layer passes whatever these columns hold.
#include "soil/laycheck.hpp"

#include <gtest/gtest.h>

#include <string>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "runctl/resetblocks.hpp"

namespace klova {
namespace {

// Layer 1 a soft clay with every column 0 (never checked), layer 2 the layer
// under test, 5..10 m.
class LayerCheck : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    FILENAMES.INPFILE.assign("pile.inp");
    auto& S = SOILLAYR;
    S.NLAYER = 2;
    S.KSOIL(1) = 1;
    S.XT(1) = 0.0;
    S.XB(1) = 5.0;
    S.XT(2) = 5.0;
    S.XB(2) = 10.0;
  }
  // Layer 2 of soil code k with column `col` from v0 (top) to v1 (bottom).
  static void layer2(int k, SOILLAYR_t::PK& col, double v0, double v1) {
    SOILLAYR.KSOIL(2) = k;
    col(3) = v0;
    col(4) = v1;
  }
  // The message of the refusal, or "" when the layer passes.
  static std::string refusal() {
    try {
      check_py_layers();
    } catch (const ModelRefused& e) {
      return e.what();
    }
    return "";
  }
};

TEST_F(LayerCheck, ElasticSubgradeNeedsAPositiveModulusWhereItHasALimit) {
  struct Case {
    double k0, k1, st0, st1;
    bool refused;
    const char* why;
  };
  const Case cases[] = {
      {1000.0, 2000.0, 50.0, 60.0, false, "positive k with a limit"},
      {0.0, 0.0, 0.0, 0.0, false, "no limit: a subgrade without springs is allowed"},
      {-5.0, 0.0, 0.0, 0.0, false, "no limit anywhere"},
      {0.0, 0.0, 0.0, 10.0, true, "k 0 with a limit at the bottom"},
      {0.0, 1000.0, 10.0, 10.0, true, "k 0 at the top, where the limit is 10"},
      {0.0, 1000.0, 0.0, 10.0, false, "k 0 only at the top, where the limit is 0"},
      {1000.0, -1000.0, 10.0, -10.0, false, "k <= 0 from the middle down, where ST <= 0"},
      {1000.0, -1000.0, 10.0, -5.0, true, "at the middle k = 0 and ST = 2.5"},
      {-1000.0, -1000.0, 10.0, 10.0, true, "negative k with a limit"},
  };
  for (const Case& c : cases) {
    layer2(12, SOILLAYR.KPYPRF, c.k0, c.k1);
    SOILLAYR.COHPRF(3) = c.st0;
    SOILLAYR.COHPRF(4) = c.st1;
    EXPECT_EQ(!refusal().empty(), c.refused) << c.why;
  }
}

TEST_F(LayerCheck, WeakRockNeedsAPositiveStrainFactor) {
  struct Case {
    double k0, k1;
    bool refused;
  };
  const Case cases[] = {{0.0005, 0.001, false}, {0.0, 0.0005, true}, {0.0005, 0.0, true}, {-0.001, 0.001, true}};
  for (const Case& c : cases) {
    layer2(9, SOILLAYR.E50PRF, c.k0, c.k1);
    EXPECT_EQ(!refusal().empty(), c.refused) << c.k0 << " " << c.k1;
  }
}

TEST_F(LayerCheck, VuggyLimestoneNeedsAPositiveStrength) {
  struct Case {
    double q0, q1;
    bool refused;
  };
  const Case cases[] = {{2000.0, 3000.0, false}, {0.0, 2000.0, true}, {2000.0, -1.0, true}};
  for (const Case& c : cases) {
    layer2(6, SOILLAYR.COHPRF, c.q0, c.q1);
    EXPECT_EQ(!refusal().empty(), c.refused) << c.q0 << " " << c.q1;
  }
}

TEST_F(LayerCheck, OtherSoilsAreNotChecked) {
  for (int k : {1, 2, 3, 4, 5, 7, 8, 10, 11, 13, 14}) {
    SOILLAYR.KSOIL(2) = k;
    EXPECT_EQ(refusal(), "") << k;
  }
}

// The message names the input file, the layer and what was found; in US
// units the stress is shown per square foot, as entered.
TEST_F(LayerCheck, MessageNamesTheFileAndTheLayer) {
  GRPSCAL.IUNSYS = 1;
  layer2(12, SOILLAYR.KPYPRF, 0.0, 0.0);
  SOILLAYR.COHPRF(3) = 1.0;  // 1 psi = 144 psf
  SOILLAYR.COHPRF(4) = 1.0;
  EXPECT_EQ(refusal(),
            "pile.inp: soil layer 2 (elastic subgrade): expected a subgrade modulus k above 0 wherever the "
            "maximum stress transfer is above 0, found 'k 0 (top), 0 (bottom) with maximum stress transfer "
            "144 (top), 144 (bottom)'");
  layer2(9, SOILLAYR.E50PRF, 0.0, 0.001);
  EXPECT_EQ(refusal(),
            "pile.inp: soil layer 2 (weak rock): expected a strain factor krm above 0 at the top and bottom of "
            "the layer, found 'krm 0 (top), 0.001 (bottom)'");
}

// The run driver turns the refusal into code 90 with the message.
TEST_F(LayerCheck, RefusalIsAModelRefusal) {
  layer2(6, SOILLAYR.COHPRF, 0.0, 0.0);
  try {
    check_py_layers();
    FAIL() << "a limestone without strength passed";
  } catch (const seqio::IoError& e) {
    EXPECT_NE(dynamic_cast<const ModelRefused*>(&e), nullptr);
    EXPECT_NE(std::string(e.what()).find("vuggy limestone"), std::string::npos);
  }
}

}  // namespace
}  // namespace klova
