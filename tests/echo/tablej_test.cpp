// TABLE J and the moment-curvature tables: the echo of the user sets (golden
// lines written by hand from the formats), the bilinear test, the sets of the
// nonlinear cross sections with their bilinear forms and numbering, the copy
// of the listing, the capacity words, and the refusal of sets that would make
// the rigidity divide by zero.
#include "echo/tablej.hpp"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "echo/echoprep.hpp"
#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/mctables.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

using Pts = std::initializer_list<std::pair<double, double>>;  // (moment, curvature)

class TableJ : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    const std::string base = ::testing::TempDir() + "tablej_" + std::to_string(getpid()) + "_" +
                             ::testing::UnitTest::GetInstance()->current_test_info()->name();
    echo_ = base + "_echo.txt";
    list_ = base + "_list.txt";
    listing("");
    seqio::open(ECHOFILE, echo_);
    (void)seqio::take_write_error();
    GRPSCAL.IUNSYS = 1;
    ANLFLAGS.NDIM = 2;
    GRPDATA.KEIOPT = 1;
    UNITLAB(1, 0);
  }
  void TearDown() override {
    seqio::close(ECHOFILE);
    seqio::close(MCURVLST);
    std::remove(echo_.c_str());
    std::remove(list_.c_str());
    EXPECT_FALSE(seqio::take_write_error().has_value()) << "a write failed";
  }

  // The moment-curvature listing the front end supplies, opened on its unit.
  void listing(const std::string& text) {
    seqio::close(MCURVLST);
    std::ofstream(list_, std::ios::binary) << text;
    seqio::open(MCURVLST, list_);
  }

  // The echo file's lines (the echo unit is closed first).
  std::vector<std::string> lines() {
    seqio::close(ECHOFILE);
    std::ifstream in(echo_, std::ios::binary);
    std::vector<std::string> out;
    for (std::string l; std::getline(in, l);) out.push_back(l);
    return out;
  }

  // User set s, curve c: axial load and points.
  static void user_curve(int s, int c, double load, Pts pts) {
    auto& I = MCURVIN;
    I.NMCUSER = std::max(I.NMCUSER, s);
    I.MCUNCURV(s) = std::max(I.MCUNCURV(s), c);
    I.MCUAXLD(s, c) = load;
    I.MCUNPTS(s, c) = static_cast<int>(pts.size());
    int k = 0;
    for (const auto& [m, kv] : pts) {
      ++k;
      I.MCUMOM(s, c, k) = m;
      I.MCUCURV(s, c, k) = kv;
    }
  }

  // Nonlinear cross section c of type `type` (bilinear flag `bilin`).
  static void cross_section(int c, int type, int bilin = 0) {
    auto& P = PROPIN;
    P.NCROSS = std::max(P.NCROSS, c);
    P.XSNONLIN(c) = 1;
    P.XSNLTYPE(c) = type;
    P.XSBILIN(c) = bilin;
  }

  // Curve j of cross section c about axis a (section 18).
  static void xs_curve(int c, int a, int j, double load, Pts pts) {
    auto& I = MCURVIN;
    I.NMCXS1 = std::max(I.NMCXS1, c);
    I.MCXNCURV(c, a) = std::max(I.MCXNCURV(c, a), j);
    I.MCXAXLD(c, a, j) = load;
    I.MCXNPTS(c, a, j) = static_cast<int>(pts.size());
    int k = 0;
    for (const auto& [m, kv] : pts) {
      ++k;
      I.MCXMOM(c, a, j, k) = m;
      I.MCXCURV(c, a, j, k) = kv;
    }
  }

  // Second point list of curve j of cross section c about axis a (section 19).
  static void xs_second(int c, int a, int j, int i1, int i2, Pts pts) {
    auto& I = MCURVIN;
    I.NMCXS2 = std::max(I.NMCXS2, c);
    I.BLXNCURV(c, a) = std::max(I.BLXNCURV(c, a), j);
    I.BLXIY1(c, a, j) = i1;
    I.BLXIY2(c, a, j) = i2;
    I.BLXNPTS(c, a, j) = static_cast<int>(pts.size());
    int k = 0;
    for (const auto& [m, kv] : pts) {
      ++k;
      I.BLXMOM(c, a, j, k) = m;
      I.BLXCURV(c, a, j, k) = kv;
    }
  }

  // Pile property 1 with one section naming set sz about z and sy about y.
  static void section_uses(int sz, int sy = 0) {
    PROPIN.NPROPIN = 1;
    PILESECT.NSECT(1) = 1;
    PILESECT.IEIDXZ(1, 1) = sz;
    PILESECT.IEIDXY(1, 1) = sy;
  }

  // TABLE J as the echo runs it: "" when the run goes on, else the message
  // of the refused run (code 90).
  static std::string refusal() {
    int code = 0;
    echo_mc_sets(code);
    if (code == 0) return "";
    EXPECT_EQ(code, CODE_INPUT_REFUSED);
    return std::string(RUNSTATE.ERRMSG.trimmed());
  }

  std::string echo_;
  std::string list_;
};

