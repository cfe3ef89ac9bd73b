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

// The text of a document with every run of blanks and line ends as one
// blank, so that a rule can be looked for whatever its line breaks.
std::string folded_doc(const std::string& name) {
  std::ifstream in(std::string(KLOVA_SOURCE_DIR) + "/docs/" + name);
  EXPECT_TRUE(in) << name << " is missing";
  std::string out;
  for (char c; in.get(c);) {
    const bool blank = c == ' ' || c == '\n' || c == '\t';
    if (blank && (out.empty() || out.back() == ' ')) continue;
    out += blank ? ' ' : c;
  }
  return out;
}

// The rules the reader and the model checks apply, as the documents state
// them, and none of the statements the engine does not hold to.
TEST(InputDoc, RulesAreStatedAsTheEngineAppliesThem) {
  const std::string input = folded_doc("input.md");
  const std::string deck = folded_doc("plate-deck.md");
  for (const char* rule : {
           // One Poisson's ratio rule for the input's plate record and the deck.
           "Poisson's ratio of the cap, above -1 and below 0.5",
           // Rows in one place: one pile per space row; plane lines of different kinds may share a place.
           "two space rows with the same pile head and the same angles (CorX, CorY, CorZ, ALPHA, BETA and "
           "THETA, items 18 to 23) are refused.",
           "Two plane rows with the same X, Y and ALPHA are refused when the second is a copy of an earlier "
           "one (the same pile property too), and whatever they carry when the reduction factors for closely "
           "spaced piles are estimated (`KREDFAC` 1 or 3)",
           "a pile must end within the soil profile wherever the run builds a curve of it from the soil",
           "when the curve data file is written (`CURVFILE` = 1)",
           // What the two tolerances of a case measure.
           "`LCTOLCAP` on the relative change of the cap movement",
           "`LCTOLLLP` on the piles' deflections, in length units",
           "above 0 for sand (4), silt (7) and API sand (8)",
           "above 0 for vuggy limestone (6) and weak rock (9)",
           "only with `KUSERPY` = 1",
           "an internal diameter above 0 below the diameter",
           "with `LCKFSTIFF` above 0 and `LCPUSH` above 0 is refused (code 90)",
           "a row with neither is refused when a load case or combination is analysed",
           // What the options of an embedded cap apply.
           "Every other combination, `KPASSIVE` 2 or more with `STIFFPATH` 0 and any `STIFFPATH` other than "
           "0 "
           "and 1, applies none.",
           // Values the model would replace are refused; a negative p-y set is the set of the soil code 5 layers.
           "is refused with the message that refuses 0 and values below 0",
           "-s: the pile takes its p-y curves from the soil layers, and its nodes in a layer of soil code 5 take set s",
       })
    EXPECT_NE(input.find(rule), std::string::npos) << "docs/input.md does not say: " << rule;
  EXPECT_NE(deck.find("Poisson's ratio (above -1 and below 0.5"), std::string::npos);
  for (const char* rule : {"9-node elements need `NGAUS` 3",
                           "refused by the reader at the control line: \"line 2: expected 4, 8 or 9 nodes"})
    EXPECT_NE(deck.find(rule), std::string::npos) << "docs/plate-deck.md does not say: " << rule;
  EXPECT_EQ(deck.find("`NGAUS` 2 (Gauss points per direction, 1 to 3)"), std::string::npos);
  for (const char* stale : {
           "two rows with the same pile-head position are refused",
           "In both analyses two rows with the same pile head and the same angles are refused",
           "needs no layer and is not checked",
           "each estimation pass runs on into a pushover pass",
           "generated axial curve (section 13) | | 0 none |",
           "generated axial curve (entry of section 13) | | 0 none; used when item 5 is 0 |",
           "| 3 | friction angle | degrees | 0 or more, below 90 |",
           "`STIFFPATH` 0: the passive resistance acts as an equivalent lateral load, other: as equivalent "
           "lateral springs",
           "user p-y curve set (section 12) | | 0 (or below) none",
           "| 4 | user p-y curve set | | 0 (or below) none",
           "which also stands in for Iz or Iy below 1e-10",
           "otherwise ignored and not checked",
       })
    EXPECT_EQ(input.find(stale), std::string::npos) << "docs/input.md still says: " << stale;
}

}  // namespace
}  // namespace klova
