// capread_test.cpp - the plate deck read back: written decks, the echo, the
// two checks with their counters and the front capacity, point location and
// the refusals.
#include "capplate/capread.hpp"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "capplate/capmodwr.hpp"
#include "capplate/capplate.hpp"
#include "capplate/element.hpp"
#include "capplate/plate_fixture.hpp"
#include "capplate/plateunits.hpp"
#include "core/processor_time.hpp"

namespace klova {
namespace {

class PlateDeck : public test::PlateRun {
 protected:
  void TearDown() override {
    release_plate_storage();
    PlateRun::TearDown();
  }
  // Writes a cap of nx by ny elements with two piles through plate mode 2.
  void written(int nx, int ny, double mx = 1.0) {
    auto& G = GRPDATA;
    G.CAPLENGTH = 4.0, G.CAPWIDTH = G.CAPWIDIN = 2.0, G.CAPTHICK = 1.0;
    G.PLATENY = nx, G.PLATENZ = ny, G.PLATEMAT1 = 3.0e6, G.PLATEMAT2 = 0.2;
    G.DLFAC = 0.25, G.DLFMIN = 0.01, G.MAXITCAP = 100, G.TOLCAP = 1.0e-5;
    auto& A = PILEARR;
    GRPSCAL.NGROUP = 2;
    A.XHEAD(1) = 0.0, A.YHEAD(1) = -1.0, A.ZHEAD(1) = 0.5, A.BETA(1) = std::numbers::pi / 2, A.ICONNZ(1) = 2;
    A.XHEAD(2) = 0.0, A.YHEAD(2) = 1.5, A.ZHEAD(2) = -0.5, A.BETA(2) = std::numbers::pi / 2, A.ICONNZ(2) = 1;
    Vec6 load;
    load(1) = 1000.0, load(2) = 200.0, load(3) = -300.0, load(4) = mx, load(5) = 50.0, load(6) = -60.0;
    int code = 0;
    CAPPLATE(load, code);
    ASSERT_EQ(code, 0);
  }
  // Opens `deck` and reads it: head, storage, CAPREAD. Returns the code.
  int read(const std::string& deck) {
    seqio::open(PLATEDECK, deck);
    seqio::open(PLATELIST, "plate.lst");
    seqio::open(PLATELOG, "plate.log");
    int code = 0;
    std::string title;
    read_plate_head(title, code);
    if (code != 0) return code;
    EXPECT_EQ(obtain_plate_storage(), "");
    auto& S = PLATESTORE;
    CAPREAD(S.XYNOD, S.PROPM, S.FIXVAL, S.FIXNOD, S.NODLOD, S.NODSTF, S.DISLOD, S.DISSTF, S.CONLOD, S.CONSTF,
            S.CTSTXY, S.EDGLOD, S.EDGSTF, S.CLODXY, S.CSTFXY, S.NLNOD, S.NSNOD, S.DLELM, S.DSELM, S.CLELM,
            S.CSELM, S.CTELM, S.ELCOD, S.ESCOD, S.FIXCOD, S.ELNOD, S.ELMAT, S.NODLAB, S.ELMLAB, code);
    seqio::close(PLATELIST);
    seqio::close(PLATELOG);
    return code;
  }
  // A hand-written deck: the head, then `body`.
  static std::string deck(
      const std::vector<int>& control, const std::string& body,
      const std::string& time = "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-04") {
    std::string s = " TITLE\n";
    for (int v : control) s += std::to_string(v) + " ";
    return s + "\n" + time + "\n" + body;
  }
};

TEST_F(PlateDeck, AWrittenDeckReadsBackInPlanCoordinatesAndPlateComponents) {
  written(2, 1);
  ASSERT_EQ(read("model_plate.dat"), 0) << RUNSTATE.ERRMSG.trimmed();
  const auto& c = CAPCTRL;
  const auto& S = PLATESTORE;
  EXPECT_EQ(c.NPOIN, 13);
  EXPECT_EQ(c.NCLOD, 9);
  EXPECT_EQ(c.NCTSTI, 2);
  EXPECT_EQ(c.TOLER, static_cast<double>(1.0e-4f));
  // Node 1 is at Y = -2, Z = 1: plan (1, -2).
  EXPECT_EQ(S.XYNOD(1, 1), 1.0);
  EXPECT_EQ(S.XYNOD(2, 1), -2.0);
  // The load record: (FZ, FY, -FX, -MY, MZ, 0), at the origin.
  const double expect[6] = {-300.0, 200.0, -1000.0, -50.0, -60.0, 0.0};
  for (int k = 1; k <= 6; ++k) EXPECT_EQ(S.CONLOD(k, 1), expect[k - 1]);
  EXPECT_GT(S.CLELM(1), 0);
  // The couple acts in the plane: plate x, y components only.
  for (int i = 2; i <= 9; ++i) {
    EXPECT_EQ(S.CONLOD(3, i), 0.0);
    EXPECT_NE(std::abs(S.CONLOD(1, i)) + std::abs(S.CONLOD(2, i)), 0.0);
    EXPECT_GT(S.CLELM(i), 0);
  }
  // The heads at (CorZ, CorY), located: pile 1 in element 1, pile 2 in element 2.
  EXPECT_EQ(S.CTELM(1), 1);
  EXPECT_EQ(S.CTELM(2), 2);
  EXPECT_EQ(c.FRONTCAP, 60);
  // Every element of the written deck runs counter-clockwise in the plan.
  for (int e = 1; e <= c.NELEM; ++e) {
    double a2 = 0.0;
    for (int i = 1; i <= 4; ++i) {
      const int p = S.ELNOD(i, e), q = S.ELNOD(i % 4 + 1, e);
      a2 += S.XYNOD(1, p) * S.XYNOD(2, q) - S.XYNOD(1, q) * S.XYNOD(2, p);
    }
    EXPECT_GT(a2, 0.0);
  }
}

TEST_F(PlateDeck, AWrittenTenByTenMeshPassesTheChecks) {
  written(10, 10);
  ASSERT_EQ(read("model_plate.dat"), 0) << RUNSTATE.ERRMSG.trimmed();
  EXPECT_GT(CAPCTRL.FRONTCAP, 60);
}

TEST_F(PlateDeck, FrontCapacities) {
  // Largest fronts of written meshes: 1 x 1 gives 48, 2 x 2 gives 60, 3 x 2 gives 72.
  for (const auto& [nx, ny, cap] : std::vector<std::array<int, 3>>{{1, 1, 60}, {2, 2, 60}, {3, 2, 73}}) {
    written(nx, ny, 0.0);
    release_plate_storage();
    ASSERT_EQ(read("model_plate.dat"), 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(CAPCTRL.FRONTCAP, cap) << nx << " x " << ny;
    const auto lines = read_lines("plate.lst");
    const int F = cap == 60 ? (nx * ny == 1 ? 48 : 60) : 72;
    EXPECT_NE(std::find(lines.begin(), lines.end(),
                        " MAXIMUM FRONTWIDTH ENCOUNTERED =" + std::string(5 - std::to_string(F).size(), ' ') +
                            std::to_string(F)),
              lines.end());
  }
}

// One 8-node element over [1, 3] x [1, 3] (plan), as a written deck gives
// it: X = 0, Y = plan y, Z = plan x.
std::string one_element(const std::string& extra_nodes = "") {
  std::string s = "1 1 1 1 2 3 4 5 6 7 8\n";
  const double xy[8][2] = {{1, 1}, {3, 1}, {3, 3}, {1, 3}, {2, 1}, {3, 2}, {2, 3}, {1, 2}};
  for (int n = 1; n <= 8; ++n)
    s += std::to_string(n) + " " + std::to_string(10 + n) + " 0 " + std::to_string(xy[n - 1][1]) + " " +
         std::to_string(xy[n - 1][0]) + "\n";
  return s + extra_nodes;
}

TEST_F(PlateDeck, EchoOfASmallDeck) {
  // One element, a restraint, a nodal load, a concentrated load, a pile head.
  const std::string body = one_element() +
                           "1 1 1 1 0 0 0 0.5 0 0 0 0 0\n"  // node 1: X, Y, Z held; X prescribed 0.5
                           "1 2.0E6 0.25 0.4\n"             // material
                           "3 10 0 0 0 0 7\n"               // nodal load at node 3: FX 10, MZ 7
                           "0 2 2 5 0 0 0 0 0\n"            // concentrated FX 5 at plan (2, 2)
                           "0 2.5 1.5 0 0 0 0 0 0\n";       // pile head at plan (1.5, 2.5)
  GRPSCAL.NGROUP = 1;
  PILEARR.YHEAD(1) = 2.5, PILEARR.ZHEAD(1) = 1.5;  // the model's pile under the head
  write_file("deck.dat", deck({8, 1, 1, 8, 2, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1, 1}, body));
  ASSERT_EQ(read("deck.dat"), 0) << RUNSTATE.ERRMSG.trimmed();
  const std::vector<std::string> expect = {
      "", "",
      " NPOIN =   8     NELEM =   1     NVFIX =   1     NCASE =   1     NTYPE =   0     NNODE =   8     "
      "NDOFN =   6",
      "", " NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8     NEVAB =  48", "",
      " NNLOD =   1     NNSTI =   0     NDLOD =   0     NDSTI =   0     NCLOD =   1     NCSTI =   0 NCTSTI = "
      "  1",
      "",
      "    DT =    0.2500      TINI =    0.0000     TEND  =    1.0000     DTMIN =    0.0100     MAXITER =  "
      "100",
      "", "", " ELEMENT   PROPERTY      NODE NUMBERS",
      "       1       1       1       2       3       4       5       6       7       8", "", "",
      "   NODAL POINT COORDINATES", "     NODE          X            Y",
      "       11       1.0000       1.0000", "       12       3.0000       1.0000",
      "       13       3.0000       3.0000", "       14       1.0000       3.0000",
      "       15       2.0000       1.0000", "       16       3.0000       2.0000",
      "       17       2.0000       3.0000", "       18       1.0000       2.0000", "", "",
      " RESTRAINED NODES", "    NODF  CODF       FIXED VALUES",
      // plate codes (Z, Y, X, about Y, about Z, about X) = (1, 1, 1, 0, 0, 0); X 0.5 -> plate z -0.5
      "      11  111000  0.00000E+00  0.00000E+00 -0.50000E+00  0.00000E+00  0.00000E+00  0.00000E+00", "",
      "", "  MATERIAL PROPERTIES", "  NUMBER       YOUNG MODULUS POISSON RATIO   THICKNESS   ",
      "     1         0.200000E+07  0.250000E+00  0.400000E+00", "", "", " NODAL LOADS",
      "    NODE,           VALUES",
      "      13    0.00000E+00  0.00000E+00 -0.10000E+02  0.00000E+00  0.70000E+01  0.00000E+00", "", "",
      " CONCENTRATED LOADS", "     X        Y            VALUES",
      "     2.0000    2.0000    0.00000E+00  0.00000E+00 -0.50000E+01  0.00000E+00  0.00000E+00  0.00000E+00",
      "", "", " CONCENTRATED TOTAL STIFFNESSES", "       X          Y ", "     1.5000    2.5000", "", "",
      " MAXIMUM FRONTWIDTH ENCOUNTERED =   48"};
  const auto got = read_lines("plate.lst");
  ASSERT_EQ(got.size(), expect.size());
  for (std::size_t i = 0; i < got.size(); ++i) EXPECT_EQ(got[i], expect[i]) << "line " << i + 1;
  // The centre point converged at (0, 0); the pile head at (-0.5, 0.5).
  EXPECT_EQ(PLATESTORE.CLODXY(1, 1), 0.0);
  EXPECT_EQ(PLATESTORE.CLODXY(2, 1), 0.0);
  EXPECT_NEAR(PLATESTORE.CTSTXY(1, 1), -0.5, 1e-12);
  EXPECT_NEAR(PLATESTORE.CTSTXY(2, 1), 0.5, 1e-12);
}

TEST_F(PlateDeck, CheckTwoCountsItsErrors) {
  struct Case {
    std::string name, extra, restraint;
    int npoin, nvfix;
    std::vector<std::pair<int, int>> errors;  // error, associated number
  };
  const std::string mat = "1 2.0E6 0.25 0.4\n";
  for (const Case& cs :
       std::vector<Case>{{"node 9 at node 1's point", "9 19 0 1 1\n", "", 9, 0, {{13, 1}, {18, 1}, {19, 1}}},
                         {"node 9 in no element at (0, 0)", "9 19 0 0 0\n", "", 9, 0, {{18, 1}}},
                         {"node 9 at (1, 0), restrained",
                          "9 19 0 0 1\n",
                          "9 1 0 0 0 0 0 0 0 0 0 0 0\n",
                          9,
                          1,
                          {{18, 1}, {19, 1}, {20, 1}}},
                         {"a restraint without a code", "", "1 0 0 0 0 0 0 0 0 0 0 0 0\n", 8, 1, {{23, 1}}},
                         {"two records of one node",
                          "",
                          "1 1 0 0 0 0 0 0 0 0 0 0 0\n1 0 1 0 0 0 0 0 0 0 0 0 0\n",
                          8,
                          2,
                          {{24, 1}}}}) {
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    // A second element over the same nodes, so that 9 nodes pass the first check.
    std::string body = one_element(cs.extra) + cs.restraint + mat;
    body = "2 2 1 1 2 3 4 5 6 7 8\n" + body;
    write_file("deck.dat", deck({cs.npoin, 2, 1, 8, 2, cs.nvfix, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, body));
    EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED) << cs.name;
    const auto lines = read_lines("plate.lst");
    for (const auto& [err, n] : cs.errors) {
      char line[80];
      std::snprintf(line, sizeof line, " *** DIAGNOSIS BY CHECK2, ERROR%3d       ASSOCIATED NUMBER%5d", err,
                    n);
      EXPECT_NE(std::find(lines.begin(), lines.end(), line), lines.end()) << cs.name << ": " << line;
    }
    EXPECT_NE(std::find(lines.begin(), lines.end(), " NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS"),
              lines.end());
  }
}

TEST_F(PlateDeck, ThreeCoincidentNodesAndARepeatedNode) {
  // Nodes 9, 10 at node 1's point: three pairs; element 1 lists node 2 twice.
  std::string body = "1 1 1 1 2 3 4 5 6 7 2\n";
  const double xy[10][2] = {{0, 0}, {2, 0}, {2, 2}, {0, 2}, {1, 0}, {2, 1}, {1, 2}, {0, 1}, {0, 0}, {0, 0}};
  for (int n = 1; n <= 10; ++n)
    body += std::to_string(n) + " " + std::to_string(n) + " 0 " + std::to_string(xy[n - 1][1]) + " " +
            std::to_string(xy[n - 1][0]) + "\n";
  body += "1 2.0E6 0.25 0.4\n";
  // Two elements: the second one lists the same nodes without the repeat.
  body = "1 1 1 1 2 3 4 5 6 7 2\n2 2 1 1 2 3 4 5 6 7 8\n" + body.substr(body.find('\n') + 1);
  write_file("deck.dat", deck({10, 2, 1, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, body));
  EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED);
  const auto lines = read_lines("plate.lst");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " *** DIAGNOSIS BY CHECK2, ERROR 13       ASSOCIATED NUMBER    3"),
            lines.end());
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " *** DIAGNOSIS BY CHECK2, ERROR 17       ASSOCIATED NUMBER    1"),
            lines.end());
}