std::string blanks(int n) {
  return std::string(static_cast<std::size_t>(n), ' ');
}

// ---------------------------------------------------------------- the echo

TEST_F(TableJ, EchoOfUserSetsInKips) {
  // US units with forces in kips: loads and moments divided by 1000,
  // curvatures as stored; a set without curves prints its count only.
  ANLFLAGS.IFORCEK = 1;
  UNITLAB(1, 1);
  user_curve(1, 1, 100000.0, {{0.0, 0.0}, {2.5e6, 2.5e-4}, {2.5e6, 0.05}});
  user_curve(1, 2, -50000.0, {{0.0, 0.0}, {1.2e6, 1.0e-3}, {1.2e6, 0.02}});
  MCURVIN.NMCUSER = 2;  // set 2 has no curve
  build_mc_tables(ECHOFILE);

  const std::string heading1 = blanks(12) + "POINT" + blanks(14) + "MOMENT" + blanks(13) + "CURVATURE";
  const std::string heading2 = blanks(12) + blanks(5) + blanks(13) + "KIPS-IN" + blanks(13) + "RADIAN/IN";
  const auto point = [](int k, const char* m, const char* cv) {
    return blanks(10) + "    " + std::to_string(k) + blanks(11) + m + blanks(9) + cv + " ";
  };
  const std::vector<std::string> want = {
      "",
      "",
      "",
      "     * TABLE J *   MOMENT CURVATURE SETS    ",
      "",
      "",
      "       USER DEFINED MOMENT CURVATURE",
      "",
      "       NUM OF SETS :  2",
      "",
      "",
      "       CURVE SET  1          NUM OF CURVES  2",
      "",
      "",
      "        CURVE  1              AXIAL LOAD     0.100E+03KIPS",
      "",
      heading1,
      heading2,
      point(1, "     0.00000", "     0.00000"),
      point(2, "     2500.00", " 2.50000E-04"),  // 2500 kip-in: F12.2; 2.5e-4 below 0.01: exponent form
      point(3, "     2500.00", "   0.0500000"),  // 0.05: n + 2 = 7 decimals
      "",
      "        CURVE  2              AXIAL LOAD    -0.500E+02KIPS",
      "",
      heading1,
      heading2,
      point(1, "     0.00000", "     0.00000"),
      point(2, "     1200.00", " 1.00000E-03"),
      point(3, "     1200.00", "   0.0200000"),
      "",
      "",
      "       CURVE SET  2          NUM OF CURVES  0",
      "",
  };
  EXPECT_EQ(lines(), want);
}

TEST_F(TableJ, EchoLabelsOfTheSiSystem) {
  GRPSCAL.IUNSYS = 2;
  UNITLAB(-1, 0);
  user_curve(1, 1, 250.0, {{0.0, 0.0}, {320.5, 0.0125}});
  build_mc_tables(ECHOFILE);
  const auto got = lines();
  ASSERT_EQ(got.size(), 20u);
  EXPECT_EQ(got[14], "        CURVE  1              AXIAL LOAD     0.250E+03  KN");
  EXPECT_EQ(got[17], blanks(12) + blanks(5) + blanks(13) + "  KN- M" + blanks(13) + "RADIAN/ M");
  EXPECT_EQ(got[19], blanks(10) + "    2" + blanks(11) + "     320.500" + blanks(9) + "   0.0125000 ");
}

TEST_F(TableJ, NoUserSetsGiveOnlyTheHeading) {
  build_mc_tables(ECHOFILE);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "", "     * TABLE J *   MOMENT CURVATURE SETS    "}));
  EXPECT_EQ(MCTABLES.NMCSET, 0);
}

