// The cross-section tables and the frame of TABLE F in the echo of the two
// example models, against golden files written by hand from the line
// formats (tests/data/echo/*.sections.golden). The parameter lines of each
// layer are left out of the comparison: they belong to the soil parameter
// lines, which have their own tests. The plane model prints its forces in
// kips (control item 20), the space model is in SI with millimetre sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <array>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

std::vector<std::string> golden(const std::string& name) {
  std::ifstream in(std::string(KLOVA_TESTDATA) + "/echo/" + name, std::ios::binary);
  EXPECT_TRUE(in.good()) << name;
  std::vector<std::string> v;
  std::string line;
  while (std::getline(in, line)) v.push_back(line);
  return v;
}

// A parameter line of a layer ("        " and one of its labels) or its
// continuation (51 blanks, then a value).
bool parameter_line(const std::string& s) {
  static constexpr std::array<std::string_view, 13> kLabels = {
      "UNDRAINED COHESION, C", "UNIAXIAL COMPRESSIVE STRENGTH", "FRICTION ANGLE",
      "P-Y SUBGRADE MODULUS", "STRAIN AT 50% STRESS", "YOUNG MODULUS,ER", "KRM", "RQD",
      "MAXIMUM STRESS TRANSFER", "ELASTIC SUBGRADE MODULUS", "J FACTOR", "ULTIMATE UNIT SIDE FRICTION",
      "ULTIMATE UNIT TIP RESISTANCE"};
  if (s.size() > 51 && s.find_first_not_of(' ') == 51) return true;
  if (s.rfind("         ", 0) != 0) return false;
  const std::string_view rest = std::string_view(s).substr(9);
  return std::any_of(kLabels.begin(), kLabels.end(),
                     [&](std::string_view l) { return rest.rfind(std::string(l) + " ", 0) == 0; });
}

class SectionsExample : public test::RunDir {
 protected:
  void check(const std::string& name) {
    copy_example(name, name);
    std::filesystem::current_path(name);
    int code = 0;
    RUNDRV(code);
    ASSERT_NE(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED) << RUNSTATE.ERRMSG.trimmed();
    const std::vector<std::string> echo = read_lines(name + ".echo");
    const std::vector<std::string> want = golden(name + ".sections.golden");
    ASSERT_GT(want.size(), 2u);
    auto at = std::find(echo.begin(), echo.end(), want[1]);
    ASSERT_NE(at, echo.end()) << "no cross-section heading in the echo";
    ASSERT_NE(at, echo.begin());
    std::vector<std::string> got;
    for (auto it = at - 1; it != echo.end() && got.size() < want.size(); ++it)
      if (!parameter_line(*it)) got.push_back(*it);
    ASSERT_EQ(got.size(), want.size()) << "the echo ends early";
    for (std::size_t k = 0; k < want.size(); ++k) EXPECT_EQ(got[k], want[k]) << name << ": golden line " << k + 1;
    std::filesystem::current_path("..");
  }
};

TEST_F(SectionsExample, PlaneSoftClay) {
  check("plane-soft-clay");
  // The closing slots of the run's section table: 1.2 x 60 ft (in inches)
  // after the pile's one section, 1.2 x 3 ft after the cap's.
  EXPECT_EQ(PILESECT.XTOP(1, 2), 1.2000000476837158 * 720.0);
  EXPECT_EQ(PILESECT.XTOP(2, 2), 1.2000000476837158 * 36.0);
  EXPECT_EQ(PILESECT.EIZTOP(1, 2), 731.9 * 29.0e6);
  EXPECT_EQ(SOILLAYR.NPTSTR, 4);
}

TEST_F(SectionsExample, SpaceBatterSi) {
  check("space-batter-si");
  // Space: the pipe's capacities are the resultants of the two equal axes.
  EXPECT_DOUBLE_EQ(PILESECT.MCAPTOP(1, 1), 1563.0 * std::sqrt(2.0));
  EXPECT_EQ(SOILLAYR.NLAYER, 3);
  EXPECT_EQ(SOILLAYR.E50PRF(3), 0.0) << "sand keeps no e50";
}

}  // namespace
}  // namespace klova
