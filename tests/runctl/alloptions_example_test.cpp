// The example model that turns on every optional section of the input data
// file (examples/all-options), read and converted by a whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

class AllOptionsExample : public test::RunDir {};

TEST_F(AllOptionsExample, EverySectionIsReadAndConverted) {
  const fs::path src = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "all-options";
  fs::copy_file(src / "Names.dat", "Names.dat");
  fs::copy_file(src / "all-options.inp", "all-options.inp");
  fs::copy_file(src / "mcurve.lst", "mcurve.lst");  // the model copies it into the echo
  int code = 0;
  RUNDRV(code);
  ASSERT_NE(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
  ASSERT_NE(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR) << RUNSTATE.ERRMSG.trimmed();

  // Every optional section's header shows in the runtime log, in order.
  const std::string log = read_file("all-options.log");
  std::size_t at = 0;
  for (const char* h :
       {"PRINTED P-Y CURVE REQUESTS", "USER P-Y CURVES", "AXIAL-CURVE GENERATION LIST",
        "TORQUE-CURVE GENERATION LIST", "USER AXIAL LOAD-DISPLACEMENT CURVES", "USER TORQUE-ROTATION CURVES",
        "USER MOMENT-CURVATURE SETS", "MOMENT-CURVATURE CURVES OF THE NONLINEAR CROSS SECTIONS",
        "SECOND CURVE GROUP OF THE NONLINEAR CROSS SECTIONS", "P-Y MODIFICATION FACTORS",
        "SOIL-MOVEMENT PROFILE", "CURVE DATA FILE SELECTION"}) {
    const std::size_t k = log.find(std::string("     READING ") + h, at);
    ASSERT_NE(k, std::string::npos) << h;
    at = k;
  }
  EXPECT_TRUE(exists("curves.dat"));

  // The counts of the file, and its depths in inches (US units: feet x 12).
  EXPECT_EQ(GRPSCAL.KREDFAC, 3);
  EXPECT_EQ(GRPSCAL.DEFMOVY, 0.5);
  EXPECT_EQ(GRPSCAL.NGROUP, 4);
  EXPECT_EQ(PYREQUEST.NPYREQ, 2);
  EXPECT_EQ(PYREQUEST.PYRQPILE(2), 3);
  EXPECT_EQ(PYREQUEST.PYRQDEPTH(2), 300.0);
  EXPECT_EQ(PYREQUEST.PYRQNPT(2), 3);
  EXPECT_EQ(PYREQUEST.PYRQY(2, 3), 1.0);  // deflections stay as read
  EXPECT_EQ(PYCURVIN.PYIDEPTH(1, 2), 360.0);
  EXPECT_EQ(PYCURVIN.PYIP(1, 2, 3), 8000.0);
  EXPECT_EQ(AXTABLES.NAXGLIST, 2);
  EXPECT_EQ(TQTABLES.NTQGLIST, 2);
  EXPECT_EQ(AXTABLES.AXUNPTS(1), 5);
  EXPECT_EQ(TQTABLES.TQUNPTS(1), 3);
  EXPECT_EQ(MCURVIN.NMCUSER, 1);
  EXPECT_EQ(MCURVIN.NMCXS1, 2);
  EXPECT_EQ(MCURVIN.MCXNCURV(2, 2), 1);
  EXPECT_EQ(MCURVIN.MCXNPTS(2, 2, 1), 4);
  EXPECT_EQ(MCURVIN.BLXIY1(2, 1, 1), 2);
  EXPECT_EQ(MCURVIN.BLXNPTS(2, 2, 1), 3);
  EXPECT_EQ(PYMODTAB.PYMDEPTH(1, 2), 144.0);
  EXPECT_EQ(SOILMOVE.NMOVE, 3);
  EXPECT_EQ(SOILMOVE.SMVDEPTH(3), 264.0);
  EXPECT_EQ(SOILMOVE.SMVYKEEP(1), 0.5);  // movements stay as read
  EXPECT_EQ(CURVOPTS.CURVNDIV, 20);
  EXPECT_EQ(CURVOPTS.CURVNPY, 5);
  EXPECT_EQ(CURVOPTS.CURVYLIST(5), 2.0);
  EXPECT_EQ(CURVOPTS.CURVREC, 19);
}

// The moment-curvature listing is an input of a model with nonlinear cross
// sections: without it the run ends with 91 when the echo would copy it; the
// input was not accepted, so no report is written, and no listing is
// created.
TEST_F(AllOptionsExample, MissingMomentCurvatureListingEndsWith91) {
  const fs::path src = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "all-options";
  fs::copy_file(src / "Names.dat", "Names.dat");
  fs::copy_file(src / "all-options.inp", "all-options.inp");
  int code = 0;
  RUNDRV(code);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_RUN_FILE_ERROR);
  EXPECT_EQ(std::string(RUNSTATE.ERRMSG.trimmed()), "moment-curvature listing 'mcurve.lst' does not exist");
  EXPECT_FALSE(exists("mcurve.lst"));
  EXPECT_FALSE(exists("all-options.echo"));
  EXPECT_FALSE(exists("all-options.log"));
}

}  // namespace
}  // namespace klova
