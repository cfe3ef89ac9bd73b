// Tests of the space results writer ENVEWR: the current solve's pile tables,
// the envelopes, the space pile-top summary tables, on a tiny space model
// whose result arrays are filled directly or through the result store.
//
// Units: US customary with forces in kips (the fixture), so a force-type value
// printed without its conversion shows at once (120000 lb prints 120.00 on
// the reports, 120000.000 on the short results). Golden lines are assembled
// from the layouts piece by piece; each piece names its field.
#include "reports/envewr.hpp"

#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/setthrds.hpp"
#include "group/grpend.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "pile/pilestore.hpp"
#include "pile/ptopstore.hpp"
#include "reports/resscr.hpp"
#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

// The numbers of a line split at blanks (every token must be a number).
std::vector<double> numbers(const std::string& line) {
  std::istringstream in(line);
  std::vector<double> v;
  std::string tok;
  while (in >> tok) v.push_back(std::stod(tok));
  return v;
}

std::vector<std::string> tokens(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> v;
  std::string tok;
  while (in >> tok) v.push_back(tok);
  return v;
}

// One solve's results of one pile: the four pile-top vectors, the stress and
// the node table rows 4..n+4.
struct PileSolve {
  Vec6 Dg, Dl, Fg, Fl;
  double stress = 0.0;
  NodeTab tab;
};

// One solve: every pile's results and the cap loads and displacements.
struct Solve {
  std::vector<PileSolve> piles;  // [0] is pile 1
  Vec6 capload, capdisp;
};

// The space model: `npile` rows of property 1 (NINC 2 over 24 in, h = 12 in
// = 1 ft), along-pile columns 2 and 3 (deflections), 9 (moment) and 18
// (axial force) shown by the current case and the load-case envelopes, the
// combination envelopes adding 10 (moment about y), axial load varied, no
// user axial curves.
class Envewr : public WriterFiles {
 protected:
  void SetUp() override {
    WriterFiles::SetUp();
    set_units(1, 1, 3);
    for (int c : {2, 3, 9, 18}) {
      LCASETAB.LCCOLS(1, c) = 1;
      CAPENVS.ENVCOLC(c) = 1;
      CAPENVS.ENVCOLM(c) = 1;
    }
    CAPENVS.ENVCOLM(10) = 1;
    property(1, 2, 24.0);
  }
  static void piles(int npile, int prop = 1) {
    GRPSCAL.NGROUP = npile;
    for (int i = 1; i <= npile; ++i) {
      PILEARR.IPILEPROP(i) = prop;
      PILEARR.ILSUSER(i) = 0;
    }
  }

  // Pile 1's current values, written straight into the result arrays:
  // structure axes displacements 0.5, -0.25, 1.5 in, rotations 0.002,
  // -0.004, 0.0125 rad, forces 120000, -3500, 8000 lb, moments 45000,
  // -250000, 1.2e6 lb-in, stress 1500 psi; pile axes 0.75, -0.125, 0.375 in,
  // 0.002, 0.003, -0.001 rad, axial 100000 lb, lateral 2500, -7000 lb,
  // moments 45000, 30000, -600000 lb-in, value 13 = 999 (never printed).
  // Node rows 4..6: deflection y 0.15 j, z -0.2 j, moment 30000 j, axial
  // force -3000 (j + 1) (j = 1..3). Pile k > 1 adds (k - 1) x 1000 to the
  // forces, moments and the stress. The minimum arrays hold the current
  // values minus 1, the maximum arrays plus 1.
  static void model(int npile) {
    piles(npile);
    auto& W = WRKARR;
    for (int i = 1; i <= npile; ++i) {
      const double more = (i - 1) * 1000.0;
      const std::array<double, 13> g = {
          0.5,          -0.25,       1.5,          0.002,          -0.004,       0.0125,     120000 + more,
          -3500 - more, 8000 + more, 45000 + more, -250000 - more, 1.2e6 + more, 1500 + more};
      const std::array<double, 13> l = {0.75,         -0.125,         0.375,       0.002,        0.003,
                                        -0.001,       100000 + more,  2500 + more, -7000 - more, 45000 + more,
                                        30000 + more, -600000 - more, 999.0};
      for (int k = 1; k <= 13; ++k) {
        W.PTOPRES1(i, k) = g[k - 1];
        W.PTOPRES2(i, k) = l[k - 1];
        W.PTOPENV3(i, k) = g[k - 1] - 1.0;
        W.PTOPENV4(i, k) = l[k - 1] - 1.0;
        W.PTOPENV1(i, k) = g[k - 1] + 1.0;
        W.PTOPENV2(i, k) = l[k - 1] + 1.0;
      }
      for (int r = 4; r <= 6; ++r) {
        const int j = r - 3;
        const double q[4][2] = {
            {2, 0.15 * j}, {3, -0.2 * j}, {9, 30000.0 * j + more}, {18, -3000.0 * (j + 1) - more}};
        for (const auto& [c, v] : q) {
          const int col = static_cast<int>(c);
          W.NODERES(i, r, col) = v;
          W.NODEMIN(i, r, col) = v - 1.0;
          W.NODEMAX(i, r, col) = v + 1.0;
        }
      }
    }
  }

  // Stores the solves as the result passes of a series do: the first sets
  // the envelopes, each later one folds into them.
  static void feed(const std::vector<Solve>& solves) {
    auto& E = CAPENVS;
    E.KSTORE = 1;
    for (const Solve& s : solves) {
      for (int i = 1; i <= static_cast<int>(s.piles.size()); ++i) {
        const PileSolve& p = s.piles[static_cast<std::size_t>(i - 1)];
        PTOPSTORE(i, p.stress, p.Dg, p.Dl, p.Fg, p.Fl);
        const int last = PILESECT.NINC(PILEARR.IPILEPROP(i)) + 4;
        PILESTORE(i, last, p.tab);
      }
      CAPENV(s.capload, s.capdisp);
      ++E.KSTORE;
    }
  }

  // `nsolve` solves of `npile` piles (property 1, 3 nodes) with values drawn
  // from a seeded generator over several decades, signs mixed; each value
  // times `sign`.
  static std::vector<Solve> random_solves(int nsolve, int npile, unsigned seed, double sign = 1.0) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> mant(-9.0, 9.0);
    std::uniform_int_distribution<int> dec(-2, 5);
    const auto draw = [&] { return sign * mant(gen) * std::pow(10.0, dec(gen)); };
    std::vector<Solve> out(static_cast<std::size_t>(nsolve));
    for (Solve& s : out) {
      s.piles.resize(static_cast<std::size_t>(npile));
      for (PileSolve& p : s.piles) {
        for (int k = 1; k <= 6; ++k) {
          p.Dg(k) = draw();
          p.Dl(k) = draw();
          p.Fg(k) = draw();
          p.Fl(k) = draw();
        }
        p.stress = draw();
        p.tab.fill(0.0);
        for (int r = 4; r <= 6; ++r)
          for (int c = 1; c <= NODEQTY; ++c) p.tab(r, c) = draw();
      }
      for (int k = 1; k <= 6; ++k) {
        s.capload(k) = draw();
        s.capdisp(k) = draw();
      }
    }
    return out;
  }

  static void call(int kind, int env) {
    int k = kind, e = env;
    ENVEWR(k, e);
  }
};