TEST_F(TableJ, WithoutNonlinearRigidityOnlyTheSectionSetsAreBuiltAndTheListingCopied) {
  // KEIOPT 0: no heading and no user set, but the set of the nonlinear cross
  // section (numbered after the user set) is built and the listing copied,
  // each line up to its last non-blank character.
  GRPDATA.KEIOPT = 0;
  user_curve(1, 1, 0.0, {{0.0, 0.0}, {10.0, 0.1}});
  cross_section(1, 2);
  xs_curve(1, 1, 1, 5.0, {{0.0, 0.0}, {7.0, 0.01}, {9.0, 0.03}});
  listing("M-PHI LISTING   \n\n   INDENTED LINE  \n   \nLAST");
  build_mc_tables(ECHOFILE);

  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "       INTERNALLY GENERATED MOMENT CURVATURE", "",
                                               "M-PHI LISTING", "", "   INDENTED LINE", "", "LAST"}));
  const auto& T = MCTABLES;
  EXPECT_EQ(T.NMCSET, 1) << "NMCSET keeps the number of user sets";
  EXPECT_EQ(T.MCNCURV(1), 0) << "the user set is not built";
  EXPECT_EQ(T.MCNCURV(2), 1);
  EXPECT_EQ(T.MCAXLOAD(2, 1), 5.0);
  EXPECT_EQ(T.MCNPTS(2, 1), 3);
  EXPECT_EQ(T.MCMOM(2, 1, 3), 9.0);
  EXPECT_EQ(T.MCCURV(2, 1, 2), 0.01);
  EXPECT_EQ(T.IBILIN(2), 0);
  EXPECT_EQ(T.MCCAPSET(2), 0);
}

TEST_F(TableJ, ListingLinesAreCutAt256Characters) {
  GRPDATA.KEIOPT = 0;
  cross_section(1, 1);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}});
  const std::string longline = std::string(250, 'A') + "BCDEFGHIJK";
  listing(longline + "\n");
  build_mc_tables(ECHOFILE);
  const auto got = lines();
  ASSERT_EQ(got.size(), 5u);
  EXPECT_EQ(got[4], longline.substr(0, 256));
}

TEST_F(TableJ, EmptyListingGivesOnlyItsHeading) {
  GRPDATA.KEIOPT = 0;
  cross_section(1, 1);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}});
  build_mc_tables(ECHOFILE);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "       INTERNALLY GENERATED MOMENT CURVATURE", ""}));
}

TEST_F(TableJ, TypeTenSectionsAddNoSetAndNoListing) {
  GRPDATA.KEIOPT = 0;
  cross_section(1, 10);
  MCURVIN.NMCXS1 = 1;
  listing("NOT COPIED\n");
  build_mc_tables(ECHOFILE);
  EXPECT_TRUE(lines().empty());
}

// ---------------------------------------------------------------- sets of the cross sections

TEST_F(TableJ, SpaceSectionsAddTwoSetsEachInThePileSectionNumbering) {
  // Sections 1 (type 3) and 3 (type 5) have sets of their own, z before y;
  // section 2 (type 10) names user sets. The user set comes first.
  ANLFLAGS.NDIM = 3;
  user_curve(1, 1, 0.0, {{0.0, 0.0}, {1.0, 0.5}});
  cross_section(1, 3);
  cross_section(2, 10);
  cross_section(3, 5);
  xs_curve(1, 1, 1, 11.0, {{0.0, 0.0}, {1.0, 1.0}});
  xs_curve(1, 2, 1, 12.0, {{0.0, 0.0}, {1.0, 1.0}});
  xs_curve(1, 2, 2, 13.0, {{0.0, 0.0}, {1.0, 1.0}});
  xs_curve(3, 1, 1, 31.0, {{0.0, 0.0}, {1.0, 1.0}});
  xs_curve(3, 2, 1, 32.0, {{0.0, 0.0}, {1.0, 1.0}});
  build_mc_tables(ECHOFILE);

  const auto& T = MCTABLES;
  EXPECT_EQ(T.MCAXLOAD(2, 1), 11.0) << "section 1 about z";
  EXPECT_EQ(T.MCNCURV(3), 2) << "section 1 about y";
  EXPECT_EQ(T.MCAXLOAD(3, 2), 13.0);
  EXPECT_EQ(T.MCAXLOAD(4, 1), 31.0) << "section 3 about z: section 2 added none";
  EXPECT_EQ(T.MCAXLOAD(5, 1), 32.0) << "section 3 about y";
  EXPECT_EQ(T.MCNCURV(6), 0);

  // The section table names the same sets.
  number_section_mc_sets();
  EXPECT_EQ(PROPIN.XSMCZ(1), 2);
  EXPECT_EQ(PROPIN.XSMCY(1), 3);
  EXPECT_EQ(PROPIN.XSMCZ(3), 4);
  EXPECT_EQ(PROPIN.XSMCY(3), 5);
}

