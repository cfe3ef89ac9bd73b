// Tests of PRTPYCURV: the printed p-y curves of TABLE N, their statuses and
// messages on the echo file and their records on the plot file.
#include "soil/prtpycurv.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "py_fixture.hpp"

namespace klova {
namespace {

using Lines = std::vector<std::string>;

class TableN : public pytest::PyModel {
 protected:
  void SetUp() override {
    PyModel::SetUp();
    renew_block(SOILINP);
    RUNOPTS.PRNTPY = 1;
    CURVOPTS.CURVPHASE = 0;
  }

  // The profile of every test: soft clay from 24 to 300 in (so the soil top
  // lies at 2 ft), user curves (code 5) from 300 to 600 in.
  static void profile() {
    const pytest::Soil clay{0.03, 5.0, 0.01, 0.0, 0.0};
    layer(1, 24.0, 300.0, 1, clay, clay);
    layer(2, 300.0, 600.0, 5, clay, clay);
    SOILINP.NLAYIN = 2;
  }

  // Pile i of property p, head at depth head, ground groundrel below the
  // head, nodes every 24 in (as a node set-up of a 20-increment, 480 in pile
  // leaves them).
  static void put_pile(int i, int p, double head, double groundrel) {
    pile(i, p, head, groundrel);
    for (int k = 1; k <= 21; ++k) {
      PILEARR.XNODE(i, k) = head + (k - 1) * 24.0;
      PILEARR.XNODE2(i, k) = head + (k - 1) * 24.0;
    }
  }

  // Request q: pile, depth (in) and deflections.
  static void request(int q, int pile, double depth, std::vector<double> ys = {}) {
    auto& R = PYREQUEST;
    R.NPYREQ = std::max(R.NPYREQ, q);
    R.PYRQPILE(q) = pile;
    R.PYRQDEPTH(q) = depth;
    R.PYRQNPT(q) = static_cast<int>(ys.size());
    for (std::size_t k = 0; k < ys.size(); ++k) R.PYRQY(q, static_cast<int>(k) + 1) = ys[k];
  }

  static Lines refusal(int i, int p, const std::string& a, const std::string& b) {
    return {"",
            "",
            "         CURVE NUMBER              =    " + std::to_string(i),
            "",
            "         PILE GROUP NUMBER         =    " + std::to_string(p),
            "",
            a,
            b};
  }