TEST_F(PlateDeck, CheckOneReportsOnEveryStream) {
  // NPOIN 0 (error 1) and 3 Gauss points too many (error 10).
  write_file("deck.dat", deck({0, 1, 1, 8, 5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "line after\n"));
  EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED);
  const auto log = read_lines("plate.log");
  EXPECT_EQ(log, (std::vector<std::string>{"", "", " *** DIAGNOSIS BY CHECK1, ERROR  1", "", "",
                                           " *** DIAGNOSIS BY CHECK1, ERROR 10"}));
  const auto lst = read_lines("plate.lst");
  EXPECT_EQ(lst.back(), "     line after" + std::string(70, ' '));
}

TEST_F(PlateDeck, ValuesTheModelCannotUseAreRefused) {
  struct Case {
    std::string name;
    std::vector<int> control;
    std::string body, time;
  };
  const std::vector<int> ok = {8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  auto with = [&](int item, int v) {
    auto c = ok;
    c[item] = v;
    return c;
  };
  const std::string good_time = "    0.2500    0.0000    1.0000    0.0100       100  0.10000E-04";
  const std::string mat = "1 2.0E6 0.25 0.4\n";
  for (const Case& cs : std::vector<Case>{
           {"6 nodes per element", with(3, 6), one_element() + mat, good_time},
           {"DT of 0", ok, one_element() + mat,
            "    0.0000    0.0000    1.0000    0.0100       100  0.10000E-04"},
           {"DTMIN below 0", ok, one_element() + mat,
            "    0.2500    0.0000    1.0000   -0.0100       100  0.1E-4"},
           {"thickness 0", ok, one_element() + "1 2.0E6 0.25 0\n", good_time},
           {"E below 0", ok, one_element() + "1 -2.0E6 0.25 0.4\n", good_time},
           {"Poisson's ratio 1", ok, one_element() + "1 2.0E6 1.0 0.4\n", good_time},
           // The input's plate record refuses 0.5 and more: one rule for both.
           {"Poisson's ratio 0.5", ok, one_element() + "1 2.0E6 0.5 0.4\n", good_time},
           {"Poisson's ratio -1", ok, one_element() + "1 2.0E6 -1.0 0.4\n", good_time},
           {"element number 2 of 1", ok, "2 1 1 1 2 3 4 5 6 7 8\n", good_time},
           {"material 3 of 1", ok, "1 1 3 1 2 3 4 5 6 7 8\n", good_time},
           {"node number 9 of 8", ok, "1 1 1 1 2 3 4 5 6 7 8\n9 9 0 0 0\n", good_time},
           {"nodal load at node 0", with(6, 1), one_element() + mat + "0 1 0 0 0 0 0\n", good_time},
           {"edge on side 5", with(12, 1), one_element() + mat + "1 5 1 1 1 1\n", good_time},
           {"edge component 7", with(12, 1), one_element() + mat + "1 1 7 1 1 1\n", good_time},
           {"more pile heads than piles", with(14, 3), one_element() + mat, good_time},
           {"a point outside the plate", with(10, 1), one_element() + mat + "0 5 5 1 0 0 0 0 0\n", good_time},
           {"a deck that ends early", ok, one_element(), good_time},
           {"a word for a number", ok, "1 1 one 1 2 3 4 5 6 7 8\n", good_time}}) {
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    GRPSCAL.NGROUP = 2;
    auto control = cs.control;
    if (cs.name == "more pile heads than piles") control[15] = 1;
    write_file("deck.dat", deck(control, cs.body, cs.time));
    EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED) << cs.name;
    EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("deck.dat"), std::string_view::npos)
        << cs.name << ": " << RUNSTATE.ERRMSG.trimmed();
  }
}