TEST_F(TableJ, BilinearFormOfSymmetricSectionCurvesIsPointsOneYieldAndLast) {
  cross_section(1, 1, 1);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}, {100.0, 0.001}, {150.0, 0.004}});
  xs_second(1, 1, 1, 3, 0,
            {{0.0, 0.0}, {60.0, 0.0004}, {120.0, 0.0008}, {130.0, 0.002}, {135.0, 0.003}, {140.0, 0.004}});
  build_mc_tables(ECHOFILE);
  const auto& T = MCTABLES;
  EXPECT_EQ(T.IBILIN(1), 1);
  EXPECT_EQ(T.NPTSBL(1, 1), 3);
  const double m[] = {0.0, 120.0, 140.0};
  const double k[] = {0.0, 0.0008, 0.004};
  for (int p = 1; p <= 3; ++p) {
    EXPECT_EQ(T.MOMBL(1, 1, p), m[p - 1]) << p;
    EXPECT_EQ(T.CURVBL(1, 1, p), k[p - 1]) << p;
  }
  EXPECT_EQ(T.MCCAPSET(1), 1);
  EXPECT_EQ(T.MCCAPCV1(1, 1), 0.0008);
  EXPECT_EQ(T.MCCAPM1(1, 1), 120.0);
  EXPECT_EQ(T.MCCAPCV2(1, 1), 0.0) << "no second capacity pair for symmetric curves";
  EXPECT_EQ(T.MCNPTS(1, 1), 3) << "the table curve is the section-18 curve";
  EXPECT_EQ(T.MCMOM(1, 1, 2), 100.0);
}

TEST_F(TableJ, BilinearFormOfNonSymmetricSectionCurvesInsertsTheOrigin) {
  GRPDATA.KNONSYM = 1;
  cross_section(1, 1, 1);
  xs_curve(1, 1, 1, 0.0, {{-90.0, -0.003}, {0.0, 0.0}, {150.0, 0.004}});
  xs_second(1, 1, 1, 2, 5,
            {{-90.0, -0.003},
             {-80.0, -0.001},
             {-10.0, -0.0001},
             {10.0, 0.0001},
             {120.0, 0.0008},
             {130.0, 0.002},
             {140.0, 0.004}});
  build_mc_tables(ECHOFILE);
  const auto& T = MCTABLES;
  EXPECT_EQ(T.NPTSBL(1, 1), 5);
  const double m[] = {-90.0, -80.0, 0.0, 120.0, 140.0};
  const double k[] = {-0.003, -0.001, 0.0, 0.0008, 0.004};
  for (int p = 1; p <= 5; ++p) {
    EXPECT_EQ(T.MOMBL(1, 1, p), m[p - 1]) << p;
    EXPECT_EQ(T.CURVBL(1, 1, p), k[p - 1]) << p;
  }
  EXPECT_EQ(T.MCCAPCV1(1, 1), -0.001) << "negative yield point";
  EXPECT_EQ(T.MCCAPM1(1, 1), -80.0);
  EXPECT_EQ(T.MCCAPCV2(1, 1), 0.0008) << "positive yield point";
  EXPECT_EQ(T.MCCAPM2(1, 1), 120.0);
}