// ---------------------------------------------------------------- golden lines

// Pile 1's pile-top block of the results report, written by hand from the
// layouts: headings with trailing blank descriptors dropped, value lines of
// 3 blanks and 13-column fields with 4 digits, WREOL's blank; forces,
// moments and the stress in kips.
const std::vector<std::string> kPtopBlock = {
    "",
    "",
    B(7) + "* PILE GROUP *     1",
    "",
    "",
    B(8) + "* PILE TOP DISPLACEMENTS AND REACTIONS *",
    "",
    "",
    B(7) + "THE GLOBAL STRUCTURAL COORDINATE SYSTEM",
    B(7) + std::string(39, '-'),
    "",
    "",
    B(5) + " DISP. X,IN" + B(3) + "DISP. Y,IN" + B(3) + "DISP. Z,IN" + B(3) + "ROT. X,RAD" + B(3) +
        "ROT. Y,RAD" + B(3) + "ROT. Z,RAD",
    B(3) + "       0.5000" + "      -0.2500" + "       1.5000"        // 0.5, -0.25, 1.5 in
        + "   2.0000E-03" + "  -4.0000E-03" + "     0.012500" + " ",  // 0.002, -0.004 (exponent), 0.0125
    "",
    B(5) + " FOR. X,KIP" + B(3) + "FOR. Y,KIP" + B(3) + "FOR. Z,KIP" + B(2) + "MOM X,KIP-IN" + B(1) +
        "MOM Y,KIP-IN" + B(1) + "MOM Z,KIP-IN",
    B(3) + "       120.00" + "      -3.5000" + "       8.0000"        // 120000, -3500, 8000 lb
        + "       45.000" + "      -250.00" + "       1200.0" + " ",  // 45000, -250000, 1.2e6 lb-in
    "",
    B(5) + "STR,KIP/IN**2",
    B(3) + "       1.5000" + " ",  // 1500 psi
    "",
    "",
    B(7) + "THE PILE COORDINATE SYSTEM (LOCAL AXES)",
    B(7) + std::string(39, '-'),
    "",
    "",
    B(5) + " DISP. x,IN" + B(3) + "DISP. y,IN" + B(3) + "DISP. z,IN" + B(3) + "ROT. x,RAD" + B(3) +
        "ROT. y,RAD" + B(3) + "ROT. z,RAD",
    B(3) + "       0.7500" + "      -0.1250" + "       0.3750"  // 0.75, -0.125, 0.375 in
        + "   2.0000E-03" + "   3.0000E-03" + "  -1.0000E-03" + " ",
    "",
    B(5) + "  AXIAL,KIP" + B(3) + "LAT. y,KIP" + B(3) + "LAT. z,KIP" + B(2) + "MOM x,KIP-IN" + B(1) +
        "MOM y,KIP-IN" + B(1) + "MOM z,KIP-IN",
    B(3) + "       100.00" + "       2.5000" + "      -7.0000"  // 100000, 2500, -7000 lb
        + "       45.000" + "       30.000" + "      -600.00" + " ",
    "",
    B(5) + "STR,KIP/IN**2",
    B(3) + "       1.5000" + " ",  // the global stress again, not value 13 of the pile axes
};

// Pile 1's short-results lines: 5 blanks, six values (15 columns, 8 digits,
// 2 blanks each), 5 blanks, six more, the global stress; internal values.
// Nine significant digits in fixed form from 1 up, eight decimals in
// (0.1, 1), ten in (0.01, 0.1], the exponent form at 0.01 and below.
const std::string kShortGlobal =
    B(5) + "     0.50000000" + B(2) + "    -0.25000000" + B(2) + "     1.50000000" + B(2) +
    " 2.00000000E-03" + B(2) + "-4.00000000E-03" + B(2) + "   0.0125000000" + B(2) + B(5) +
    "     120000.000" + B(2) + "    -3500.00000" + B(2) + "     8000.00000" + B(2) + "     45000.0000" +
    B(2) + "    -250000.000" + B(2) + "     1200000.00" + B(2) + "     1500.00000" + " ";
const std::string kShortLocal =
    B(5) + "     0.75000000" + B(2) + "    -0.12500000" + B(2) + "     0.37500000" + B(2) +
    " 2.00000000E-03" + B(2) + " 3.00000000E-03" + B(2) + "-1.00000000E-03" + B(2) + B(5) +
    "     100000.000" + B(2) + "     2500.00000" + B(2) + "    -7000.00000" + B(2) + "     45000.0000" +
    B(2) + "     30000.0000" + B(2) + "    -600000.000" + B(2) + "     1500.00000" + " ";