// A node count from 3 to 9 that no element kind has passes check 1 and is
// refused by the reader naming the control line (line 2), where NNODE
// stands, not the time line after it. Three elements can hold the deck's 8
// nodes at every such count, so check 1 has nothing to say first.
TEST_F(PlateDeck, ANodeCountNoElementHasIsRefusedAtTheControlLine) {
  const std::string mat = "1 2.0E6 0.25 0.4\n";
  for (const int nnode : {3, 5, 6, 7}) {
    SCOPED_TRACE(nnode);
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    GRPSCAL.NGROUP = 2;
    write_file("deck.dat", deck({8, 3, 1, nnode, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}, one_element() + mat));
    EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED);
    const std::string why(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(why.find("deck.dat, line 2: expected 4, 8 or 9 nodes per element (control line item 4), found '" +
                       std::to_string(nnode) + "'"),
              std::string::npos)
        << why;
  }
}

TEST_F(PlateDeck, APointOffTheEdgeByTheDecksRoundingIsTakenOnTheEdge) {
  // The element spans x = Z and y = Y from 1 to 3: the deck's rounding is
  // half a unit of the fifth digit of 3 plus half of the nodes' fourth
  // decimal, 1E-4, in each coordinate. A load that far off an edge, or off
  // a corner in both coordinates, is taken on it (its natural coordinate
  // clamped to 1), exactly 1E-4 off included; farther off in either
  // coordinate it is refused.
  struct Case {
    const char* name;
    const char* point;  // X, Y, Z
    bool located;
    double xi, eta;  // where it is taken
  };
  for (const Case& c : {Case{"8E-5 beyond x = 3", "0 2 3.00008", true, 1.0, 0.0},
                        Case{"8E-5 before y = 1", "0 0.99992 2", true, 0.0, -1.0},
                        Case{"7E-5 beyond a corner both ways", "0 3.00007 3.00007", true, 1.0, 1.0},
                        Case{"exactly 1E-4 beyond x = 3", "0 2 3.0001", true, 1.0, 0.0},
                        Case{"exactly 1E-4 before y = 1", "0 0.9999 2", true, 0.0, -1.0},
                        Case{"exactly 1E-4 beyond a corner both ways", "0 3.0001 3.0001", true, 1.0, 1.0},
                        Case{"1E-4 and 1.1E-4 beyond a corner", "0 3.0001 3.00011", false, 0.0, 0.0},
                        Case{"3E-4 beyond x = 3", "0 2 3.0003", false, 0.0, 0.0}}) {
    SCOPED_TRACE(c.name);
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    GRPSCAL.NGROUP = 2;
    const std::vector<int> control = {8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0};
    write_file("deck.dat",
               deck(control, one_element() + "1 2.0E6 0.25 0.4\n" + c.point + " 1 0 0 0 0 0\n"));
    const int code = read("deck.dat");
    if (!c.located) {
      EXPECT_EQ(code, CODE_INPUT_REFUSED);
      EXPECT_NE(RUNSTATE.ERRMSG.trimmed().find("expected every point inside an element of the plate"),
                std::string_view::npos)
          << RUNSTATE.ERRMSG.trimmed();
      continue;
    }
    ASSERT_EQ(code, 0) << RUNSTATE.ERRMSG.trimmed();
    EXPECT_EQ(PLATESTORE.CLELM(1), 1);
    EXPECT_NEAR(PLATESTORE.CLODXY(1, 1), c.xi, 1e-12);
    EXPECT_NEAR(PLATESTORE.CLODXY(2, 1), c.eta, 1e-12);
  }
}

