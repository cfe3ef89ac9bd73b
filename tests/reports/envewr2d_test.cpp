// Tests of the plane results writer ENVEWR2D: the current solve's pile
// tables and the envelopes, on a tiny plane model whose result arrays are
// filled directly.
//
// Units: US customary with forces in kips (the fixture), so a force-type value
// printed without its conversion shows at once (12000 lb prints 12.000 on the
// reports, 12000.0000 on the short results). Golden lines are assembled from
// the layouts piece by piece; each piece names its field.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "core/setthrds.hpp"
#include "model/sectsoil.hpp"
#include "model/workarrays.hpp"
#include "reports/envewr.hpp"
#include "reports/writer_fixture.hpp"

namespace klova::test {
namespace {

// The plane model: `npile` rows of property 1 (NINC 2 over 24 in, h = 12 in
// = 1 ft), the current case 1 showing along-pile columns 2 (deflection), 9
// (moment) and 18 (axial force), axial load varied, no user axial curves.
// Pile 1's values are the ones the golden lines print; the other piles get
// values that differ by pile so a mixed-up pile shows.
class Envewr2d : public WriterFiles {
 protected:
  void SetUp() override {
    WriterFiles::SetUp();
    for (int c : {2, 9, 18}) {
      LCASETAB.LCCOLS(1, c) = 1;
      CAPENVS.ENVCOLC(c) = 1;
      CAPENVS.ENVCOLM(c) = 1;
    }
    property(1, 2, 24.0);
  }
  // Current, minimum and maximum arrays of `npile` piles. Pile 1 current:
  // structure axes (0.25, -0.5, 0.0125, 12000, -3500, 250000, 1500), pile
  // axes (0.125, -0.75, 0.0125, 8000, -2500, 250000, 999 (never printed));
  // node rows 4..6 with deflection 0.15, 0.3, 0.45, moment 30000, 60000, 90000,
  // axial force -6000, -9000, -12000. Pile k > 1 adds (k - 1) x 1000 to the
  // forces. The minimum arrays hold the current values minus 1 (displacements
  // 0.25 - 1 = -0.75), the maximum arrays plus 1.
  static void model(int npile) {
    GRPSCAL.NGROUP = npile;
    auto& W = WRKARR;
    for (int i = 1; i <= npile; ++i) {
      PILEARR.IPILEPROP(i) = 1;
      PILEARR.ILSUSER(i) = 0;
      const double more = (i - 1) * 1000.0;
      const double g[7] = {0.25, -0.5, 0.0125, 12000 + more, -3500 - more, 250000 + more, 1500 + more};
      const double l[7] = {0.125, -0.75, 0.0125, 8000 + more, -2500 - more, 250000 + more, 999.0};
      for (int k = 1; k <= 7; ++k) {
        W.PTOPRES1(i, k) = g[k - 1];
        W.PTOPRES2(i, k) = l[k - 1];
        W.PTOPENV3(i, k) = g[k - 1] - 1.0;
        W.PTOPENV4(i, k) = l[k - 1] - 1.0;
        W.PTOPENV1(i, k) = g[k - 1] + 1.0;
        W.PTOPENV2(i, k) = l[k - 1] + 1.0;
      }
      for (int r = 4; r <= 6; ++r) {
        const int j = r - 3;
        const double q[3][2] = {{2, 0.15 * j}, {9, 30000.0 * j + more}, {18, -3000.0 * (j + 1) - more}};
        for (const auto& [c, v] : q) {
          const int col = static_cast<int>(c);
          W.NODERES(i, r, col) = v;
          W.NODEMIN(i, r, col) = v - 1.0;
          W.NODEMAX(i, r, col) = v + 1.0;
        }
      }
    }
  }
};

// Pile 1's pile-top lines of the results report: 6 blanks, three
// displacements, three forces in kips, 4 blanks, the stress in kips; each
// value WRREALG width 12 with 4 digits; WREOL's blank.
const std::string kResGlobal = B(6) + "      0.2500" + "     -0.5000" + "    0.012500"  // 0.25, -0.5, 0.0125
                               + "      12.000" + "     -3.5000" + "      250.00"  // 12000, -3500, 250000 lb
                               + B(4) + "      1.5000" + " ";                      // 1500 psi
const std::string kResLocal = B(6) + "      0.1250" + "     -0.7500" + "    0.012500"  // 0.125, -0.75, 0.0125
                              + "      8.0000" + "     -2.5000" + "      250.00"  // 8000, -2500, 250000 lb
                              + B(4) + "      1.5000" + " ";                      // the global stress again

// The same on the short results: 5 blanks, three values width 15 with 8
// digits each followed by 2 blanks, 5 blanks, three more, the stress; all
// internal values.
const std::string kShortGlobal =
    B(5) + "     0.25000000" + B(2) + "    -0.50000000" + B(2) + "   0.0125000000" + B(2) + B(5) +
    "     12000.0000" + B(2) + "    -3500.00000" + B(2) + "     250000.000" + B(2) + "     1500.00000" + " ";
const std::string kShortLocal = B(5) + "     0.12500000" + B(2) + "    -0.75000000" + B(2) +
                                "   0.0125000000" + B(2) + B(5) + "     8000.00000" + B(2) +
                                "    -2500.00000" + B(2) + "     250000.000" + B(2) + "     1500.00000" + " ";

// ---------------------------------------------------------------- current solve

TEST_F(Envewr2d, CurrentSolveWritesEveryTableOfEveryPile) {
  model(2);
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;
  int kind = 0, env = 0;
  ENVEWR2D(kind, env);

  // Short results: table M heading, then per pile its four lines and the
  // listing (switch line "(I10,30I5)" first: 29 in 10 columns).
  const auto sr = shortres();
  ASSERT_GE(sr.size(), 7u);
  EXPECT_EQ(sr[0], "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(sr[1], "* PILE GROUP *     1");
  EXPECT_EQ(sr[2], B(7) + "* PILE TOP DISP. AND REACT. GLOBAL");
  EXPECT_EQ(sr[3], kShortGlobal);
  EXPECT_EQ(sr[4], B(7) + "* PILE TOP DISP. AND REACT. LOCAL");
  EXPECT_EQ(sr[5], kShortLocal);
  EXPECT_EQ(sr[6], B(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ");
  EXPECT_EQ(sr[7].substr(0, 10), B(8) + "29");
  EXPECT_EQ(find_line(sr, "* PILE GROUP *     2"), 7 + 1 + 3);  // switch line and three node lines

  // Results report: the pile-top tables, then the along-pile table.
  const auto res = results();
  const std::vector<std::string> ptop = {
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
      B(8) + "DISP.X,IN" + B(3) + "DISP.Y,IN" + B(5) + "SLOPE" + B(5) + "FOR.X,KIP" + B(3) + "FOR.Y,KIP" +
          B(3) + "BM,KIP-IN" + B(3) + "STRESS,KIP/IN**2",
      "",
      kResGlobal,
      "",
      "",
      B(7) + "THE PILE COORDINATE SYSTEM (LOCAL AXES)",
      B(7) + std::string(39, '-'),
      "",
      B(8) + "DISP.x,IN" + B(3) + "DISP.y,IN" + B(5) + "SLOPE" + B(5) + "AXIAL,KIP" + B(4) + "LAT,KIP" +
          B(4) + "BM,KIP-IN" + B(3) + "STRESS,KIP/IN**2",
      "",
      kResLocal,
      "",
      "",
      B(8) + "* EFFECTS FOR LATERALLY LOADED PILE *   ",
      "",
  };
  ASSERT_GE(res.size(), ptop.size() + 9);
  for (std::size_t k = 0; k < ptop.size(); ++k) EXPECT_EQ(res[k], ptop[k]) << "results line " << k + 1;
  // The headings of ROWLABEL (a one-blank line, three title lines and the
  // underline), then the rows at step 1: the head, 1 ft, the tip. The 1-ft
  // row: a blank, depth 12 in = 1 ft, deflection 0.3, moment 60000 lb, axial
  // force -9000 lb, each 12 columns with 4 digits.
  const std::size_t row = ptop.size() + 5;
  EXPECT_EQ(res[row], " " + std::string("      0.0000") + "      0.1500" + "      30.000" + "     -6.0000");
  EXPECT_EQ(res[row + 1],
            " " + std::string("      1.0000") + "      0.3000" + "      60.000" + "     -9.0000");
  EXPECT_EQ(res[row + 2],
            " " + std::string("      2.0000") + "      0.4500" + "      90.000" + "     -12.000");
  EXPECT_EQ(res[row + 3], "");
  EXPECT_EQ(res[row + 5], B(7) + "* PILE GROUP *     2");

  // Scratch file: eight records per pile. Pile 1's records 1 and 2
  // "(5X,I6,6X,1P,...(G12.5,2X)...)": G12.5 prints 0.1 <= |v| < 1e5 in fixed
  // form with 5 digits and 4 blanks, 0.0125 in exponent form; the reactions
  // in kips.
  const auto scr = scratch();
  ASSERT_EQ(scr.size(), 16u);
  EXPECT_EQ(scr[0], B(5) + "     1" + B(6) + " 0.25000    " + B(2) + "-0.50000    " + B(2) + " 1.25000E-02");
  EXPECT_EQ(scr[1], B(5) + "     1" + B(6) + "  12.000    " + B(2) + " -3.5000    " + B(2) + "  250.00    " +
                        B(2) + "  1.5000    ");
  // Record 4: the local reactions and the global stress (1.5 kips/in^2).
  EXPECT_EQ(scr[3], B(5) + "     1" + B(6) + "  8.0000    " + B(2) + " -2.5000    " + B(2) + "  250.00    " +
                        B(2) + "  1.5000    ");
  EXPECT_EQ(scr[8].substr(0, 11), B(5) + "     2");

  // Summary report: the row of pile 1 in the table of global displacements,
  // as read back from the scratch file: 7 blanks, the pile in 6, 6 blanks,
  // each value width 11 with 4 digits and 2 blanks, WREOL's blank.
  const auto sum = summary();
  EXPECT_NE(find_line(sum, B(7) + "     1" + B(6) + "     0.2500" + B(2) + "    -0.5000" + B(2) +
                               "   0.012500" + B(2) + " "),
            -1);
  // The current solve writes no envelope lines and no status lines.
  EXPECT_TRUE(status().empty());
  EXPECT_EQ(count_with(sum, "ENV :"), 0);
}

TEST_F(Envewr2d, PrintOptionChoosesTheResultsReportTables) {
  // The pile-top tables need print option 1 in every call; the along-pile
  // table needs 1 for the current solve and the load-case envelopes, 2 for
  // the combination envelopes. Everything else is written whatever the
  // option.
  struct Case {
    int kind, env, iprt;
    bool ptop, along;
  };
  const Case cases[] = {
      {0, 0, 0, false, false}, {0, 0, 1, true, true}, {1, 1, 0, false, false},  {1, 1, 1, true, true},
      {2, 1, 1, true, false},  {2, 2, 2, true, true}, {0, 0, -1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("kind " + std::to_string(c.kind) + ", env " + std::to_string(c.env) + ", print option " +
                 std::to_string(c.iprt));
    fresh_files();
    model(2);
    CAPENVS.IPRTCUR = CAPENVS.ENVPRTC = CAPENVS.ENVPRTM = -7;  // only the call's own word may count
    (c.kind == 0 ? CAPENVS.IPRTCUR : c.kind == 1 ? CAPENVS.ENVPRTC : CAPENVS.ENVPRTM) = c.iprt;
    int kind = c.kind, env = c.env;
    ENVEWR2D(kind, env);

    const auto res = results();
    EXPECT_EQ(count_with(res, "* PILE GROUP *"), c.ptop ? 2 : 0);
    EXPECT_EQ(count_with(res, "* EFFECTS FOR LATERALLY LOADED PILE *"), c.along ? 2 : 0);
    if (c.kind == 0 && !c.ptop) {
      EXPECT_TRUE(res.empty());
    }
    EXPECT_EQ(count_with(res, "* TABLE M *"), c.env == 0 ? 0 : 1);
    EXPECT_EQ(scratch().size(), 16u);
    EXPECT_EQ(count_with(shortres(), "* PILE GROUP *"), 2);
    EXPECT_GE(count_with(summary(), "* PILE TOP DISPLACEMENTS *"), 2);
  }
}

TEST_F(Envewr2d, UserAxialCurvesHideTheAxialColumnsPileByPile) {
  // Pile 1 uses a user load-settlement curve, pile 2 the generated one: only
  // pile 2's tables show the axial force (column 18); the summary tables
  // show it while any pile has a generated curve, and hide it once all do.
  model(2);
  PILEARR.ILSUSER(1) = 4;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;
  int kind = 0, env = 0;
  ENVEWR2D(kind, env);
  const std::string axial = " " + std::string("   AXIAL  ") + " ";  // the column title in its 12 columns
  const auto res = results();
  const int p2 = find_line(res, B(7) + "* PILE GROUP *     2");
  ASSERT_GT(p2, 0);
  EXPECT_EQ(count_with(std::vector<std::string>(res.begin(), res.begin() + p2), axial), 0);
  EXPECT_EQ(count_with(std::vector<std::string>(res.begin() + p2, res.end()), axial), 1);
  // Short results: switch 1 (axial displacement) of each pile's listing,
  // column 15 of the "(I10,30I5)" line.
  const auto sr = shortres();
  const int s2 = find_line(sr, "* PILE GROUP *     2");
  ASSERT_GT(s2, 0);
  EXPECT_EQ(cols(sr[7], 15, 15), "0");
  EXPECT_EQ(cols(sr[static_cast<std::size_t>(s2) + 6], 15, 15), "1");
  EXPECT_EQ(count_with(summary(), axial), 2);  // headings of the minima and the maxima

  // Every pile with a user curve.
  fresh_files();
  PILEARR.ILSUSER(2) = 1;
  ENVEWR2D(kind, env);
  EXPECT_EQ(count_with(results(), axial), 0);
  EXPECT_EQ(count_with(summary(), axial), 0);
}

TEST_F(Envewr2d, PropertyWithoutIncrementsHasTheHeadAlone) {
  // n = 0: one node, the head (row 4), so one along-pile row at depth 0 and
  // every extreme at depth 0.
  property(2, 0, 24.0);
  model(1);
  PILEARR.IPILEPROP(1) = 2;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 1;
  int kind = 0, env = 0;
  ENVEWR2D(kind, env);
  const auto res = results();
  const std::string head_row =
      " " + std::string("      0.0000") + "      0.1500" + "      30.000" + "     -6.0000";
  ASSERT_FALSE(res.empty());
  EXPECT_EQ(res.back(), head_row);
  // The underline of ROWLABEL: 2 blanks and the row heading's 12 columns,
  // 12 per selected column (2, 9, 18), WREOL's blank.
  const std::string rule = " " + std::string(10, '*') + " ";
  EXPECT_EQ(res[res.size() - 2], B(2) + rule + rule + rule + rule + " ");
  const auto scr = scratch();
  ASSERT_EQ(scr.size(), 8u);
  for (int rec : {5, 7}) {
    const std::string& depths = scr[static_cast<std::size_t>(rec)];
    ASSERT_EQ(depths.size(), 417u);
    for (int k = 1; k <= 29; ++k)
      EXPECT_EQ(cols(depths, 12 + 14 * (k - 1), 25 + 14 * (k - 1)), B(8) + "0.0000");
  }
}

// ---------------------------------------------------------------- envelopes

TEST_F(Envewr2d, LoadCaseMinimumEnvelopeHeadingAndCapTable) {
  model(1);
  CAPENVS.ENVPRTC = 1;
  auto& E = CAPENVS;
  // Minimum cap loads -150000 lb, 20000 lb, -1.2e6 lb-in and displacements
  // 0.05 in, -1.25 in, -0.0025 rad; the maxima must not show.
  const double fmin[3] = {-150000.0, 20000.0, -1.2e6}, dmin[3] = {0.05, -1.25, -0.0025};
  for (int k = 1; k <= 3; ++k) {
    E.ENVMINLOAD(k) = fmin[k - 1];
    E.ENVMINDISP(k) = dmin[k - 1];
    E.ENVMAXLOAD(k) = 7.0;
    E.ENVMAXDISP(k) = 7.0;
  }
  int kind = 1, env = 1;
  ENVEWR2D(kind, env);

  // Table L on the results and summary reports: loads in kips and
  // displacements after 8 blanks, each width 18 with 5 digits, WREOL's blank.
  const std::vector<std::string> head = {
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
      B(13) + "VERT. LOAD,KIPS" + B(4) + "HORI. LOAD,KIPS" + B(4) + "MOMENT,KIP-IN",
      B(8) + B(10) + "-150.000" + B(11) + "20.0000" + B(10) + "-1200.00" + " ",
      "",
      "",
      B(5) + "* DISPLACEMENT OF GROUPED PILE FOUNDATION AT ORIGIN *",
      "",
      B(16) + "VERTICAL,IN" + B(6) + "HORIZONTAL,IN" + B(4) + "ROTATION,RAD",
      B(8) + B(9) + "0.0500000" + B(10) + "-1.25000" + B(6) + "-2.50000E-03" + " ",
      "",
      "",
      "",
      B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
  };
  const auto res = results();
  const auto sum = summary();
  ASSERT_GT(res.size(), head.size());
  ASSERT_GT(sum.size(), head.size());
  for (std::size_t k = 0; k < head.size(); ++k) {
    EXPECT_EQ(res[k], head[k]) << "results line " << k + 1;
    EXPECT_EQ(sum[k], head[k]) << "summary line " << k + 1;
  }
  // The minimum arrays: displacement X of pile 1 is 0.25 - 1.
  EXPECT_EQ(res[head.size() + 13].substr(0, 18), B(6) + "     -0.7500");

  // Short results: internal values width 18 with 8 digits, 5 blanks after
  // each.
  const std::vector<std::string> shorthead = {
      "LOAD CASE ENV : 1",
      B(5) + "* TABLE L *   COMPUTATION ON PILE CAP",
      "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *",
      B(7) + "-150000.000" + B(5) + B(8) + "20000.0000" + B(5) + B(7) + "-1200000.00" + B(5) + " ",
      "* DISPLACEMENT OF PILE CAP AT ORIGIN *",
      B(6) + "0.0500000000" + B(5) + B(7) + "-1.25000000" + B(5) + B(3) + "-2.50000000E-03" + B(5) + " ",
      "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE",
      "* PILE GROUP *     1",
  };
  const auto sr = shortres();
  ASSERT_GT(sr.size(), shorthead.size());
  for (std::size_t k = 0; k < shorthead.size(); ++k) EXPECT_EQ(sr[k], shorthead[k]) << "short line " << k + 1;

  EXPECT_EQ(status(), (std::vector<std::string>{"LOAD CASE ENV : 1", B(6) + "MINIMUM ENVELOPE",
                                                "    1 CALCULATED AND PRINTED"}));
  const auto scr = sumscr();
  ASSERT_GE(scr.size(), 2u);
  EXPECT_EQ(scr[0], "");
  EXPECT_EQ(scr[1], B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
}

TEST_F(Envewr2d, EnvelopeArgumentsSelectWordingAndSource) {
  // Kind 1 words the load cases, any other kind the combinations; envelope 1
  // reads the minima, any other the maxima. The first value of pile 1's
  // global pile-top line and the first cap load tell the source apart.
  struct Case {
    int kind, env;
    std::string name, extreme, disp, capload;
  };
  const Case cases[] = {
      {1, 1, "LOAD CASE ENV : 1", "MINIMUM ENVELOPE", "     -0.7500", "-1.00000"},
      {1, 2, "LOAD CASE ENV : 2", "MAXIMUM ENVELOPE", "      1.2500", "2.00000"},
      {2, 1, "LOAD COMB. ENV : 1", "MINIMUM ENVELOPE", "     -0.7500", "-1.00000"},
      {2, 2, "LOAD COMB. ENV : 2", "MAXIMUM ENVELOPE", "      1.2500", "2.00000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fresh_files();
    model(2);
    CAPENVS.ENVPRTC = CAPENVS.ENVPRTM = 2;
    CAPENVS.ENVMINLOAD(1) = -1000.0;  // -1 kip
    CAPENVS.ENVMAXLOAD(1) = 2000.0;   // 2 kips
    int kind = c.kind, env = c.env;
    ENVEWR2D(kind, env);
    const std::string rowname = (c.kind == 1 ? "CASE NAME     : " : "COMB. NAME     : ") + c.extreme;
    const auto res = results();
    const auto sum = summary();
    for (const auto* f : {&res, &sum}) {
      EXPECT_EQ((*f)[3], B(5) + c.name);
      EXPECT_EQ((*f)[4], B(5) + rowname);
      // The vertical load (in kips) right-aligned in 18 columns after 8 blanks.
      EXPECT_EQ((*f)[14].substr(0, 26), B(26 - static_cast<int>(c.capload.size())) + c.capload);
    }
    EXPECT_EQ(shortres()[0], c.name);
    EXPECT_EQ(status(), (std::vector<std::string>{c.name, B(6) + c.extreme, "    1 CALCULATED AND PRINTED"}));
    const int g = find_line(res, B(7) + "THE GLOBAL STRUCTURAL COORDINATE SYSTEM");
    ASSERT_GT(g, 0);
    EXPECT_EQ(res[static_cast<std::size_t>(g) + 5].substr(0, 18), B(6) + c.disp);
    // The scratch records of the last call are those of this envelope.
    EXPECT_EQ(cols(scratch()[0], 18, 29), c.env == 1 ? "-0.75000    " : "  1.2500    ");
  }
}

// ---------------------------------------------------------------- threads

TEST_F(Envewr2d, OneAndTwoThreadsWriteTheSameFiles) {
  // Six piles of 40 increments, every print option on and every pile with
  // its own values: piles formatted side by side must leave the same bytes
  // as one thread writing them in turn.
  property(1, 40, 480.0);
  model(6);
  auto& W = WRKARR;
  for (int i = 1; i <= 6; ++i)
    for (int r = 4; r <= 44; ++r)
      for (int c = 1; c <= 29; ++c) W.NODERES(i, r, c) = 1000.0 * i + 10.0 * c + 0.25 * r;
  CAPENVS.IPRTCUR = 2;
  CAPENVS.NPRSTCUR = 3;

  const auto used = same_files_on_threads({1, 2}, [] {
    int kind = 0, env = 0;
    ENVEWR2D(kind, env);
  });
  // Two threads where the process may run them (OMP_NUM_THREADS and the
  // processors set the ceiling).
  EXPECT_EQ(used, (std::vector<int>{1, std::min(2, thread_ceiling())}));
}

TEST_F(Envewr2d, ThreadRuleAndReportTime) {
  // The rule of a pile loop, so never more threads than piles; the region's
  // wall time (scripted clock: 0.5 s) joins TPARREP once per call.
  struct Case {
    int npile, user;
  };
  const Case cases[] = {{1, 2}, {2, 8}, {2, 1}, {5, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.npile) + " piles, user count " + std::to_string(c.user));
    model(c.npile);
    RUNOPTS.NTHRUSER = c.user;
    RUNOPTS.NTHRUSED(1) = RUNOPTS.NTHRUSED(2) = 0;
    RUNOPTS.TPARREP = 1.0;
    script_clock({10.0, 10.5});
    int kind = 0, env = 0;
    ENVEWR2D(kind, env);
    const int used = std::min({c.user, c.npile, omp_get_num_procs(), thread_ceiling()});
    EXPECT_EQ(RUNOPTS.NTHRUSED(1), used);
    EXPECT_EQ(RUNOPTS.NTHRUSED(2), used);
    EXPECT_DOUBLE_EQ(RUNOPTS.TPARREP, 1.5);
  }
}

// ---------------------------------------------------------------- no piles

TEST_F(Envewr2d, NoPilesWritesHeadingsOnly) {
  // The envelope heading, table L and the table M headings stand; the
  // scratch file holds no record; the summary tables keep their titles
  // and headings but print no rows and no extremes (no value at an invented
  // "pile 1").
  model(0);
  CAPENVS.ENVPRTM = 2;
  CAPENVS.ENVMAXLOAD(1) = 5000.0;
  int kind = 2, env = 2;
  ENVEWR2D(kind, env);
  const auto res = results();
  ASSERT_FALSE(res.empty());
  EXPECT_EQ(res.back(), B(5) + "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(res[3], B(5) + "LOAD COMB. ENV : 2");
  EXPECT_EQ(count_with(res, "* PILE GROUP *"), 0);
  EXPECT_TRUE(scratch().empty());
  const auto sr = shortres();
  ASSERT_FALSE(sr.empty());
  EXPECT_EQ(sr.back(), "* TABLE M *   COMPUTATION ON INDIVIDUAL PILE");
  EXPECT_EQ(status().size(), 3u);

  const auto sum = summary();
  EXPECT_GE(count_with(sum, "THE GLOBAL STRUCTURAL COORDINATE SYSTEM"), 1);
  EXPECT_EQ(count_with(sum, "* PILE TOP DISPLACEMENTS *"), 2);
  EXPECT_EQ(count_with(sum, "* MINIMUM VALUES AND LOCATIONS *"), 1);
  for (const char* extreme : {"  MINIMUM ", "  MAXIMUM ", "Pile G.", "Pile N.", "Min.", "Max."}) {
    EXPECT_EQ(count_with(sum, extreme), 0) << extreme;
    EXPECT_EQ(count_with(sumscr(), extreme), 0) << extreme;
  }
}

}  // namespace
}  // namespace klova::test