TEST_F(Envewr, CurrentSolveWritesEveryTableOfEveryPile) {
  model(2);
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;
  call(0, 0);

  // Short results: table M heading, then per pile its lines and the listing.
  const auto sr = shortres();
  ASSERT_GE(sr.size(), 8u);
  EXPECT_EQ(sr[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(sr[1], "* PILE GROUP *     1");
  EXPECT_EQ(sr[2], B(7) + "* PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(sr[3], kShortGlobal);
  EXPECT_EQ(sr[4], B(7) + "* PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(sr[5], kShortLocal);
  EXPECT_EQ(sr[6], B(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  EXPECT_EQ(sr[7].substr(0, 10), B(8) + "29");
  EXPECT_EQ(find_line(sr, "* PILE GROUP *     2"), 7 + 1 + 3);  // switch line and three node lines

  // Results report: pile 1's pile-top block, then its along-pile table.
  const auto res = results();
  ASSERT_GE(res.size(), kPtopBlock.size() + 12);
  for (std::size_t k = 0; k < kPtopBlock.size(); ++k)
    EXPECT_EQ(res[k], kPtopBlock[k]) << "results line " << k + 1;
  const std::size_t along = kPtopBlock.size();
  EXPECT_EQ(res[along], "");
  EXPECT_EQ(res[along + 1], "");
  EXPECT_EQ(res[along + 2], B(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  // ROWLABEL's one-blank line, three title lines and the underline, then the
  // rows at step 1. The 1-ft row: a blank, depth 1 ft, deflections 0.3 and
  // -0.4 in, moment 60 kip-in, axial force -9 kips (12 columns, 4 digits).
  const std::size_t row = along + 4 + 5;
  EXPECT_EQ(res[row + 1], " " + std::string("      1.0000") + "      0.3000" + "     -0.4000" +
                              "      60.000" + "     -9.0000");
  EXPECT_EQ(res[row + 3], "");
  EXPECT_EQ(res[row + 5], B(7) + "* PILE GROUP *     2");

  // Scratch file: eight records per pile. Records 1-4 of pile 1 by
  // "(5X,I6,6X,1P,...G12.5,2X...)": the reactions and the stress in kips,
  // the pile-axis reactions followed by the global stress.
  const auto scr = scratch();
  ASSERT_EQ(scr.size(), 16u);
  EXPECT_EQ(scr[0], B(5) + "     1" + B(6) + " 0.50000    " + B(2) + "-0.25000    " + B(2) + "  1.5000    " +
                        B(2) + " 2.00000E-03" + B(2) + "-4.00000E-03" + B(2) + " 1.25000E-02");
  EXPECT_EQ(scr[1], B(5) + "     1" + B(6) + "  120.00    " + B(2) + " -3.5000    " + B(2) + "  8.0000    " +
                        B(2) + "  45.000    " + B(2) + " -250.00    " + B(2) + "  1200.0    " + B(2) +
                        "  1.5000    ");
  EXPECT_EQ(scr[3], B(5) + "     1" + B(6) + "  100.00    " + B(2) + "  2.5000    " + B(2) + " -7.0000    " +
                        B(2) + "  45.000    " + B(2) + "  30.000    " + B(2) + " -600.00    " + B(2) +
                        "  1.5000    ");
  EXPECT_EQ(scr[8].substr(0, 11), B(5) + "     2");

  EXPECT_TRUE(status().empty());
  EXPECT_EQ(count_with(summary(), "ENV :"), 0);
}

TEST_F(Envewr, OneLineOfEachSpaceSummaryTable) {
  // Two piles: pile 2 adds 1000 lb (1 kip) to every force, moment and the
  // stress, so it holds every maximum of the reaction tables and pile 1
  // every minimum; the displacements are equal, so ties name pile 1.
  model(2);
  call(0, 0);
  const auto sum = summary();

  const std::string rule6 = "**********" + B(2) + "***********" + B(2) + "***********" + B(2) +
                            "***********" + B(2) + "***********" + B(2) + "***********" + B(2) +
                            "***********";
  // Pile positions: 4 blanks after the label, then I6 and 7 blanks for each
  // column, the 7 blanks after the last dropped with the line's end.
  const auto pos_line = [](std::vector<int> pos) {
    std::string s = B(5) + "  Pile N. " + B(4);
    for (std::size_t k = 0; k < pos.size(); ++k) {
      const std::string n = std::to_string(pos[k]);
      s += B(6 - static_cast<int>(n.size())) + n;
      if (k + 1 < pos.size()) s += B(7);
    }
    return s;
  };
  struct Table {
    std::string title;              // SUMFILE title ("" for the stress table)
    std::vector<std::string> head;  // column heading lines (after the empty one)
    std::string row1;               // pile 1's row
    std::string min, max;           // the extreme lines
    std::vector<int> minpos, maxpos;
  };
  const Table tables[] = {
      {B(7) + "* PILE TOP DISPLACEMENTS *",
       {B(5) + " PILE GROUP  " + " DISP. X,IN" + B(3) + "DISP. Y,IN" + B(3) + "DISP. Z,IN" + B(3) +
            "ROT. X,RAD" + B(3) + "ROT. Y,RAD" + B(3) + "ROT. Z,RAD",
        B(6) + rule6},
       B(5) + "     1" + B(5) + "       0.5000" + "      -0.2500" + "       1.5000" + "   2.0000E-03" +
           "  -4.0000E-03" + "     0.012500" + " ",
       B(5) + "  MINIMUM  " + "       0.5000" + "      -0.2500" + "       1.5000" + "   2.0000E-03" +
           "  -4.0000E-03" + "     0.012500" + " ",
       B(5) + "  MAXIMUM  " + "       0.5000" + "      -0.2500" + "       1.5000" + "   2.0000E-03" +
           "  -4.0000E-03" + "     0.012500" + " ",
       {1, 1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1, 1}},
      {B(7) + "* PILE TOP REACTIONS *",
       {B(5) + " PILE GROUP  " + " FOR. X,KIP" + B(3) + "FOR. Y,KIP" + B(3) + "FOR. Z,KIP" + B(1) +
            "MOM X,KIP-IN" + B(1) + "MOM Y,KIP-IN" + B(1) + "MOM Z,KIP-IN",
        B(6) + rule6},
       B(5) + "     1" + B(5) + "       120.00" + "      -3.5000" + "       8.0000" + "       45.000" +
           "      -250.00" + "       1200.0" + " ",
       // pile 2: 121, -4.5, 9, 46, -251, 1201 kips
       B(5) + "  MINIMUM  " + "       120.00" + "      -4.5000" + "       8.0000" + "       45.000" +
           "      -251.00" + "       1200.0" + " ",
       B(5) + "  MAXIMUM  " + "       121.00" + "      -3.5000" + "       9.0000" + "       46.000" +
           "      -250.00" + "       1201.0" + " ",
       {1, 2, 1, 1, 2, 1},
       {2, 1, 2, 2, 1, 2}},
      {B(7) + "* PILE TOP DISPLACEMENTS *",
       {B(5) + " PILE GROUP  " + " DISP. x,IN" + B(3) + "DISP. y,IN" + B(3) + "DISP. z,IN" + B(3) +
            "ROT. x,RAD" + B(3) + "ROT. y,RAD" + B(3) + "ROT. z,RAD",
        B(6) + rule6},
       B(5) + "     1" + B(5) + "       0.7500" + "      -0.1250" + "       0.3750" + "   2.0000E-03" +
           "   3.0000E-03" + "  -1.0000E-03" + " ",
       B(5) + "  MINIMUM  " + "       0.7500" + "      -0.1250" + "       0.3750" + "   2.0000E-03" +
           "   3.0000E-03" + "  -1.0000E-03" + " ",
       B(5) + "  MAXIMUM  " + "       0.7500" + "      -0.1250" + "       0.3750" + "   2.0000E-03" +
           "   3.0000E-03" + "  -1.0000E-03" + " ",
       {1, 1, 1, 1, 1, 1},
       {1, 1, 1, 1, 1, 1}},
      {B(7) + "* PILE TOP REACTIONS *",
       {B(5) + " PILE GROUP " + "  AXIAL,KIP" + B(4) + "LAT. y,KIP" + B(3) + "LAT. z,KIP" + B(1) +
            "MOM x,KIP-IN" + B(1) + "MOM y,KIP-IN" + B(1) + "MOM z,KIP-IN",
        B(6) + rule6},
       B(5) + "     1" + B(5) + "       100.00" + "       2.5000" + "      -7.0000" + "       45.000" +
           "       30.000" + "      -600.00" + " ",
       B(5) + "  MINIMUM  " + "       100.00" + "       2.5000" + "      -8.0000" + "       45.000" +
           "       30.000" + "      -601.00" + " ",
       B(5) + "  MAXIMUM  " + "       101.00" + "       3.5000" + "      -7.0000" + "       46.000" +
           "       31.000" + "      -600.00" + " ",
       {1, 1, 2, 1, 1, 2},
       {2, 2, 1, 2, 2, 1}},
      // The stress table: the stress column alone (1.5 and 2.5 kips/in^2).
      {"",
       {B(5) + " PILE GROUP " + B(2) + "STRESS,KIP/IN**2", B(6) + "**********" + B(2) + "****************"},
       B(5) + "     1" + B(5) + "       1.5000" + " ",
       B(5) + "  MINIMUM  " + "       1.5000" + " ",
       B(5) + "  MAXIMUM  " + "       2.5000" + " ",
       {1},
       {2}},
  };
  int at = 0;
  for (const Table& t : tables) {
    SCOPED_TRACE(t.head[0]);
    int h = -1;
    if (!t.title.empty()) {
      h = find_line(sum, t.title, at);
      ASSERT_GE(h, 0);
      EXPECT_EQ(sum[static_cast<std::size_t>(h) + 1], "");
      h += 2;
    } else {
      h = find_line(sum, t.head[0], at);
      ASSERT_GE(h, 1);
      EXPECT_EQ(sum[static_cast<std::size_t>(h) - 1], "");
    }
    const auto line = [&](int k) { return sum[static_cast<std::size_t>(h + k)]; };
    EXPECT_EQ(line(0), t.head[0]);
    EXPECT_EQ(line(1), t.head[1]);
    EXPECT_EQ(line(2), t.row1);
    EXPECT_EQ(line(3).substr(0, 16), B(5) + "     2" + B(5));
    EXPECT_EQ(line(4), "");
    EXPECT_EQ(line(5), t.min);
    EXPECT_EQ(line(6), pos_line(t.minpos));
    EXPECT_EQ(line(7), t.max);
    EXPECT_EQ(line(8), pos_line(t.maxpos));
    at = h + 9;
  }

  // The compact copy: the four tables of systems 1 and 2 with their titles,
  // headings without the pile label and the first underline field, and the
  // extremes; nothing of the stress table.
  const auto scr = sumscr();
  const std::vector<std::string> first = {
      "",
      B(7) + "* PILE TOP DISPLACEMENTS, GLOBAL *",
      B(5) + B(13) + " DISP. X,IN" + B(3) + "DISP. Y,IN" + B(3) + "DISP. Z,IN" + B(3) + "ROT. X,RAD" + B(3) +
          "ROT. Y,RAD" + B(3) + "ROT. Z,RAD",
      B(6) + B(10) + rule6.substr(10),
      tables[0].min,
      pos_line(tables[0].minpos),
      tables[0].max,
      pos_line(tables[0].maxpos),
  };
  ASSERT_GE(scr.size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k)
    EXPECT_EQ(scr[k], first[k]) << "summary scratch line " << k + 1;
  EXPECT_EQ(count_with(scr, "* PILE TOP"), 4);
  EXPECT_EQ(count_with(scr, "STRESS"), 0);
  EXPECT_EQ(count_with(scr, "  MINIMUM  "), 4);
}

// ---------------------------------------------------------------- print options

TEST_F(Envewr, PrintOptionChoosesTheResultsReportTables) {
  // The pile-top tables need print option 1 in every call; the along-pile
  // table needs 1 for the current solve and the load-case envelopes, 2 for
  // the combination envelopes. Everything else is written whatever the
  // option: the scratch records, the short results, the summary tables.
  struct Case {
    int kind, env, iprt;
    bool ptop, along;
  };
  const Case cases[] = {
      {0, 0, 0, false, false}, {0, 0, 1, true, true},    {0, 0, 2, true, true},   {1, 1, 0, false, false},
      {1, 2, 1, true, true},   {1, 1, 2, true, true},    {2, 1, 0, false, false}, {2, 2, 1, true, false},
      {2, 1, 2, true, true},   {0, 0, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", env " + std::to_string(c.env) + ", print option " +
                 std::to_string(c.iprt));
    fresh_files();
    model(2);
    CAPENVS.IPRTCUR = CAPENVS.ENVPRTC = CAPENVS.ENVPRTM = -7;  // only the call's own word may count
    (c.kind == 0 ? CAPENVS.IPRTCUR : c.kind == 1 ? CAPENVS.ENVPRTC : CAPENVS.ENVPRTM) = c.iprt;
    call(c.kind, c.env);

    const auto res = results();
    EXPECT_EQ(count_with(res, "* PILE GROUP *"), c.ptop ? 2 : 0);
    EXPECT_EQ(count_with(res, "STR,KIP/IN**2"), c.ptop ? 4 : 0);
    EXPECT_EQ(count_with(res, "* EFFECTS FOR LATERALLY LOADED PILE *"), c.along ? 2 : 0);
    if (c.kind == 0 && !c.ptop) {
      EXPECT_TRUE(res.empty());
    }
    EXPECT_EQ(count_with(res, "* TABLE L *"), c.env == 0 ? 0 : 1);
    EXPECT_EQ(count_with(res, "* TABLE M *"), c.env == 0 ? 0 : 1);
    EXPECT_EQ(scratch().size(), 16u);
    EXPECT_EQ(count_with(shortres(), "* PILE GROUP *"), 2);
    EXPECT_EQ(count_with(summary(), "* PILE TOP DISPLACEMENTS *"), 2);
  }
}

TEST_F(Envewr, PrintStepChoosesTheAlongPileRows) {
  // Property 2: four increments over 48 in (h = 1 ft), nodes at 0..4 ft. A
  // step of 0 or below prints the head row alone, 1 every node, 2 every
  // other node, n or more the head and the tip.
  property(2, 4, 48.0);
  struct Case {
    int step;
    std::vector<std::string> depths;
  };
  const Case cases[] = {
      {0, {"0.0000"}},
      {-3, {"0.0000"}},
      {1, {"0.0000", "1.0000", "2.0000", "3.0000", "4.0000"}},
      {2, {"0.0000", "2.0000", "4.0000"}},
      {4, {"0.0000", "4.0000"}},
      {9, {"0.0000", "4.0000"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("print step " + std::to_string(c.step));
    fresh_files();
    piles(1, 2);
    CAPENVS.ENVPRTC = 1;
    CAPENVS.ENVSTEPC = c.step;
    CAPENVS.NPRSTCUR = 1;  // only the call's own step may count
    call(1, 2);
    const auto res = results();
    const int rule = static_cast<int>(
        std::find_if(res.begin(), res.end(), [](const std::string& l) { return l.find("**********") == 3; }) -
        res.begin());
    ASSERT_LT(rule, static_cast<int>(res.size()));
    std::vector<std::string> depths;
    for (std::size_t k = static_cast<std::size_t>(rule) + 1; k < res.size() && !res[k].empty(); ++k)
      depths.push_back(tokens(res[k]).at(0));
    EXPECT_EQ(depths, c.depths);
  }
}

// ---------------------------------------------------------------- envelopes

TEST_F(Envewr, EnvelopeHeadingsCapTableAndStatusBlocks) {
  // Each (kind, envelope) pair: its name and number, the row name with the
  // extreme on both reports, the name on the short results, the status
  // block; the first cap load (vertical, kips) tells the source apart.
  struct Case {
    int kind, env;
    std::string name, rowname, capload;
  };
  const Case cases[] = {
      {1, 1, "LOAD CASE ENV : 1", "CASE NAME     : MINIMUM ENVELOPE", "-1.00000"},
      {1, 2, "LOAD CASE ENV : 2", "CASE NAME     : MAXIMUM ENVELOPE", "2.00000"},
      {2, 1, "LOAD COMB. ENV : 1", "COMB. NAME     : MINIMUM ENVELOPE", "-1.00000"},
      {2, 2, "LOAD COMB. ENV : 2", "COMB. NAME     : MAXIMUM ENVELOPE", "2.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_files();
    model(1);
    CAPENVS.ENVMINLOAD(1) = -1000.0;  // -1 kip
    CAPENVS.ENVMAXLOAD(1) = 2000.0;   // 2 kips
    call(c.kind, c.env);
    const auto res = results();
    ASSERT_GT(res.size(), 15u);
    EXPECT_EQ(res[3], B(5) + c.name);
    EXPECT_EQ(res[4], B(5) + c.rowname);
    EXPECT_EQ(res[15].substr(0, 26), B(26 - static_cast<int>(c.capload.size())) + c.capload);
    const auto sum = summary();
    EXPECT_EQ(sum[3], B(5) + c.name);
    EXPECT_EQ(sum[4], B(5) + c.rowname);
    EXPECT_EQ(shortres()[0], c.name);
    const std::string extreme = c.rowname.substr(c.rowname.size() - 16);
    EXPECT_EQ(status(), (std::vector<std::string>{c.name, B(6) + extreme, "    1 CALCULATED AND PRINTED"}));
    // The pile values come from the same envelope (disp X 0.5 -+ 1).
    EXPECT_EQ(numbers(shortres()[static_cast<std::size_t>(find_line(shortres(), "* PILE GROUP *     1")) + 2])
                  .at(0),
              c.env == 1 ? -0.5 : 1.5);
  }
}

TEST_F(Envewr, EnvelopeCallWritesHeadingsTableLAndTableMInOrder) {
  // Results report of a minimum load-case envelope at print option 0: the
  // heading, table L (six loads in kips and six displacements, 8 blanks and
  // 18 columns with 5 digits each), the table M heading, nothing per pile.
  model(1);
  CAPENVS.ENVPRTC = 0;
  auto& E = CAPENVS;
  const double load[6] = {-150000.0, 20000.0, -5000.0, 1.2e6, -3.0e5, 4.5e4};
  const double disp[6] = {0.05, -1.25, 0.5, -0.0025, 0.004, 1.5};
  for (int k = 1; k <= 6; ++k) {
    E.ENVMINLOAD(k) = load[k - 1];
    E.ENVMINDISP(k) = disp[k - 1];
  }
  call(1, 1);
  const std::vector<std::string> want = {
      "",
      "",
      "",
      B(5) + "LOAD CASE ENV : 1",
      B(5) + "CASE NAME     : MINIMUM ENVELOPE",
      "",
      "",
      "",
      B(5) + "* TABLE L *   COMPUTATION ON PILE CAP",
      "",
      "",
      B(5) + "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      "",
      "",
      B(11) + "VERT. LOAD,KIPS" + B(4) + "HOR. LOAD Y,KIPS" + B(3) + "HOR. LOAD Z,KIPS",
      B(8) + B(10) + "-150.000" + B(11) + "20.0000" + B(10) + "-5.00000" + " ",
      "",
      B(10) + "MOMENT X ,KIP-IN" + B(4) + "MOMENT Y,KIP-IN" + B(4) + "MOMENT Z,KIP-IN",
      B(8) + B(11) + "1200.00" + B(10) + "-300.000" + B(11) + "45.0000" + " ",
      "",
      "",
      B(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      "",
      "",
      B(10) + "  VERTICAL ,IN" + B(6) + "HORIZONTAL Y,IN" + B(5) + "HORIZONTAL Z,IN",
      B(8) + B(9) + "0.0500000" + B(10) + "-1.25000" + B(11) + "0.50000" + " ",
      "",
      B(10) + "ANGLE ROT. X,RAD" + B(4) + "ANGLE ROT. Y,RAD" + B(4) + "ANGLE ROT. Z,RAD",
      B(8) + B(6) + "-2.50000E-03" + B(7) + "4.00000E-03" + B(11) + "1.50000" + " ",
      "",
      "",
      "",
      B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
  };
  EXPECT_EQ(results(), want);
  // The summary report: the same lines, the values after 5 blanks in 19
  // columns with 4 digits.
  const auto sum = summary();
  ASSERT_GT(sum.size(), want.size());
  for (std::size_t k : {3u, 4u, 8u, 14u, 17u, 24u, 27u, 32u})
    EXPECT_EQ(sum[k], want[k]) << "summary line " << k + 1;
  EXPECT_EQ(sum[15], B(5) + B(12) + "-150.00" + B(13) + "20.000" + B(12) + "-5.0000" + " ");
  EXPECT_EQ(sum[25], B(5) + B(11) + "0.050000" + B(12) + "-1.2500" + B(13) + "0.5000" + " ");
  // Short results: the name, table L with the six internal values of each
  // kind on one line (18 columns, 8 digits, 5 blanks after each), the
  // table M heading, then the pile.
  const auto sr = shortres();
  ASSERT_GT(sr.size(), 7u);
  EXPECT_EQ(sr[0], "LOAD CASE ENV : 1");
  EXPECT_EQ(sr[1], B(5) + "* TABLE L *   COMPUTATION ON PILE CAP");
  EXPECT_EQ(sr[2], "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *");
  EXPECT_EQ(sr[3], B(7) + "-150000.000" + B(5) + B(8) + "20000.0000" + B(5) + B(7) + "-5000.00000" + B(5) +
                       B(8) + "1200000.00" + B(5) + B(7) + "-300000.000" + B(5) + B(8) + "45000.0000" + B(5) +
                       " ");
  EXPECT_EQ(sr[4], "* DISPLACEMENT OF PILE CAP AT ORIGIN *");
  EXPECT_EQ(sr[6], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(sr[7], "* PILE GROUP *     1");
  // Summary scratch: the table M heading after one empty line, then the tables.
  const auto scr = sumscr();
  ASSERT_GE(scr.size(), 2u);
  EXPECT_EQ(scr[0], "");
  EXPECT_EQ(scr[1], B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
}

// The printed values of every pile on the short results: per pile the 13
// global values, the 12 local values and the stress again, then the node
// lines (depth and the listed columns).
struct ShortValues {
  std::vector<std::vector<double>> glb, loc;
  std::vector<std::vector<std::vector<double>>> nodes;
  std::vector<double> capload, capdisp;
};

ShortValues parse_short(const std::vector<std::string>& sr, int npile, bool envelope) {
  ShortValues v;
  if (envelope) {
    v.capload = numbers(sr.at(3));
    v.capdisp = numbers(sr.at(5));
  }
  for (int i = 1; i <= npile; ++i) {
    const int at =
        find_line(sr, "* PILE GROUP *" + std::string(6 - std::to_string(i).size(), ' ') + std::to_string(i));
    EXPECT_GE(at, 0);
    const auto a = static_cast<std::size_t>(at);
    v.glb.push_back(numbers(sr.at(a + 2)));
    v.loc.push_back(numbers(sr.at(a + 4)));
    std::vector<std::vector<double>> rows;
    for (std::size_t k = a + 7; k < sr.size() && sr[k].rfind("* PILE GROUP", 0) != 0; ++k)
      rows.push_back(numbers(sr[k]));
    v.nodes.push_back(rows);
  }
  return v;
}

// |printed - want| within half a unit of the eighth significant digit.
void expect_printed(double printed, double want, const std::string& what) {
  const double tol = std::abs(want) * 5.1e-8 + 1e-300;
  EXPECT_LE(std::abs(printed - want), tol) << what << ": printed " << printed << ", want " << want;
}

TEST_F(Envewr, EnvelopesAreTheExtremesOfTheStoredSolves) {
  // Four solves of three piles through the result store; every value of the
  // minimum and the maximum envelope on the short results (eight digits)
  // against the extremes computed here, minimum <= maximum everywhere.
  const int npile = 3;
  piles(npile);
  const auto solves = random_solves(4, npile, 11);
  feed(solves);
  std::map<int, ShortValues> got;
  for (int env : {1, 2}) {
    fresh_files();
    call(1, env);
    got[env] = parse_short(shortres(), npile, true);
  }
  const auto extreme = [&](int env, auto value) {
    double e = value(solves[0]);
    for (const Solve& s : solves) e = env == 1 ? std::min(e, value(s)) : std::max(e, value(s));
    return e;
  };
  for (int env : {1, 2}) {
    SCOPED_TRACE(env == 1 ? "minimum" : "maximum");
    const ShortValues& v = got[env];
    for (int k = 1; k <= 6; ++k) {
      expect_printed(v.capload.at(k - 1), extreme(env, [&](const Solve& s) { return s.capload(k); }),
                     "cap load");
      expect_printed(v.capdisp.at(k - 1), extreme(env, [&](const Solve& s) { return s.capdisp(k); }),
                     "cap disp");
    }
    for (int i = 0; i < npile; ++i) {
      const auto P = [&](const Solve& s) -> const PileSolve& { return s.piles[static_cast<std::size_t>(i)]; };
      ASSERT_EQ(v.glb[i].size(), 13u);
      ASSERT_EQ(v.loc[i].size(), 13u);
      for (int k = 1; k <= 6; ++k) {
        expect_printed(v.glb[i][k - 1], extreme(env, [&](const Solve& s) { return P(s).Dg(k); }), "Dg");
        expect_printed(v.glb[i][k + 5], extreme(env, [&](const Solve& s) { return P(s).Fg(k); }), "Fg");
        expect_printed(v.loc[i][k - 1], extreme(env, [&](const Solve& s) { return P(s).Dl(k); }), "Dl");
        expect_printed(v.loc[i][k + 5], extreme(env, [&](const Solve& s) { return P(s).Fl(k); }), "Fl");
      }
      const double stress = extreme(env, [&](const Solve& s) { return P(s).stress; });
      expect_printed(v.glb[i][12], stress, "stress");
      expect_printed(v.loc[i][12], stress, "stress of the local line");
      // Node lines: depth, then the 27 listed columns (24 and 25 are off
      // during the load cases).
      ASSERT_EQ(v.nodes[i].size(), 3u);
      for (int r = 4; r <= 6; ++r) {
        const auto& row = v.nodes[i][static_cast<std::size_t>(r - 4)];
        ASSERT_EQ(row.size(), 28u);
        int at = 1;
        for (int c = 1; c <= NODEQTY; ++c) {
          if (c == 24 || c == 25) continue;
          expect_printed(row[static_cast<std::size_t>(at++)],
                         extreme(env, [&](const Solve& s) { return P(s).tab(r, c); }), "node value");
        }
      }
    }
  }
  // Minimum <= maximum, value by value.
  for (int i = 0; i < npile; ++i)
    for (int k = 0; k < 13; ++k) {
      EXPECT_LE(got[1].glb[i][k], got[2].glb[i][k]);
      EXPECT_LE(got[1].loc[i][k], got[2].loc[i][k]);
    }
  for (int k = 0; k < 6; ++k) EXPECT_LE(got[1].capload[k], got[2].capload[k]);
}

TEST_F(Envewr, OneStoredSolveGivesEqualEnvelopes) {
  // The minimum and maximum calls of one stored solve print the same values:
  // every file equal once the envelope words are set aside.
  piles(2);
  feed(random_solves(1, 2, 5));
  std::map<int, std::map<std::string, std::string>> files;
  for (int env : {1, 2}) {
    fresh_files();
    call(2, env);
    files[env] = all_files();
  }
  for (const char* f : {"results.out", "short.out", "summary.out", "res.scr"}) {
    std::string a = files[1][f], b = files[2][f];
    for (std::string* s : {&a, &b}) {
      for (const char* word : {"MINIMUM ENVELOPE", "MAXIMUM ENVELOPE"}) {
        const auto at = s->find(word);
        if (at != std::string::npos) s->replace(at, 16, "EXTREME");
      }
      const auto at = s->find("LOAD COMB. ENV : ");
      if (at != std::string::npos) s->replace(at + 17, 1, "n");
    }
    EXPECT_TRUE(a == b) << f << " differs between the minimum and the maximum";
  }
}

TEST_F(Envewr, NegatedSolvesSwapTheEnvelopes) {
  // The minimum envelope of the negated solves is minus the maximum envelope
  // of the originals, to the printed digits: cap table, pile-top lines and
  // along-pile values of the short results.
  const int npile = 3;
  piles(npile);
  std::map<double, ShortValues> got;
  for (double sign : {1.0, -1.0}) {
    fresh_files();
    feed(random_solves(3, npile, 23, sign));
    call(1, sign > 0 ? 2 : 1);
    got[sign] = parse_short(shortres(), npile, true);
  }
  const ShortValues& max = got[1.0];
  const ShortValues& negmin = got[-1.0];
  const auto opposite = [](const std::vector<double>& a, const std::vector<double>& b, std::size_t from) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t k = from; k < a.size(); ++k) EXPECT_EQ(b[k], -a[k]) << "value " << k + 1;
  };
  opposite(max.capload, negmin.capload, 0);
  opposite(max.capdisp, negmin.capdisp, 0);
  for (int i = 0; i < npile; ++i) {
    SCOPED_TRACE("pile " + std::to_string(i + 1));
    opposite(max.glb[i], negmin.glb[i], 0);
    opposite(max.loc[i], negmin.loc[i], 0);
    ASSERT_EQ(max.nodes[i].size(), negmin.nodes[i].size());
    for (std::size_t r = 0; r < max.nodes[i].size(); ++r) opposite(max.nodes[i][r], negmin.nodes[i][r], 1);
  }
}

TEST_F(Envewr, PhaseWithoutStoredSolvePrintsZeros) {
  // Nothing stored since the arrays were cleared: every envelope value
  // prints as 0.
  piles(2);
  CAPENVS.ENVPRTC = 1;
  call(1, 2);
  const auto v = parse_short(shortres(), 2, true);
  for (double x : v.capload) EXPECT_EQ(x, 0.0);
  for (double x : v.capdisp) EXPECT_EQ(x, 0.0);
  for (int i = 0; i < 2; ++i) {
    for (double x : v.glb[i]) EXPECT_EQ(x, 0.0);
    for (const auto& row : v.nodes[i])
      for (std::size_t k = 1; k < row.size(); ++k) EXPECT_EQ(row[k], 0.0);  // after the depth
  }
  const auto res = results();
  const int g = find_line(res, B(7) + "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
  ASSERT_GT(g, 0);
  std::string zeros = B(3);
  for (int k = 0; k < 6; ++k) zeros += "       0.0000";  // F13.4 of zero
  EXPECT_EQ(res[static_cast<std::size_t>(g) + 5], zeros + " ");
}

TEST_F(Envewr, CombinationEnvelopeColumnsFollowThePhase) {
  // After combinations (IRESCASE the last one) the combination tables take
  // the combination envelope's column switches (ENVCOLM: 2, 3, 9, 10, 18);
  // when no combination ran IRESCASE is still 0, so they take the load-case
  // envelope's (ENVCOLC: 2, 3, 9, 18, not 10). Print option 2 of the
  // combinations either way.
  struct Case {
    int irescase;
    std::size_t columns;
  };
  for (const Case& c : {Case{1, 5}, Case{0, 4}}) {
    SCOPED_TRACE("IRESCASE " + std::to_string(c.irescase));
    fresh_files();
    model(1);
    RUNOPTS.IRESCASE = c.irescase;
    CAPENVS.ENVPRTC = 0;
    CAPENVS.ENVPRTM = 2;
    CAPENVS.ENVSTEPM = 1;
    call(2, 2);
    const auto res = results();
    EXPECT_EQ(res[3], B(5) + "LOAD COMB. ENV : 2");
    const auto rule =
        std::find_if(res.begin(), res.end(), [](const std::string& l) { return l.find("**********") == 3; });
    ASSERT_NE(rule, res.end());
    // The row heading's underline and one per column.
    EXPECT_EQ(tokens(*rule).size(), 1 + c.columns);
  }
}

TEST_F(Envewr, UserAxialCurvesHideTheAxialColumnsPileByPile) {
  // Pile 1 uses a user load-settlement curve, pile 2 the generated one: only
  // pile 2's along-pile table shows the axial force (column 18); the
  // summary tables show it while any pile has a generated curve, and hide it
  // once all do.
  model(2);
  PILEARR.ILSUSER(1) = 4;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;
  call(0, 0);
  const std::string axial = " AXIAL F. ";
  const auto res = results();
  const int p2 = find_line(res, B(7) + "* PILE GROUP *     2");
  ASSERT_GT(p2, 0);
  EXPECT_EQ(count_with(std::vector<std::string>(res.begin(), res.begin() + p2), axial), 0);
  EXPECT_EQ(count_with(std::vector<std::string>(res.begin() + p2, res.end()), axial), 1);
  EXPECT_EQ(count_with(summary(), axial), 2);  // headings of the minima and the maxima

  fresh_files();
  PILEARR.ILSUSER(2) = 1;
  call(0, 0);
  EXPECT_EQ(count_with(results(), axial), 0);
  EXPECT_EQ(count_with(summary(), axial), 0);
}

// ---------------------------------------------------------------- summary tables

TEST_F(Envewr, SummaryExtremesAreAScanOfThePrintedRows) {
  // Seven piles with values on a few levels, so ties are frequent: in every
  // table of systems 1 and 2 each minimum and maximum equals the extreme of
  // the rows printed above it, and the pile named is the first row holding
  // it.
  const int npile = 7;
  piles(npile);
  std::mt19937 gen(3);
  std::uniform_int_distribution<int> level(-2, 2);
  auto& W = WRKARR;
  for (int i = 1; i <= npile; ++i)
    for (int k = 1; k <= 13; ++k) {
      W.PTOPRES1(i, k) = 250.0 * level(gen);
      W.PTOPRES2(i, k) = 250.0 * level(gen);
    }
  call(0, 0);
  const auto sum = summary();
  int tables = 0;
  for (std::size_t h = 0; h < sum.size(); ++h) {
    if (sum[h].find(" PILE GROUP ") != 5) continue;
    ++tables;
    std::vector<std::vector<double>> rows;
    std::size_t k = h + 2;
    for (; !sum[k].empty(); ++k) {
      auto v = numbers(sum[k]);
      v.erase(v.begin());  // the pile number
      rows.push_back(v);
    }
    const auto mins = numbers(sum[k + 1].substr(16));
    const auto minpos = numbers(sum[k + 2].substr(15));
    const auto maxs = numbers(sum[k + 3].substr(16));
    const auto maxpos = numbers(sum[k + 4].substr(15));
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(npile));
    const std::size_t ncol = rows[0].size();
    ASSERT_EQ(mins.size(), ncol);
    ASSERT_EQ(minpos.size(), ncol);
    for (std::size_t c = 0; c < ncol; ++c) {
      double lo = rows[0][c], hi = rows[0][c];
      int plo = 1, phi = 1;
      for (int i = 1; i < npile; ++i) {
        if (rows[static_cast<std::size_t>(i)][c] < lo) lo = rows[static_cast<std::size_t>(i)][c], plo = i + 1;
        if (rows[static_cast<std::size_t>(i)][c] > hi) hi = rows[static_cast<std::size_t>(i)][c], phi = i + 1;
      }
      EXPECT_EQ(mins[c], lo) << sum[h] << " column " << c + 1;
      EXPECT_EQ(maxs[c], hi) << sum[h] << " column " << c + 1;
      EXPECT_EQ(minpos[c], plo) << sum[h] << " column " << c + 1;
      EXPECT_EQ(maxpos[c], phi) << sum[h] << " column " << c + 1;
    }
  }
  EXPECT_EQ(tables, 5);
}

TEST_F(Envewr, ScratchRecordsReadBackToThePrintedDigits) {
  // Eight records per pile; records 1-4 read back (space layout) equal the
  // values of the results report's pile-top tables to their four digits.
  const int npile = 3;
  piles(npile);
  feed(random_solves(1, npile, 41));
  CAPENVS.IPRTCUR = 1;
  call(0, 0);
  const auto res = results();
  ASSERT_EQ(scratch().size(), static_cast<std::size_t>(8 * npile));
  seqio::open(RESSCR, "res.scr");
  for (int i = 1; i <= npile; ++i) {
    const int at = find_line(res, B(7) + "* PILE GROUP *     " + std::to_string(i));
    ASSERT_GT(at, 0);
    // Value lines of the pile-top block: 12, 15, 18 (global), 27, 30, 33 (local).
    const auto line = [&](int k) { return numbers(res[static_cast<std::size_t>(at + k)]); };
    const std::vector<std::vector<double>> printed = {line(11), line(14), line(25), line(28)};
    const double stress = line(17).at(0);
    for (int rec = 1; rec <= 8; ++rec) {
      if (rec > 4) {
        skip_result_record(RESSCR);
        continue;
      }
      int pile = 0;
      std::array<double, 7> v{};
      read_pile_top_record(RESSCR, pile, std::span<double>(v.data(), rec % 2 == 1 ? 6 : 7));
      EXPECT_EQ(pile, i);
      const auto& p = printed[static_cast<std::size_t>(rec - 1)];
      for (int k = 0; k < 6; ++k) {
        const double tol = std::abs(p[static_cast<std::size_t>(k)]) * 1e-3;
        EXPECT_NEAR(v[static_cast<std::size_t>(k)], p[static_cast<std::size_t>(k)], tol)
            << "pile " << i << " record " << rec << " value " << k + 1;
      }
      if (rec % 2 == 0) {
        EXPECT_NEAR(v[6], stress, std::abs(stress) * 1e-3);
      }
    }
  }
  seqio::close(RESSCR);
}

// ---------------------------------------------------------------- units

// The unit of the last printed digit of a number as text ("120.00": 0.01,
// "1.2345E+04": 1).
double last_digit_unit(const std::string& t) {
  const auto e = t.find_first_of("Ee");
  const std::string mant = t.substr(0, e);
  const auto dot = mant.find('.');
  const int decimals = dot == std::string::npos ? 0 : static_cast<int>(mant.size() - dot - 1);
  const int exp10 = e == std::string::npos ? 0 : std::stoi(t.substr(e + 1));
  return std::pow(10.0, exp10 - decimals);
}

TEST_F(Envewr, ForcesInThousandsOnReportsAndScratchNotOnShortResults) {
  // The same data with IFORCEK 0 and 1: every value that differs is a
  // converted force-type value, 1000 times the kips value within one unit
  // of its last printed digit; every other value is unchanged; the short
  // results are byte-identical.
  piles(2);
  feed(random_solves(2, 2, 7));
  CAPENVS.ENVPRTC = 2;
  CAPENVS.ENVSTEPC = 1;
  std::map<int, std::map<std::string, std::string>> files;
  for (int forcek : {0, 1}) {
    fresh_files();
    set_units(1, forcek, 3);
    call(1, 2);
    files[forcek] = all_files();
  }
  EXPECT_TRUE(files[0]["short.out"] == files[1]["short.out"]);
  for (const char* f : {"results.out", "summary.out", "res.scr"}) {
    SCOPED_TRACE(f);
    std::istringstream a(files[0][f]), b(files[1][f]);
    std::string la, lb;
    int converted = 0;
    while (std::getline(a, la) && std::getline(b, lb)) {
      const auto ta = tokens(la), tb = tokens(lb);
      if (ta.size() != tb.size()) {
        // Only a heading with the force label (" LBS" against "KIPS") splits
        // differently.
        EXPECT_NE(lb.find("KIPS"), std::string::npos) << la << "\n" << lb;
        continue;
      }
      for (std::size_t k = 0; k < ta.size(); ++k) {
        if (ta[k] == tb[k]) continue;
        char* end = nullptr;
        const double lbs = std::strtod(ta[k].c_str(), &end);
        if (*end != '\0') continue;  // a label (LBS against KIP)
        const double kips = std::stod(tb[k]);
        EXPECT_LE(std::abs(kips * 1000.0 - lbs), 1000.0 * last_digit_unit(tb[k]) + last_digit_unit(ta[k]))
            << ta[k] << " lb against " << tb[k] << " kips";
        ++converted;
      }
    }
    EXPECT_GT(converted, 10);
  }
}

// ---------------------------------------------------------------- threads and edge cases

TEST_F(Envewr, OneAndEightThreadsWriteTheSameFiles) {
  // Five piles of 40 increments, every print option on: the piles
  // formatted side by side leave the same bytes as one thread.
  property(1, 40, 480.0);
  model(5);
  auto& W = WRKARR;
  for (int i = 1; i <= 5; ++i)
    for (int r = 4; r <= 44; ++r)
      for (int c = 1; c <= 29; ++c) W.NODERES(i, r, c) = 1000.0 * i + 10.0 * c + 0.25 * r;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 3;
  const auto used = same_files_on_threads({1, 8}, [] { call(0, 0); });
  // The piles are the rows of the writer's loop: as many threads as a pile
  // loop of five piles gets.
  EXPECT_EQ(used, (std::vector<int>{1, std::min(thread_count_rule(8, omp_get_num_procs(), 5, 0), thread_ceiling())}));
}

TEST_F(Envewr, NoPilesWritesHeadingsOnly) {
  // The envelope heading, table L and the table M headings stand; the
  // scratch file holds no record; the summary tables keep their titles and
  // headings but print no rows and no extremes (no value at an invented
  // "pile 1").
  piles(0);
  CAPENVS.ENVPRTC = 2;
  CAPENVS.ENVMAXLOAD(1) = 5000.0;
  call(1, 2);
  const auto res = results();
  ASSERT_FALSE(res.empty());
  EXPECT_EQ(res.back(), B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(count_with(res, "* TABLE L *"), 1);
  EXPECT_EQ(count_with(res, "* PILE GROUP *"), 0);
  EXPECT_TRUE(scratch().empty());
  const auto sr = shortres();
  ASSERT_FALSE(sr.empty());
  EXPECT_EQ(sr.back(), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(status().size(), 3u);

  const auto sum = summary();
  EXPECT_EQ(count_with(sum, "* PILE TOP DISPLACEMENTS *"), 2);
  EXPECT_EQ(count_with(sum, "* PILE TOP REACTIONS *"), 2);
  EXPECT_EQ(count_with(sum, "STRESS,KIP/IN**2"), 1);
  EXPECT_EQ(count_with(sum, "* MINIMUM VALUES AND LOCATIONS *"), 1);
  EXPECT_EQ(count_with(sumscr(), "* PILE TOP"), 4);
  for (const char* extreme : {"  MINIMUM  ", "  MAXIMUM  ", "Pile N.", "Min.", "Max."}) {
    EXPECT_EQ(count_with(sum, extreme), 0) << extreme;
    EXPECT_EQ(count_with(sumscr(), extreme), 0) << extreme;
  }
}

TEST_F(Envewr, OnePileRunsOnOneThreadSectionZeroFirst) {
  // One pile: the region runs on one thread whatever the user count.
  model(1);
  RUNOPTS.NTHRUSER = 8;
  RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = 0;
  call(0, 0);
  EXPECT_EQ(RUNOPTS.NTHRUSED(1), 1);
  EXPECT_EQ(RUNOPTS.NTHRUSED(2), 1);
}

}  // namespace
}  // namespace klova::test
