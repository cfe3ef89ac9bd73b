// fuzzfound_test.cpp - models in which the fuzz targets found a fault, each
// a valid model with one value changed, run whole through the library entry.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova::test {
namespace {

using FuzzFound = RunDir;

// Replaces line `line` (1-based) of `text` by `with`.
std::string with_line(const std::string& text, int line, const std::string& with) {
  std::size_t at = 0;
  for (int k = 1; k < line; ++k) at = text.find('\n', at) + 1;
  const std::size_t end = text.find('\n', at);
  return text.substr(0, at) + with + text.substr(end);
}

TEST_F(FuzzFound, ModelsRunToTheirEnd) {
  struct Case {
    const char* why;
    int line;  // of the quick plane model
    std::string value;
    int code;
  };
  const Case cases[] = {
      // A negative level count (group 3.14) is no level: it indexed the
      // level list below its first entry when the case's passes were set up.
      {"level count -1", 19, "-1", 0},
      {"level count -2147483648", 19, "-2147483648", 0},
      // The top of the soil profile far above the pile heads: the node set-up
      // stepped up to it one spacing at a time (a 32-bit count overflowed,
      // or no step moved a double), and every p-y evaluation would visit
      // each point; heads that deep are refused.
      {"profile top -2147483649", 56, "-2147483649 30.0", CODE_INPUT_REFUSED},
      {"profile top -1e30", 56, "-1e30 30.0", CODE_INPUT_REFUSED},
      {"profile top -1.7e308", 56, "-1.7e308 30.0", CODE_INPUT_REFUSED},
  };
  const std::string model = read_file(std::string(KLOVA_TESTDATA) + "/quick-plane.inp");
  ASSERT_EQ(model.substr(0, 11), "QUICK PLANE");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    write_names();
    write_file("model.inp", with_line(model, c.line, c.value));
    EXPECT_EQ(IKLOVA(0, 0), 0);
    EXPECT_EQ(RUNSTATE.ICOMPL, c.code) << RUNSTATE.ERRMSG.trimmed();
  }
}

}  // namespace
}  // namespace klova::test
