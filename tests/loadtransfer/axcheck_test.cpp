// axcheck_test.cpp - the model check of the axial and torsional curves:
// a model is refused where the analysis would divide by zero or read a
// curve that is not there, and only there.
//
// Base model: one soft-clay layer (0..600 in, c = 10 psi), one 480 in
// driven pile whose axial curve is generated (entry 1 of the generation
// list), one load case.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "loadtransfer/ax_fixture.hpp"
#include "loadtransfer/axcheck.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

using test::Sect;
using test::Soil;

// Each test walks a table of cases: the base model is written into the global blocks, one change
// spoils or varies it, and check_axial_model then reads the blocks and either returns or throws
// ModelRefused. The helpers are static because the table's lambdas capture nothing, not even the
// fixture.
class AxCheck : public test::AxModel {
 protected:
  void SetUp() override {
    // The base SetUp allocates the work arrays and resets the blocks, so it has to run before any
    // model value is written.
    AxModel::SetUp();
    FILENAMES.INPFILE = "model.inp";
    ANLFLAGS.NDIM = 2;
    layer(1, 0.0, 600.0, Soil{});
    // E x A is 4.0e6 x 100 = 4.0e8 over the whole pile, and the tip at 480 in lies inside the 600
    // in layer.
    property(1, 1, 480.0, 10, {Sect{480.0, 12.0, 100.0, 4.0e6, 37.7}});
    pile(1, 1, 0.0);
    PILEARR.ILSUSER(1) = 0;
    // ILSGEN(1) points to entry 1 of the list, and AXGENLIST(1) points back to pile 1; NAXGLIST is
    // the length of that list.
    PILEARR.ILSGEN(1) = 1;
    AXTABLES.NAXGLIST = 1;
    PILEARR.AXGENLIST(1) = 1;
    LCASETAB.NLCASE = 1;
  }
  // The base model again, for the next case of a table.
  void reset() {
    // TearDown frees the work arrays and closes the capture files before SetUp makes them again.
    // The pairs stay balanced, as the framework's own TearDown ends the last model.
    TearDown();
    SetUp();
  }
  // A user axial curve 1 of n points for pile 1; no generation.
  static void user_curve(int n) {
    RUNOPTS.KUSERAX = 1;
    AXTABLES.NAXUSER = 1;
    // Only the number of points is set, no coordinates. ILSGEN(1) keeps its 1 from the base model.
    AXTABLES.AXUNPTS(1) = n;
    PILEARR.ILSUSER(1) = 1;
  }
  static void no_stiffness() { PILESECT.EMODTOP(1, 1) = PILESECT.EMODBOT(1, 1) = 0.0; }
  static void soil_code(int k, double e50 = 0.01) {
    SOILLAYR.KSOIL(1) = k;
    // Both strength points of the layer get the value, so it is uniform down to the tip.
    SOILLAYR.E50PRF(1) = SOILLAYR.E50PRF(2) = e50;
  }
};

struct Case {
  const char* name;
  std::function<void()> change;
  const char* refusal;  // a piece of the message, nullptr: accepted
};

