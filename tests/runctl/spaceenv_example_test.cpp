// The space example with two load cases, one combination and both envelopes
// (examples/space-envelopes), run whole: the envelopes printed on the
// results report are the extremes of the tables the solves printed.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/runstate.hpp"
#include "runctl/rundrv.hpp"
#include "rundir_fixture.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

// The numbers of table L and of every pile-top table of one block of the
// results report (lines first..last-1), in order: each value line follows a
// caption that holds one of the markers.
std::vector<double> block_values(const std::vector<std::string>& res, std::size_t first, std::size_t last) {
  const char* markers[] = {"VERT. LOAD,", "MOMENT X ,", "  VERTICAL ,", "ANGLE ROT. X,", " DISP. X,",
                           " FOR. X,",    " DISP. x,",  "  AXIAL,",     "STR,"};
  std::vector<double> v;
  for (std::size_t k = first; k + 1 < last; ++k) {
    if (std::none_of(std::begin(markers), std::end(markers),
                     [&](const char* m) { return res[k].find(m) != std::string::npos; }))
      continue;
    std::istringstream in(res[k + 1]);
    for (std::string tok; in >> tok;) v.push_back(std::stod(tok));
  }
  return v;
}

class SpaceEnvelopesExample : public test::RunDir {};

TEST_F(SpaceEnvelopesExample, EnvelopesAreTheExtremesOfThePrintedSolves) {
  const fs::path src = fs::path(KLOVA_TESTDATA) / ".." / ".." / "examples" / "space-envelopes";
  fs::copy_file(src / "Names.dat", "Names.dat");
  fs::copy_file(src / "space-envelopes.inp", "space-envelopes.inp");
  int code = 0;
  RUNDRV(code);
  ASSERT_EQ(RUNSTATE.ICOMPL, 0) << RUNSTATE.ERRMSG.trimmed();

  const auto res = lines_of(read_file("space-envelopes.res"));
  const auto at = [&](const std::string& heading) {
    const auto it = std::find(res.begin(), res.end(), "     " + heading);
    EXPECT_NE(it, res.end()) << heading;
    return static_cast<std::size_t>(it - res.begin());
  };
  const std::size_t c1 = at("LOAD CASE :     1"), c2 = at("LOAD CASE :     2");
  const std::size_t e1 = at("LOAD CASE ENV : 1"), e2 = at("LOAD CASE ENV : 2");
  const std::size_t m1 = at("LOAD COMB. :     1");
  const std::size_t b1 = at("LOAD COMB. ENV : 1"), b2 = at("LOAD COMB. ENV : 2");
  const auto case1 = block_values(res, c1, c2), case2 = block_values(res, c2, e1);
  const auto envmin = block_values(res, e1, e2), envmax = block_values(res, e2, m1);
  // Table L (12 values) and per pile 6 + 6 + 1 global, 6 + 6 + 1 local.
  ASSERT_EQ(case1.size(), 12u + 4u * 26u);
  ASSERT_EQ(case2.size(), case1.size());
  ASSERT_EQ(envmin.size(), case1.size());
  ASSERT_EQ(envmax.size(), case1.size());
  for (std::size_t k = 0; k < case1.size(); ++k) {
    EXPECT_EQ(envmin[k], std::min(case1[k], case2[k])) << "value " << k + 1;
    EXPECT_EQ(envmax[k], std::max(case1[k], case2[k])) << "value " << k + 1;
  }

  // One combination: both combination envelopes repeat its tables.
  const auto comb = block_values(res, m1, b1);
  EXPECT_EQ(block_values(res, b1, b2), comb);
  EXPECT_EQ(block_values(res, b2, res.size()), comb);

  // The status file closes each envelope with its line.
  const std::string stat = read_file("space-envelopes.stat");
  for (const char* s : {"LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED",
                        "LOAD CASE ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED",
                        "LOAD COMB. ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED",
                        "LOAD COMB. ENV : 2\n      MAXIMUM ENVELOPE\n    1 CALCULATED AND PRINTED"})
    EXPECT_NE(stat.find(s), std::string::npos) << s;
}

}  // namespace
}  // namespace klova