TEST_F(TableJ, KnonsymOtherThanOneBuildsTheSymmetricBilinearForm) {
  // A second list that holds a second yield index (left from a file read
  // as non-symmetric): only KNONSYM 1 takes it.
  struct {
    int knonsym;
    int npts;
  } cases[] = {{0, 3}, {2, 3}, {-1, 3}, {1, 5}};
  for (const auto& c : cases) {
    SetUp();
    GRPDATA.KNONSYM = c.knonsym;
    cross_section(1, 1, 1);
    xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}, {100.0, 0.001}, {150.0, 0.004}});
    xs_second(1, 1, 1, 2, 3, {{0.0, 0.0}, {120.0, 0.0008}, {130.0, 0.002}, {140.0, 0.004}});
    build_mc_tables(ECHOFILE);
    const auto& T = MCTABLES;
    EXPECT_EQ(T.NPTSBL(1, 1), c.npts) << "KNONSYM " << c.knonsym;
    EXPECT_EQ(T.MCCAPCV1(1, 1), 0.0008) << "KNONSYM " << c.knonsym;
    EXPECT_EQ(T.MCCAPCV2(1, 1), c.npts == 5 ? 0.002 : 0.0) << "KNONSYM " << c.knonsym;
    EXPECT_EQ(T.CURVBL(1, 1, 3), c.npts == 5 ? 0.0 : 0.004) << "KNONSYM " << c.knonsym;
    TearDown();
  }
}

TEST_F(TableJ, SectionWithoutBilinearFlagHasNoBilinearForm) {
  cross_section(1, 1, 0);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}, {100.0, 0.001}, {100.0, 0.004}});
  build_mc_tables(ECHOFILE);
  EXPECT_EQ(MCTABLES.IBILIN(1), 0) << "even a curve of bilinear shape";
  EXPECT_EQ(MCTABLES.MCCAPSET(1), 0);
}

// ---------------------------------------------------------------- bilinear test of the user sets

struct BilinCase {
  int knonsym;
  std::vector<std::pair<double, double>> pts;  // one curve; empty: the set has no curve
  int ibilin;
  const char* why;
};

TEST_F(TableJ, BilinearTestOfUserSets) {
  // clang-format off
  const BilinCase cases[] = {
      {0, {{0, 0}, {500, 0.001}, {500, 0.01}}, 1, "(0,0), (c1,M), (c2,M)"},
      {0, {{0, 0}, {500, 0.001}, {500, 0.01}, {500, 0.02}}, 0, "a fourth point"},
      {1, {{0, 0}, {500, 0.001}, {500, 0.01}}, 0, "three points with KNONSYM 1"},
      {0, {{0, 0}, {500, 0.001}, {500.0000001, 0.01}}, 0, "moments equal only nearly"},
      {0, {{0, 1e-12}, {500, 0.001}, {500, 0.01}}, 0, "first point off the origin"},
      {1, {{-400, -0.01}, {-400, -0.001}, {0, 0}, {500, 0.001}, {500, 0.01}}, 1, "five points, origin third"},
      {2, {{-400, -0.01}, {-400, -0.001}, {0, 0}, {500, 0.001}, {500, 0.01}}, 0, "KNONSYM 2 acts as 0: five points"},
      {2, {{0, 0}, {500, 0.001}, {500, 0.01}}, 1, "KNONSYM 2 acts as 0: three points"},
      {-1, {{0, 0}, {500, 0.001}, {500, 0.01}}, 1, "KNONSYM -1 acts as 0: three points"},
      {1, {{-400, -0.01}, {-300, -0.001}, {0, 0}, {500, 0.001}, {500, 0.01}}, 0, "moments 1-2 differ"},
      {1, {{-400, -0.01}, {-400, -0.001}, {1, 0}, {500, 0.001}, {500, 0.01}}, 0, "point 3 off the origin"},
      {0, {}, 1, "a set with no curve counts as bilinear"},
  };
  // clang-format on
  for (const BilinCase& c : cases) {
    SetUp();
    GRPDATA.KNONSYM = c.knonsym;
    MCURVIN.NMCUSER = 1;
    if (!c.pts.empty()) {
      auto& I = MCURVIN;
      I.MCUNCURV(1) = 1;
      I.MCUNPTS(1, 1) = static_cast<int>(c.pts.size());
      for (std::size_t k = 0; k < c.pts.size(); ++k) {
        I.MCUMOM(1, 1, static_cast<int>(k) + 1) = c.pts[k].first;
        I.MCUCURV(1, 1, static_cast<int>(k) + 1) = c.pts[k].second;
      }
    }
    build_mc_tables(ECHOFILE);
    const auto& T = MCTABLES;
    EXPECT_EQ(T.IBILIN(1), c.ibilin) << c.why;
    EXPECT_EQ(T.MCCAPSET(1), c.ibilin) << c.why;
    if (c.ibilin == 1 && !c.pts.empty()) {
      EXPECT_EQ(T.NPTSBL(1, 1), static_cast<int>(c.pts.size())) << c.why;
      EXPECT_EQ(T.MOMBL(1, 1, 2), c.pts[1].first) << c.why;
      EXPECT_EQ(T.MCCAPCV1(1, 1), c.pts[1].second) << c.why;
      EXPECT_EQ(T.MCCAPCV2(1, 1), c.pts.size() == 5 ? c.pts[3].second : 0.0) << c.why;
    }
    if (c.ibilin == 0) {
      EXPECT_EQ(T.NPTSBL(1, 1), 0) << c.why << ": nothing copied";
    }
    TearDown();
  }
}