TEST_F(AxCheck, RefusedWhereTheDivisionIsReached) {
  const Case cases[] = {
      {"the base model", [] {}, nullptr},
      {"no axial rigidity, generated curve", [] { no_stiffness(); }, "E x A greater than 0"},
      {"no axial rigidity, user curve, no variation", [] { no_stiffness(); user_curve(3); }, nullptr},
      {"no axial rigidity, user curve, variation",
       [] {
         no_stiffness();
         user_curve(3);
         // ILSUSER(1) = 1 marks a user curve, which the variation is expected to leave alone,
         // unlike the -1 of the next case.
         LCASETAB.LCIAXVAR(1) = 1;
       },
       nullptr},
      {"no axial rigidity, redirected pile rebuilt by the variation",
       [] {
         no_stiffness();
         PILEARR.ILSUSER(1) = -1;
         // With the generation list empty, the variation of the load case is the only way left to
         // the division.
         AXTABLES.NAXGLIST = 0;
         LCASETAB.LCIAXVAR(1) = 1;
       },
       "E x A greater than 0"},
      {"variation in a skipped case only",
       [] {
         no_stiffness();
         PILEARR.ILSUSER(1) = -1;
         AXTABLES.NAXGLIST = 0;
         LCASETAB.LCIAXVAR(1) = 1;
         LCASETAB.LCSKIP(1) = 1;
       },
       nullptr},
      {"drilled shaft without diameter",
       [] {
         PILESECT.IPTYPE(1) = 2;
         // Only the top diameter becomes 0; the bottom stays 12 in, so looking at the tip alone
         // would miss this case.
         PILESECT.DIAMTOP(1, 1) = 0.0;
       },
       "diameter greater than 0"},
      {"driven pile, sand tip without diameter",
       [] {
         soil_code(4);
         SOILLAYR.COHPRF(1) = SOILLAYR.COHPRF(2) = 0.0;
         PILESECT.DIAMTOP(1, 1) = 0.0;
       },
       "diameter greater than 0"},
      {"driven pile, cohesive tip, negative e50 without a default", [] { soil_code(6, -0.01); }, "e50 -0.01"},
      {"driven pile, cohesive tip, zero e50 (the warning of code 32 instead)", [] { soil_code(6, 0.0); }, nullptr},
      {"driven pile, cohesive tip without tip diameter",
       [] {
         // The lower section, 240 to 480 in, has no diameter but keeps its area and modulus. E x A
         // is still 4.0e8, so the refusal has to come from the tip diameter.
         property(1, 1, 480.0, 10, {Sect{240.0, 12.0, 100.0, 4.0e6, 37.7}, Sect{480.0, 0.0, 100.0, 4.0e6, 37.7}});
       },
       "tip diameter 0"},
      {"tip below the soil curves: the lookup stops the build first",
       [] {
         // The soil now ends 180 in above the tip. The same zero diameter that refuses the drilled
         // shaft above is accepted here.
         layer(1, 0.0, 300.0, Soil{});
         PILESECT.IPTYPE(1) = 2;
         PILESECT.DIAMTOP(1, 1) = 0.0;
       },
       nullptr},
      {"no section", [] { PILESECT.NSECT(1) = 0; }, "at least one section"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The changes stay in the global blocks, so without a fresh model the zero modulus of one case
    // would carry into the next.
    reset();
    c.change();
    if (c.refusal == nullptr) {
      EXPECT_NO_THROW(check_axial_model());
    } else {
      try {
        // The call sits in a try block because the message is examined too; a normal return falls
        // through to the recorded failure.
        check_axial_model();
        ADD_FAILURE() << "not refused";
      } catch (const ModelRefused& e) {
        const std::string what = e.what();
        EXPECT_NE(what.find("model.inp"), std::string::npos) << what;
        EXPECT_NE(what.find("pile property 1"), std::string::npos) << what;
        EXPECT_NE(what.find(c.refusal), std::string::npos) << what;
      }
    }
  }
}

TEST_F(AxCheck, EveryPileNeedsItsCurves) {
  const Case cases[] = {
      {"no axial curve at all", [] { PILEARR.ILSGEN(1) = 0; }, "load-settlement curve for pile group 1"},
      {"no axial curve, nothing analysed",
       [] {
         PILEARR.ILSGEN(1) = 0;
         // Without a load case the missing curve is never needed.
         LCASETAB.NLCASE = 0;
       },
       nullptr},
      {"no soil: the generated curve is never made",
       [] {
         SOILLAYR.NLAYER = 0;
         // ILSGEN(1) still points to entry 1, but the list has no entries.
         AXTABLES.NAXGLIST = 0;
       },
       "load-settlement curve for pile group 1"},
      {"user curve of one point", [] { user_curve(1); }, "user curve 1 without two points"},
      {"user curve of two points", [] { user_curve(2); }, nullptr},
      {"user curve without the user-curve switch",
       [] {
         user_curve(4);
         // This must follow user_curve, which turns the switch on. The generation entry left in
         // ILSGEN(1) is not expected to stand in for the ignored user curve.
         RUNOPTS.KUSERAX = 0;
       },
       "load-settlement curve"},
      {"space, no torque curve", [] { ANLFLAGS.NDIM = 3; }, "torque-rotation curve for pile group 1"},
      {"space, generated torque curve",
       [] {
         ANLFLAGS.NDIM = 3;
         PILEARR.ITRGEN(1) = 1;
       },
       nullptr},
      // The echo generates a torque curve for every pile without a user
      // curve, whether or not user torque curves are given too.
      {"space, generated torque curve while user torque curves are on",
       [] {
         ANLFLAGS.NDIM = 3;
         PILEARR.ITRGEN(1) = 1;
         ANLFLAGS.KUSERTQ = 1;
       },
       nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    reset();
    c.change();
    if (c.refusal == nullptr) {
      EXPECT_NO_THROW(check_axial_model());
    } else {
      try {
        check_axial_model();
        ADD_FAILURE() << "not refused";
      } catch (const ModelRefused& e) {
        // These messages name a pile group or a curve, so only the listed piece is looked for, not
        // the property or the input file.
        EXPECT_NE(std::string(e.what()).find(c.refusal), std::string::npos) << e.what();
      }
    }
  }
}

}  // namespace
}  // namespace klova
