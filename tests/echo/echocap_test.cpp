// echo_cap_options: TABLE B, pile cap options, and the cap width the p-y criteria use.
// Expected lines are written by hand from the line formats.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/inpecho.hpp"
#include "model/blocks.hpp"

namespace klova {
namespace {

class EchoCap : public test::EchoUnit {};

const std::string kHead = "     * TABLE B *  PILE CAP OPTIONS";

// Cap dimensions in feet, converted to internal inches as the unit
// conversion leaves them.
void cap_ft(double length, double width, double thick, double eqdiam = 0.0) {
  GRPDATA.CAPLENGTH = length * 12.0;
  GRPDATA.CAPWIDTH = width * 12.0;
  GRPDATA.CAPTHICK = thick * 12.0;
  GRPDATA.CAPEQDIAM = eqdiam * 12.0;
}

TEST_F(EchoCap, NoEmbeddingAndNoDimensionsWritesNothing) {
  echo_cap_options();
  EXPECT_TRUE(lines().empty());
  EXPECT_EQ(GRPDATA.CAPWIDTH, 0.0);
}

TEST_F(EchoCap, DimensionsAloneAreListedAsNotConsidered) {
  cap_ft(10.0, 0.0, 0.0);
  echo_cap_options();
  const std::vector<std::string> want = {"",
                                         "",
                                         "",
                                         kHead,
                                         "",
                                         "     LENGTH,YY    ( FT ) =    10.00       ",
                                         "     WIDTH, ZZ    ( FT ) =    0.000       ",
                                         "     THICKNESS,XX ( FT ) =    0.000    ",
                                         "",
                                         "     * PILE CAP DIMENSIONS ARE NOT CONSIDERED",
                                         "       FOR THE PILE GROUP ANALYSIS ",
                                         ""};
  EXPECT_EQ(lines(), want);
}

// The width the p-y criteria use: the diagonal in space, the equivalent
// diameter of an embedded cap when one is given; the table prints the
// width as entered.
TEST_F(EchoCap, DerivedWidthFollowsDimensionAndEmbedding) {
  struct Case {
    int ndim, kpassive;
    double length, width, eqdiam;  // ft
    double used;                   // ft
  };
  const Case cases[] = {
      {3, 1, 6.0, 8.0, 0.0, 10.0},                               // the diagonal of a 6 by 8 cap
      {2, 1, 6.0, 8.0, 0.0, 8.0},                                // plane: as entered
      {3, 1, 6.0, 8.0, 5.0, 5.0},                                // embedded with an equivalent diameter
      {2, 2, 6.0, 8.0, 5.0, 5.0},  {3, 0, 6.0, 8.0, 5.0, 10.0},  // not embedded: the diameter is only listed
      {2, 0, 6.0, 8.0, 5.0, 8.0},  {3, 0, 0.0, 0.0, 0.0, 0.0},   // no table, still derived
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "NDIM " << c.ndim << " KPASSIVE " << c.kpassive << " D " << c.eqdiam);
    fresh(1, c.ndim);
    GRPDATA.KPASSIVE = c.kpassive;
    cap_ft(c.length, c.width, 2.0 * (c.length > 0.0), c.eqdiam);
    echo_cap_options();
    EXPECT_DOUBLE_EQ(GRPDATA.CAPWIDTH, c.used * 12.0);
    const std::vector<std::string> v = lines();
    if (c.length > 0.0) {
      EXPECT_TRUE(has(v, "     WIDTH, ZZ    ( FT ) =    8.000       "));
      EXPECT_EQ(has(v, "     EQ. DIAMETER ( FT ) =    5.000    "), c.eqdiam > 0.0);
    } else {
      EXPECT_TRUE(v.empty());
    }
  }
}

// The passive-resistance lines of an embedded cap, after the three
// dimension lines. Options that apply no passive resistance (KPASSIVE 2 or
// more with STIFFPATH 0, any STIFFPATH other than 0 and 1) say so and name
// what applies one, with no soil-model lines; KPASSIVE above 3 is echoed as 3.
TEST_F(EchoCap, EmbeddedCapOptions) {
  const std::vector<std::string> considered = {"     * PILE CAP IS EMBEDDED AND PASSIVE EARTH",
                                               "       RESISTANCE IN FRONT OF PILE CAP WILL BE CONSIDERED",
                                               ""};
  const std::vector<std::string> none = {"     * PILE CAP IS EMBEDDED, BUT NO PASSIVE EARTH",
                                         "       RESISTANCE IN FRONT OF PILE CAP IS APPLIED", "",
                                         "     - NO EQUIVALENT LATERAL LOAD OR SPRINGS: KPASSIVE 1",
                                         "       APPLIES THE LOAD, STIFFPATH 1 THE SPRINGS"};
  const std::string incr = "       INCREMENTS =     7";
  const std::vector<std::string> fhd = {
      "     - USE FHD MODEL, PARAMETERS:    ", "       K50    (LBS/IN/IN) =    500.0       ",
      "       F ULT  (LBS/IN)    =   1.2500E+04   ", "       Y MAX  (IN)        =   0.5000    "};
  struct Case {
    int kpassive, stiffpath, soilmod;
    bool applied;
    std::vector<std::string> tail;  // lines after the heading of the options
  };
  std::vector<std::string> spring3 = {"     - USING EQUIVALENT LATERAL SPRING", incr};
  spring3.insert(spring3.end(), fhd.begin(), fhd.end());
  const std::vector<Case> cases = {
      {1, 0, 0, true, {}},  // the equivalent lateral load adds no line
      {2, 1, 0, true, {"     - USING EQUIVALENT LATERAL SPRINGS", incr}},
      {3,
       1,
       1,
       true,
       {"     - USING EQUIVALENT LATERAL SPRING", incr, "     - USE FHD MODEL BASED ON SOIL PARAMETERS"}},
      // The three model parameters print as entered, in internal labels.
      {3, 1, 2, true, spring3},
      {4, 1, 2, true, spring3},
      {2, 0, 0, false, {}},
      {3, 0, 2, false, {}},
      {4, 0, 2, false, {}},
      {2, 2, 0, false, {}},
      {2, -1, 0, false, {}},
      {3, 2, 2, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.kpassive << " " << c.stiffpath << " " << c.soilmod);
    fresh(1, 2, 1);  // kips for printed forces: the model parameters still show LBS
    GRPDATA.KPASSIVE = c.kpassive;
    CAPOPTS.STIFFPATH = c.stiffpath;
    CAPOPTS.CAPSOILMOD = c.soilmod;
    CAPOPTS.CAPNINC = 7;
    CAPOPTS.CAPK50 = 500.0;
    CAPOPTS.CAPFULT = 12500.0;
    CAPOPTS.CAPYMAX = 0.5;
    echo_cap_options();  // an embedded cap without dimensions still has its table
    std::vector<std::string> want = {"",
                                     "",
                                     "",
                                     kHead,
                                     "",
                                     "     LENGTH,YY    ( FT ) =    0.000       ",
                                     "     WIDTH, ZZ    ( FT ) =    0.000       ",
                                     "     THICKNESS,XX ( FT ) =    0.000    ",
                                     ""};
    const std::vector<std::string>& head = c.applied ? considered : none;
    want.insert(want.end(), head.begin(), head.end());
    want.insert(want.end(), c.tail.begin(), c.tail.end());
    EXPECT_EQ(lines(), want);
  }
}

}  // namespace
}  // namespace klova