// ---------------------------------------------------------------- refusals

struct RefuseCase {
  int knonsym;
  std::vector<std::vector<std::pair<double, double>>> curves;  // loads -1, +1, ... in order
  const char* expect;                                          // substring of the message; nullptr: accepted
  const char* why;
};

TEST_F(TableJ, SetsThatWouldDivideByZeroAreRefused) {
  using C = std::vector<std::pair<double, double>>;
  // clang-format off
  const RefuseCase cases[] = {
      {0, {C{{0, 0}}}, "curve 1: expected a second point after a first point at curvature 0, found 'a single point at curvature 0'",
       "one point at curvature 0: M(2)/K(2) has no point 2"},
      {0, {C{{0, 0}, {100, 0}, {200, 0.01}}}, "expected a non-zero curvature at point 2",
       "repeated zero curvature at points 1 and 2: M(2)/0"},
      {1, {C{{-100, -0.002}, {-50, -0.001}}}, "expected a point at zero or positive curvature, found 'largest curvature -0.001'",
       "all curvatures negative: zero curvature beyond the last point, M(n)/0"},
      {0, {}, "expected at least one moment-curvature curve, found '0 curves'", "a set without curves"},
      {0, {C{{0, 0}, {100, 0}, {100, 0.01}}}, "expected a positive yield curvature at zero axial load (point 2 of the bilinear form), found '0'",
       "bilinear, zero yield curvature"},
      {1, {C{{-200, -0.01}, {-200, -0.001}, {0, 0}, {200, 0}, {200, 0.01}}}, "(point 4 of the bilinear form), found '0'",
       "non-symmetric bilinear, zero yield curvature on the positive side"},
      {0, {C{{0, 0}, {100, 0.002}, {100, 0.01}}, C{{0, 0}, {100, -0.002}, {100, 0.01}}},
       "(point 2 of the bilinear form), found '0'", "yield curvatures that interpolate to 0 at zero axial load"},
      {1, {C{{-200, -0.01}, {-200, -0.001}, {0, 0}, {200, 0.001}, {200, 0.01}}}, nullptr,
       "negative-side capacity curvature of a non-symmetric section is legal"},
      {0, {C{{0, 0}, {100, 0.001}, {150, 0.001}, {200, 0.002}}}, nullptr,
       "a repeated curvature the rule never divides by"},
      {1, {C{{-100, -0.001}, {0, 0}}}, nullptr, "negative curvatures up to zero"},
      {0, {C{}}, nullptr, "a curve without points keeps the given EI"},
      {2, {C{{0, 0}, {100, 0}, {100, 0.01}}}, "(point 2 of the bilinear form), found '0'",
       "KNONSYM 2 acts as 0: a bilinear curve, checked on side 1"},
      {-1, {C{{0, 0}, {100, 0}, {100, 0.01}}}, "(point 2 of the bilinear form), found '0'",
       "KNONSYM -1 acts as 0: a bilinear curve, checked on side 1"},
  };
  // clang-format on
  for (const RefuseCase& c : cases) {
    SetUp();
    GRPDATA.KNONSYM = c.knonsym;
    MCURVIN.NMCUSER = 1;
    double load = -1.0;
    int j = 0;
    for (const auto& pts : c.curves) {
      ++j;
      auto& I = MCURVIN;
      I.MCUNCURV(1) = j;
      I.MCUAXLD(1, j) = load;
      load += 2.0;
      I.MCUNPTS(1, j) = static_cast<int>(pts.size());
      for (std::size_t k = 0; k < pts.size(); ++k) {
        I.MCUMOM(1, j, static_cast<int>(k) + 1) = pts[k].first;
        I.MCUCURV(1, j, static_cast<int>(k) + 1) = pts[k].second;
      }
    }
    section_uses(1);
    const std::string msg = refusal();
    if (c.expect == nullptr) {
      EXPECT_EQ(msg, "") << c.why;
    } else {
      EXPECT_NE(msg.find(c.expect), std::string::npos) << c.why << "\n  message: " << msg;
      EXPECT_NE(msg.find("moment-curvature set 1 (user set 1)"), std::string::npos) << msg;
    }
    TearDown();
  }
}

