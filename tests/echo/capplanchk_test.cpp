// check_heads_on_cap_plan: the pile heads against the plate mesh of a plate cap (refused
// with the row or the plate record and its line) and against the plan of
// any other cap (a warning naming the row and its line).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/inplines.hpp"
#include "model/runstate.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

// SI model, lengths in metres: a 4 by 4 cap, pile heads as given, rows on
// lines 20, 23, ... and the plate record on line 7.
struct Heads {
  std::vector<std::pair<double, double>> yz;
};

class CapPlanChk : public test::EchoUnit {
 protected:
  void model(int ndim, int iplate, double platey, double platez, const Heads& h, double length = 4.0,
             double width = 4.0) {
    fresh(2, ndim);
    log_ = ::testing::TempDir() + "capplanchk_" + std::to_string(getpid()) + ".log";
    seqio::open(RUNLOG, log_);
    FILENAMES.INPFILE.assign("model.inp");
    auto& G = GRPDATA;
    G.IPLATE = iplate;
    G.CAPLENGTH = length;
    G.CAPWIDIN = width;
    G.PLATEY = platey;
    G.PLATEZ = platez;
    INPLINES.PLATELINE = 7;
    GRPSCAL.NGROUP = static_cast<int>(h.yz.size());
    for (int r = 1; r <= GRPSCAL.NGROUP; ++r) {
      PILEARR.YHEAD(r) = h.yz[static_cast<std::size_t>(r - 1)].first;
      PILEARR.ZHEAD(r) = h.yz[static_cast<std::size_t>(r - 1)].second;
      INPLINES.ROWLINE[static_cast<std::size_t>(r)] = 17 + 3 * r;
    }
  }
  // The warning lines of the runtime log.
  std::vector<std::string> log_warnings() {
    seqio::close(RUNLOG);
    std::vector<std::string> v;
    for (const std::string& l : read_lines(log_))
      if (l.find("WARNING") != std::string::npos) v.push_back(l);
    std::remove(log_.c_str());
    return v;
  }
  static std::vector<std::string> read_lines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> v;
    std::string line;
    while (std::getline(in, line)) v.push_back(line);
    return v;
  }
  std::string log_;
};

const Heads kCorners{{{-1.2, -1.2}, {1.2, 1.2}}};

// The mesh spans Y from PLATEY - 2 to PLATEY + 2 and Z from -2 - PLATEZ to
// 2 - PLATEZ: a head on its edge is on it, a head beyond it or a load point
// (the origin) off it refuses the model.
TEST_F(CapPlanChk, PlateMeshMustHoldEveryHeadAndTheLoadPoint) {
  struct Case {
    const char* why;
    double platey, platez;
    Heads heads;
    long line;            // 0 accepted
    const char* context;
    const char* expected;  // a piece of what was expected
    const char* found;
  };
  const std::vector<Case> cases = {
      {"centred", 0.0, 0.0, kCorners, 0, "", "", ""},
      {"row 2 on the edge of Z", 0.0, 0.8, kCorners, 0, "", "", ""},
      {"row 2 beyond Z", 0.0, 0.81, kCorners, 23, "section 7 (arrangement of pile groups), row 2 (CorY, CorZ)",
       "a pile head on the plate mesh (Y from -2 to 2, Z from -2.81 to 1.19 M, placed by PLATEY = 0 and "
       "PLATEZ = 0.81 of section 2, group 2.7, line 7)",
       "Y = 1.2, Z = 1.2"},
      {"row 1 beyond Y", 3.0, 0.0, kCorners, 20, "section 7 (arrangement of pile groups), row 1 (CorY, CorZ)",
       "Y from 1 to 5, Z from -2 to 2 M, placed by PLATEY = 3", "Y = -1.2, Z = -1.2"},
      {"heads on the mesh, origin off it", 3.0, 0.0, Heads{{{2.0, 0.0}, {4.5, 1.0}}}, 7,
       "section 2 (pile cap), group 2.7 (PLATEY, PLATEZ)",
       "a plate mesh that holds the load point at the origin (Y = 0, Z = 0)", "Y from 1 to 5, Z from -2 to 2 M"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    model(3, 2, c.platey, c.platez, c.heads);
    if (c.line == 0) {
      EXPECT_NO_THROW(check_heads_on_cap_plan());
      EXPECT_TRUE(log_warnings().empty());
      continue;
    }
    try {
      check_heads_on_cap_plan();
      ADD_FAILURE() << "accepted";
    } catch (const ModelRefused& e) {
      EXPECT_EQ(e.file(), "model.inp");
      EXPECT_EQ(e.line(), c.line) << e.what();
      EXPECT_EQ(e.context(), c.context) << e.what();
      EXPECT_NE(e.expected().find(c.expected), std::string::npos) << e.what();
      EXPECT_EQ(e.found(), c.found) << e.what();
    }
  }
}

// A rigid cap (or a plane model, where the plate switch does nothing): a
// head beyond the plan centred on the origin is warned of, once per row,
// on the runtime log and in the run's warning list; a dimension of 0 is not
// given and checks nothing.
TEST_F(CapPlanChk, HeadOutsideTheCapPlanIsWarnedOf) {
  model(3, 0, 0.0, 0.0, Heads{{{-1.2, -1.2}, {6.0, 6.0}, {1.2, -2.5}}});
  EXPECT_NO_THROW(check_heads_on_cap_plan());
  const std::vector<std::string> expected = {
      "model.inp, line 23: section 7 (arrangement of pile groups), row 2: the pile head (Y = 6, Z = 6 M) lies "
      "outside the cap's plan (Y from -2 to 2, Z from -2 to 2 M, centred on the origin)",
      "model.inp, line 26: section 7 (arrangement of pile groups), row 3: the pile head (Y = 1.2, Z = -2.5 M) "
      "lies outside the cap's plan (Y from -2 to 2, Z from -2 to 2 M, centred on the origin)"};
  EXPECT_EQ(RUNSTATE.WARNINGS, expected);
  const std::vector<std::string> log = log_warnings();
  ASSERT_EQ(log.size(), 2u);
  EXPECT_EQ(log[0], "     ** WARNING ** " + expected[0]);

  // The plane: only the length along Y; the plate switch is ignored.
  model(2, 1, 5.0, 5.0, Heads{{{-1.0, 9.0}, {-2.5, 0.0}}});
  EXPECT_NO_THROW(check_heads_on_cap_plan());
  ASSERT_EQ(RUNSTATE.WARNINGS.size(), 1u);
  EXPECT_EQ(RUNSTATE.WARNINGS[0],
            "model.inp, line 23: section 7 (arrangement of pile groups), row 2: the pile head (Y = -2.5 M) lies "
            "outside the cap's plan (Y from -2 to 2 M, centred on the origin)");
  log_warnings();

  // No plan given: nothing to check against.
  model(3, 0, 0.0, 0.0, Heads{{{60.0, 60.0}}}, 0.0, 0.0);
  EXPECT_NO_THROW(check_heads_on_cap_plan());
  EXPECT_TRUE(RUNSTATE.WARNINGS.empty());
  EXPECT_TRUE(log_warnings().empty());
}

}  // namespace
}  // namespace klova
