// platecap_test.cpp - a space model whose cap is a plate (IPLATE > 0) is
// refused when the model is prepared, until the plate model of the cap is
// built: the run ends with the refused-input code and says why, instead of
// solving the cap as rigid or handing the solve to nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

class PlateCap : public test::RunDir {};

TEST_F(PlateCap, SpaceModelWithAPlateCapIsRefused) {
  // The space example with control item 4 (IPLATE) set to 1 and its plate
  // line (group 2.7) after the cap line.
  copy_example("space-batter-si", "plate");
  std::filesystem::current_path("plate");
  const std::vector<std::string> lines = read_lines("space-batter-si.inp");
  ASSERT_GE(lines.size(), 6u);
  ASSERT_EQ(lines[3].substr(0, 8), "2 3 0 0 ");
  std::ofstream out("space-batter-si.inp", std::ios::binary);
  for (std::size_t k = 0; k < lines.size(); ++k) {
    std::string l = lines[k];
    if (k == 3) l[6] = '1';
    out << l << "\n";
    if (k == 5) out << "4.0 4.0 4 4 1 1\n";
  }
  out.close();
  int code = 0;
  RUNDRV(code);
  EXPECT_EQ(RUNSTATE.ICOMPL, CODE_INPUT_REFUSED);
  const std::string msg(RUNSTATE.ERRMSG.trimmed());
  EXPECT_NE(msg.find("plate cap model not available yet"), std::string::npos) << msg;
  EXPECT_NE(msg.find("IPLATE 1"), std::string::npos) << msg;
}

}  // namespace
}  // namespace klova