TEST_F(PlateDeck, AnElementNodeOutOfRangeIsTheMeshChecksError) {
  // A node number of 99 in a deck of 8 nodes with a pile head and a load:
  // the mesh check's error 16, never a point refused as outside the plate.
  const std::string body = "1 1 1 1 2 3 4 5 6 99 8\n" + one_element().substr(one_element().find('\n') + 1) +
                           "1 2.0E6 0.25 0.4\n" + "0 2 2 0 0 10 0 0 0\n" + "0 2.2 1.2 1 0 0 1 1 1\n";
  GRPSCAL.NGROUP = 1;
  write_file("deck.dat", deck({8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 1}, body));
  EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED);
  const auto lines = read_lines("plate.lst");
  EXPECT_NE(std::find(lines.begin(), lines.end(),
                      " *** DIAGNOSIS BY CHECK2, ERROR 16       ASSOCIATED NUMBER    1"),
            lines.end());
  const std::string why(RUNSTATE.ERRMSG.trimmed());
  EXPECT_NE(why.find("check 2 (error 16 (1 case): element 1 gives node 7 as 99, not from 1 to NPOIN 8;"),
            std::string::npos)
      << why;
  EXPECT_EQ(why.find("pile head"), std::string::npos) << why;
}

TEST_F(PlateDeck, CountsTheDeckCannotHoldAreRefusedBeforeAnyStorage) {
  // The 16 elements of a written deck, its control line claiming more: the
  // refusal comes from the deck's head, fast, with no storage obtained.
  written(4, 4);
  const auto deck_lines = read_lines("model_plate.dat");
  struct Case {
    const char* name;
    int item;  // 0-based item of the control line
    long long value;
    const char* tail = "";  // lines added at the end of the deck
    // The refusal: the counts at the deck's head, or (a node count the
    // storage does not take as it stands) the check of the control values.
    const char* says = "big.dat, line 2: the control line's counts";
  };
  for (const Case c : {Case{"200,000 elements", 1, 200000}, Case{"1,000,000 elements", 1, 1000000},
                       Case{"2147483647 nodes", 0, 2147483647LL}, Case{"2147483647 elements", 1, 2147483647LL},
                       Case{"2147483647 nodes per element", 3, 2147483647LL, "",
                            "big.dat, line 2: the control values fail check 1 (error 6: NNODE (item 4) is 2147483647"},
                       Case{"2147483647 pile heads", 14, 2147483647LL},
                       Case{"200,000 elements and a repeat count of 99999999 values", 1, 200000, "99999999*0\n"}}) {
    SCOPED_TRACE(c.name);
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    std::istringstream in(deck_lines[1]);
    std::vector<long long> v;
    for (long long x; in >> x;) v.push_back(x);
    ASSERT_EQ(v.size(), 16u);
    v[static_cast<std::size_t>(c.item)] = c.value;
    std::string text = deck_lines[0] + "\n";
    for (long long x : v) text += std::to_string(x) + " ";
    text += "\n";
    for (std::size_t k = 2; k < deck_lines.size(); ++k) text += deck_lines[k] + "\n";
    write_file("big.dat", text + c.tail);
    rusage before{}, after{};
    getrusage(RUSAGE_SELF, &before);
    const int code = read("big.dat");
    seqio::close(PLATEDECK);
    getrusage(RUSAGE_SELF, &after);
    EXPECT_EQ(code, CODE_INPUT_REFUSED);
    const std::string why(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(why.find(c.says), std::string::npos) << why;
    // Processor time, which a loaded machine does not stretch: a refusal
    // that first went through the claimed counts or the repeated values
    // would take seconds of it.
    EXPECT_LT(test::processor_seconds(after) - test::processor_seconds(before), 1.0);
    EXPECT_LT(after.ru_maxrss - before.ru_maxrss, 64L * 1024) << "KB more at the peak";
    EXPECT_LT(PLATESTORE.reals.size(), 1u << 17);
  }
}

TEST_F(PlateDeck, ATimeLineThatNeverEndsIsRefused) {
  // Times that are not finite, more than 10,000 steps of DT, more than 50
  // halvings down to DTMIN, increments that do not move the time, or a
  // final time not above the initial one, refused when the deck is read.
  for (const char* time : {"4.9E-324 0.0 1.0 4.9E-324 100 1.0E-5", "1.0 -1.0E9 1.0 0.01 100 1.0E-5",
                           "1.0 0.0 1.0E30 0.01 100 1.0E-5", "0.25 0.0 1.0 1.0E-300 100 1.0E-5",
                           "1.0E308 -1.0E308 1.0E308 0.01 100 1.0E-5", "1.0E-4 0.0 1.0001 1.0E-4 100 1.0E-5",
                           "1.0 0.0 1.0 1.0E-16 100 1.0E-5", "1.0 2.0 1.0 0.01 100 1.0E-5",
                           "1.0 1.0 1.0 0.01 100 1.0E-5"}) {
    SCOPED_TRACE(time);
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    write_file("deck.dat", deck({8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                one_element() + "1 2.0E6 0.25 0.4\n", time));
    EXPECT_EQ(read("deck.dat"), CODE_INPUT_REFUSED);
    const std::string why(RUNSTATE.ERRMSG.trimmed());
    EXPECT_NE(why.find("deck.dat, line 3: the time line"), std::string::npos) << why;
    EXPECT_EQ(PLATESTORE.reals.size(), 0u);
  }
  // The most still taken: 10,000 steps of DT, 49 halvings down to DTMIN.
  for (const char* time : {"1.0E-4 0.0 1.0 1.0E-4 100 1.0E-5", "0.25 0.0 1.0 1.0E-15 100 1.0E-5"}) {
    SCOPED_TRACE(time);
    RUNSTATE = RUNSTATE_t{};
    release_plate_storage();
    write_file("deck.dat", deck({8, 1, 1, 8, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
                                one_element() + "1 2.0E6 0.25 0.4\n", time));
    EXPECT_EQ(read("deck.dat"), 0) << RUNSTATE.ERRMSG.trimmed();
  }
}

TEST_F(PlateDeck, PointLocationInDistortedAndCurvedElements) {
  // One element with a curved side and a skewed corner: points mapped from
  // random (xi, eta) come back within 1E-10 of the element size.
  CAPCTRL = CAPCTRL_t{};
  auto& c = CAPCTRL;
  c.NPOIN = 8, c.NELEM = 1, c.NNODE = 8, c.NCLOD = 1;
  ASSERT_EQ(obtain_plate_storage(), "");
  auto& S = PLATESTORE;
  const double xy[8][2] = {{0, 0},      {3, -0.5}, {3.5, 2.5}, {-0.5, 2},
                           {1.5, -0.6}, {3.4, 1},  {1.5, 2.6}, {-0.2, 1}};
  for (int n = 1; n <= 8; ++n) S.XYNOD(1, n) = xy[n - 1][0], S.XYNOD(2, n) = xy[n - 1][1], S.ELNOD(n, 1) = n;
  std::mt19937 gen(4);
  std::uniform_real_distribution<double> u(-1.0, 1.0);
  std::vector<double> store(2), elem(1);
  for (int trial = 0; trial < 100; ++trial) {
    const double xi = u(gen), eta = u(gen);
    SHAPE8(xi, eta, 8);
    double x = 0, y = 0;
    for (int a = 1; a <= 8; ++a) x += PLATEWK.SHPN(a) * xy[a - 1][0], y += PLATEWK.SHPN(a) * xy[a - 1][1];
    S.CLODXY(1, 1) = x, S.CLODXY(2, 1) = y;
    LOCPOINT(1, S.CLODXY, S.CLELM, S.ELNOD, S.XYNOD);
    ASSERT_EQ(S.CLELM(1), 1) << xi << " " << eta;
    EXPECT_NEAR(S.CLODXY(1, 1), xi, 1e-10);
    EXPECT_NEAR(S.CLODXY(2, 1), eta, 1e-10);
  }
  // Corners and mid-side nodes are located too.
  for (int n = 1; n <= 8; ++n) {
    S.CLODXY(1, 1) = xy[n - 1][0], S.CLODXY(2, 1) = xy[n - 1][1];
    LOCPOINT(1, S.CLODXY, S.CLELM, S.ELNOD, S.XYNOD);
    EXPECT_EQ(S.CLELM(1), 1) << "node " << n;
  }
  // A point on the line xi = 0 off by rounding (the mid-point of a side
  // computed with sines): its coordinate near 0 still settles.
  const double xy2[8][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}, {0, -1}, {1, 0}, {0, 1}, {-1, 0}};
  for (int n = 1; n <= 8; ++n) S.XYNOD(1, n) = xy2[n - 1][0], S.XYNOD(2, n) = xy2[n - 1][1];
  for (double off : {9.18485e-17, -2.75546e-16, 1e-300}) {
    S.CLODXY(1, 1) = off, S.CLODXY(2, 1) = 0.5;
    LOCPOINT(1, S.CLODXY, S.CLELM, S.ELNOD, S.XYNOD);
    EXPECT_EQ(S.CLELM(1), 1) << off;
    EXPECT_NEAR(S.CLODXY(1, 1), 0.0, 1e-15);
    EXPECT_NEAR(S.CLODXY(2, 1), 0.5, 1e-15);
  }
}

}  // namespace
}  // namespace klova
