// echo_pile_properties: TABLE E, pile geometry and properties, printed from the section
// table as start_section_table fills it. Expected lines are written by hand from the
// line formats.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/echoprep.hpp"
#include "echo/inpecho.hpp"
#include "model/blocks.hpp"

namespace klova {
namespace {

class EchoProps : public test::EchoUnit {};

const std::vector<std::string> kHead = {"",
                                        "",
                                        "",
                                        "     * TABLE E *   PILE GEOMETRY AND PROPERTIES ",
                                        "                   PILE TYPE = 1 - DRIVEN PILE",
                                        "                             = 2 - DRILLED SHAFT"};

TEST_F(EchoProps, WithoutPropertiesOnlyTheHeadings) {
  start_section_table();
  echo_pile_properties();
  std::vector<std::string> want = kHead;
  for (const char* s :
       {"", "       PROP   SECTS   INC     PILE TYPE      LENGTH, FT", "", "     * PILE SECTIONS *", "",
        "       PROP    SECT      FROM,FT         TO,FT    CROSS SECT"})
    want.push_back(s);
  EXPECT_EQ(lines(), want);
}

// Two properties (SI, depths in metres as entered): one of three sections,
// one of a single section; the cap's pseudo-property is not listed.
TEST_F(EchoProps, PropertiesAndTheirSectionsInPrintedDepths) {
  fresh(2, 3);
  auto& P = PROPIN;
  P.NPROPIN = 2;
  P.NCROSS = 2;
  P.NSECTIN(1) = 3;
  P.NINCIN(1) = 50;
  P.PLENIN(1) = 30.0;
  P.IPTYPEIN(1) = 2;
  const double top[4] = {0, 0.0, 10.0, 20.0};
  const int xs[4] = {0, 1, 2, 1};
  for (int s = 1; s <= 3; ++s) {
    P.XTOPIN(1, s) = top[s];
    P.XBOTIN(1, s) = top[s] + 10.0;
    P.IXSIN(1, s) = xs[s];
  }
  P.NSECTIN(2) = 1;
  P.NINCIN(2) = 25;
  P.PLENIN(2) = 12.5;
  P.IPTYPEIN(2) = 1;
  P.XBOTIN(2, 1) = 12.5;
  P.IXSIN(2, 1) = 1;
  GRPDATA.CAPTHICK = 1.0;
  start_section_table();
  echo_pile_properties();
  std::vector<std::string> want = kHead;
  for (const char* s :
       {"", "       PROP   SECTS   INC     PILE TYPE      LENGTH,  M",
        "         1      3      50          2             30.000 ",
        "         2      1      25          1             12.500 ", "", "     * PILE SECTIONS *", "",
        "       PROP    SECT      FROM, M         TO, M    CROSS SECT",
        "         1       1        0.00000        10.0000       1 ",
        "         1       2        10.0000        20.0000       2 ",
        "         1       3        20.0000        30.0000       1 ",
        "         2       1        0.00000        12.5000       1 "})
    want.push_back(s);
  EXPECT_EQ(lines(), want);
}

}  // namespace
}  // namespace klova