TEST_F(TableJ, RefusalNamesTheFileTheSectionAndTheSet) {
  FILENAMES.INPFILE = "model.inp";
  ANLFLAGS.NDIM = 3;
  cross_section(1, 4);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}, {10.0, 0.001}});
  xs_curve(1, 2, 1, 0.0, {{0.0, 0.0}});  // about y: one point at curvature 0
  section_uses(1, 2);
  build_mc_tables(ECHOFILE);
  try {
    check_mc_sets();
    FAIL() << "not refused";
  } catch (const seqio::IoError& e) {
    EXPECT_STREQ(e.what(),
                 "model.inp: pile property 1, section 1, bending about y: moment-curvature set 2 "
                 "(cross section 1 about y), curve 1: expected a second point after a first point at "
                 "curvature 0, found 'a single point at curvature 0'");
  }
  // The echo's step turns it into the refused-run path with that message,
  // after TABLE J has been written.
  const std::string msg = refusal();
  EXPECT_EQ(msg.rfind("model.inp: pile property 1, section 1, bending about y: moment-curvature set 2", 0),
            0u)
      << msg;
}

TEST_F(TableJ, SectionSetWithoutCurveDataIsRefusedWhenUsed) {
  // Cross section 2 is nonlinear but section 18 stops at item 1: its set is
  // numbered but has no curve.
  cross_section(1, 1);
  cross_section(2, 1);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}, {10.0, 0.001}});
  section_uses(2);
  const std::string msg = refusal();
  EXPECT_NE(msg.find("moment-curvature set 2 (cross section 2 about z): expected at least one"),
            std::string::npos)
      << msg;
}

TEST_F(TableJ, OnlySetsTheAnalysisEvaluatesAreChecked) {
  // A faulty user set no section names.
  user_curve(1, 1, 0.0, {{0.0, 0.0}});
  user_curve(2, 1, 0.0, {{0.0, 0.0}, {10.0, 0.001}});
  section_uses(2);
  EXPECT_EQ(refusal(), "") << "unused set";

  // Without nonlinear rigidity the sets are never evaluated.
  SetUp();
  GRPDATA.KEIOPT = 0;
  cross_section(1, 1);
  xs_curve(1, 1, 1, 0.0, {{0.0, 0.0}});
  section_uses(1);
  EXPECT_EQ(refusal(), "") << "KEIOPT 0";

  // In the plane only the sets about z are evaluated: the y column of a
  // type-10 section is not read there.
  SetUp();
  user_curve(1, 1, 0.0, {{0.0, 0.0}, {10.0, 0.001}});
  section_uses(1, 999);
  EXPECT_EQ(refusal(), "") << "plane: IEIDXY not used";
}

// ---------------------------------------------------------------- reset

TEST_F(TableJ, ResetClearsTheTablesOfAnEarlierRun) {
  // The block is cleared by handing back its pages: its value-initialised
  // state must be all zero bytes, and nothing of an earlier run may remain.
  auto& T = MCTABLES;
  T.NMCSET = 4;
  T.MCNCURV(150) = 25;
  T.MCMOM(150, 25, 400) = 1.5;
  T.MCCAPM2(1, 1) = -2.0;
  reset_blocks();
  EXPECT_EQ(T.NMCSET, 0);
  EXPECT_EQ(T.MCNCURV(150), 0);
  EXPECT_EQ(T.MCMOM(150, 25, 400), 0.0);
  EXPECT_EQ(T.MCCAPM2(1, 1), 0.0);

  const auto fresh = std::make_unique<MCTABLES_t>();
  const auto* b = reinterpret_cast<const unsigned char*>(fresh.get());
  std::size_t nonzero = 0;
  for (std::size_t i = 0; i < sizeof(MCTABLES_t); ++i) nonzero += b[i] != 0;
  EXPECT_EQ(nonzero, 0u);
}

}  // namespace
}  // namespace klova