  // The two blank lines and the text of a "//9X" line.
  static void append(Lines& v, const Lines& w) { v.insert(v.end(), w.begin(), w.end()); }
};

// No request: the two headings with the count 0 and nothing else.
TEST_F(TableN, NoRequests) {
  profile();
  int code = 0;
  PRTPYCURV(code);
  EXPECT_EQ(lines_of(ECHOFILE),
            (Lines{"", "", "     * GENERATED P-Y CURVES *", "", "     NUMBER OF CURVES  :    0"}));
  EXPECT_EQ(lines_of(PLOTFILE), (Lines{"     * GENERATED P-Y CURVES *", "         0"}));
  EXPECT_EQ(RUNOPTS.IPYPRINT, 1);
}

// Statuses 3, 4 and 6 and the refusals by the soil profile and the pile's
// curves, each with its message; a request that meets two rules gets the
// later one (3 and 6: 6); the plot record of a refusal is (i, pile, 0).
// Depths in feet, F10.2.
TEST_F(TableN, RefusedRequestsAndTheirMessages) {
  profile();
  property(1, 20, 480.0, 24.0);
  property(2, 30, 720.0, 24.0);
  put_pile(1, 1, 0.0, 60.0);     // ground 5 ft below the head
  put_pile(2, 1, 120.0, -60.0);  // head 10 ft deep, ground 5 ft above it
  put_pile(3, 1, 0.0, 60.0);
  put_pile(4, 1, 0.0, 0.0);  // ground at 0, above the soil top (2 ft)
  put_pile(5, 2, 0.0, 0.0);  // 60 ft long
  ANLFLAGS.KUSERPY = 1;
  PILEARR.IPYSET(3) = 2;
  request(1, 1, 60.0);   // at the ground: 3
  request(2, 1, 600.0);  // below the tip (40 ft): 4
  request(3, 2, 96.0);   // above the head of pile 2: 6
  request(4, 1, -12.0);  // above the ground and the head: 6
  request(5, 3, 120.0);  // a pile with user curves
  request(6, 1, 360.0);  // in the layer of user curves
  request(7, 4, 12.0);   // above the soil top
  request(8, 5, 600.0);  // at the soil bottom
  int code = 0;
  PRTPYCURV(code);
  EXPECT_EQ(code, 0);

  const std::vector<int> want_status = {3, 4, 6, 6, 0, 0, 0, 0};
  for (int q = 1; q <= 8; ++q)
    EXPECT_EQ(PYREQUEST.PYRQSTAT(q), want_status[static_cast<std::size_t>(q - 1)]) << q;

  Lines want = {"", "", "     * GENERATED P-Y CURVES *", "", "     NUMBER OF CURVES  :    8"};
  append(want, refusal(1, 1, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        5.00 FT,",
                       "         IS ABOVE OR EQUAL TO THE SOIL GROUND FOR REQUIRED PILE,       5.00 FT"));
  append(want, refusal(2, 1, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,       50.00 FT,",
                       "         IS BELOW TIP OF REQUIRED PILE,      40.00 FT"));
  append(want, refusal(3, 2, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        8.00 FT,",
                       "         IS ABOVE TOP OF REQUIRED PILE,      10.00 FT"));
  append(want, refusal(4, 1, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,       -1.00 FT,",
                       "         IS ABOVE TOP OF REQUIRED PILE,       0.00 FT"));
  append(want, refusal(5, 3, "         CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE",
                       "         IS SET FOR THIS PILE (  2)"));
  append(want, refusal(6, 1, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,          30.00 FT,",
                       "         IS WITHIN LAYER   2, WHICH IS SET AS USER DEFINED P-Y CURVES"));
  append(want, refusal(7, 4, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        1.00 FT,",
                       "         IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP,       2.00 FT"));
  append(want, refusal(8, 5, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,          50.00 FT,",
                       "         IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM,      50.00 FT"));
  EXPECT_EQ(lines_of(ECHOFILE), want);
  EXPECT_EQ(lines_of(PLOTFILE),
            (Lines{"     * GENERATED P-Y CURVES *", "         8", "    1    1    0", "    2    1    0",
                   "    3    2    0", "    4    1    0", "    5    3    0", "    6    1    0",
                   "    7    4    0", "    8    5    0"}));
}

// A cap with passive resistance (KPASSIVE > 0, cap 3 ft thick): a depth
// above the cap top is refused with status 5; the first request inside the
// cap is printed at pile-cap level (status 1); with KPASSIVE = 1 a second
// one is refused with status 2, with KPASSIVE = 2 it is printed too.
TEST_F(TableN, PileCapLevelRequests) {
  for (int kpassive : {1, 2}) {
    SCOPED_TRACE(kpassive);
    profile();
    property(1, 20, 480.0, 24.0);
    put_pile(1, 1, 120.0, -96.0);  // head 10 ft deep, ground at the soil top
    GRPDATA.KPASSIVE = kpassive;
    GRPDATA.CAPTHICK = 36.0;
    GRPDATA.CAPWIDTH = 120.0;
    PYREQUEST.NPYREQ = 0;
    request(1, 1, 60.0);   // above the cap top (7 ft)
    request(2, 1, 100.0);  // inside the cap
    request(3, 1, 110.0);  // inside the cap, the second
    int code = 0;
    PRTPYCURV(code);
    EXPECT_EQ(PYREQUEST.PYRQSTAT(1), 5);
    EXPECT_EQ(PYREQUEST.PYRQSTAT(2), 1);
    EXPECT_EQ(PYREQUEST.PYRQSTAT(3), kpassive == 1 ? 2 : 1);

    const Lines echo = lines_of(ECHOFILE);
    Lines head(echo.begin(), echo.begin() + 23);
    Lines want = {"", "", "     * GENERATED P-Y CURVES *", "", "     NUMBER OF CURVES  :    3"};
    append(want, refusal(1, 1, "         CURVE NOT GENERATED SINCE REQUIRED DEPTH,        5.00 FT,",
                         "         IS ABOVE TOP OF PILE CAP,       7.00 FT"));
    append(want, {"", "", "         CURVE NUMBER              =    2", "",
                  "         AT PILE CAP LEVEL, DEPTH  =      8.33 FT", "",
                  "         NUMBER OF POINTS ON CURVE =   17", "", "",
                  "         P-Y CURVE COMPUTED USING SOFT CLAY CRITERIA"});
    want.resize(23);
    EXPECT_EQ(head, want);
    const Lines second = {"",
                          "",
                          "         CURVE NUMBER              =    3",
                          "",
                          "         AT PILE CAP LEVEL, DEPTH  =      9.17 FT",
                          "",
                          kpassive == 1 ? "         CURVE NOT GENERATED SINCE ONLY ONE CURVE "
                                        : "         NUMBER OF POINTS ON CURVE =   17"};
    auto at = std::search(echo.begin(), echo.end(), second.begin(), second.end());
    EXPECT_NE(at, echo.end());
    if (kpassive == 1) {
      EXPECT_EQ(echo.back(), "         AT PILE CAP LEVEL CAN BE PRINTED ");
    }
    seqio::open(ECHOFILE, paths_[0]);
    seqio::open(PLOTFILE, paths_[1]);
  }
}

// A generated curve at the requested deflections: heading, plot record (i,
// pile, points), the criterion's name, then its points. In an elastic
// subgrade without a limit pressure, p = k b y: with k = 100 lb/in^3 and b =
// 24 in, 2400 y. Node 1 of the pile now stands at the requested depth, node
// 2 at its old distance, on both coordinates; only the layer of the depth is
// flagged for it.
TEST_F(TableN, GeneratedCurveAtTheRequestedDeflections) {
  const pytest::Soil sub{0.03, 0.0, 0.0, 0.0, 100.0};
  layer(1, 0.0, 120.0, 12, sub, sub);
  layer(2, 120.0, 600.0, 12, sub, sub);
  SOILINP.NLAYIN = 2;
  property(1, 20, 480.0, 24.0);
  put_pile(1, 1, 0.0, 0.0);
  request(1, 1, 180.0, {0.1, 0.5, 1.0});
  int code = 0;
  PRTPYCURV(code);
  EXPECT_EQ(code, 0);

  const Lines echo = lines_of(ECHOFILE);
  ASSERT_GE(echo.size(), 17u);
  EXPECT_EQ(Lines(echo.begin() + 5, echo.begin() + 17),
            (Lines{"", "", "         CURVE NUMBER              =    1", "",
                   "         PILE GROUP NUMBER         =    1", "",
                   "         DEPTH BELOW ORIGIN        =     15.00 FT", "",
                   "         NUMBER OF POINTS ON CURVE =    3", "", "",
                   "         P-Y CURVE COMPUTED USING ELASTIC SUBGRADE CRITERIA"}));
  const Lines plot = lines_of(PLOTFILE);
  ASSERT_EQ(plot.size(), 2u + 1u + 1u + 3u);
  EXPECT_EQ(plot[2], "    1    1    3");
  const double ys[3] = {0.1, 0.5, 1.0};
  for (int k = 0; k < 3; ++k) {
    std::istringstream in(plot[static_cast<std::size_t>(4 + k)]);
    double y = 0.0;
    double p = 0.0;
    in >> y >> p;
    EXPECT_DOUBLE_EQ(y, ys[k]);
    EXPECT_NEAR(p, 2400.0 * ys[k], 1e-7 * 2400.0 * ys[k]);
  }
  EXPECT_EQ(PILEARR.XNODE(1, 1), 180.0);
  EXPECT_EQ(PILEARR.XNODE(1, 2), 204.0);
  EXPECT_EQ(PILEARR.XNODE2(1, 1), 180.0);
  EXPECT_EQ(PILEARR.XNODE2(1, 2), 204.0);
  EXPECT_EQ(CURVARR.LAYFLAG1(1, 1), 0);
  EXPECT_EQ(CURVARR.LAYFLAG1(1, 2), 1);
  EXPECT_EQ(CURVARR.LAYFLAG2(1, 2), 1);
}

// A request without deflections prints the criterion's 17 own points.
TEST_F(TableN, DefaultDeflectionsGiveSeventeenPoints) {
  profile();
  property(1, 20, 480.0, 24.0);
  put_pile(1, 1, 0.0, 24.0);
  request(1, 1, 180.0);
  int code = 0;
  PRTPYCURV(code);
  const Lines plot = lines_of(PLOTFILE);
  ASSERT_EQ(plot.size(), 2u + 1u + 1u + 17u);
  EXPECT_EQ(plot[2], "    1    1   17");
}

// A lookup that fails inside the criterion stores its code (23, the
// cohesion beyond its profile) and the next request is printed all the
// same.
TEST_F(TableN, LookupFailureDoesNotStopTheTable) {
  profile();
  SOILLAYR.XSTRGTH(2) = 200.0;  // the strength profile ends at 200 in
  SOILLAYR.NPTSTR = 2;
  property(1, 20, 480.0, 24.0);
  put_pile(1, 1, 0.0, 24.0);
  request(1, 1, 250.0);
  request(2, 1, 150.0);
  int code = 0;
  PRTPYCURV(code);
  EXPECT_EQ(code, 23);
  const Lines plot = lines_of(PLOTFILE);
  auto at = std::find(plot.begin(), plot.end(), "    2    1   17");
  ASSERT_NE(at, plot.end());
  EXPECT_EQ(plot.end() - at, 1 + 1 + 17);
}

}  // namespace
}  // namespace klova
