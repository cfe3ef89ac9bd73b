// The input reference (docs/input.md) against the reader: every section the
// reader knows has its heading there, under its number and the reader's own
// name, in the order of the file.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "input/inputread.hpp"

namespace klova {
namespace {

TEST(InputDoc, EverySectionOfTheReaderHasItsHeading) {
  std::ifstream in(std::string(KLOVA_SOURCE_DIR) + "/docs/input.md");
  ASSERT_TRUE(in) << "docs/input.md is missing";
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string doc = ss.str();
  std::size_t last = 0;
  for (std::size_t n = 1; n < INPUT_SECTIONS.size(); ++n) {
    const std::string heading =
        "\n## Section " + std::to_string(n) + ": " + std::string(INPUT_SECTIONS[n]) + "\n";
    const std::size_t at = doc.find(heading);
    EXPECT_NE(at, std::string::npos) << "no heading" << heading;
    if (at == std::string::npos) continue;
    EXPECT_GT(at, last) << "out of order:" << heading;
    last = at;
  }
}

}  // namespace
}  // namespace klova
