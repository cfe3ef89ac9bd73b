// Sections 11 to 22 of the input data file: what each section stores, the
// order and presence of the sections, and the refusal of bad files.
//
// Each test writes a small file that starts at the first of these sections,
// opens it on the input unit, sets the control-line switches and the cross
// sections that sections 1 to 10 would have left, and runs read_curve_sections and
// the deferred index checks as READINP does.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "input/inputread.hpp"
#include "input/readcurves.hpp"
#include "model/blocks.hpp"
#include "model/blocks_reset.hpp"
#include "model/curveblocks.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

namespace fs = std::filesystem;

// Every curve block as in a fresh process, as the run driver leaves them
// before a run: the reader may rely on zero counts and empty tables.
void reset_curveblocks() {
  renew_block(PYREQUEST);
  renew_block(PYCURVIN);
  renew_block(USERPYC);
  renew_block(AXTABLES);
  renew_block(TQTABLES);
  renew_zero_block(MCURVIN);
  renew_block(PYMODTAB);
  renew_block(SOILMOVE);
  renew_block(CURVOPTS);
}

constexpr int kIn = InputReader::INUNIT;
constexpr int kLog = InputReader::LOGUNIT;

std::string slurp(const fs::path& p) {
  std::ifstream f(p, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

class ReadCurves : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() /
           ("klova_readcurves_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir_);
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    reset_curveblocks();
    // A plane model with 3 arrangement rows and no cross sections, every
    // optional section off.
    ANLFLAGS.NDIM = 2;
    ANLFLAGS.KUSERPY = 0;
    ANLFLAGS.KUSERTQ = 0;
    RUNOPTS.PRNTPY = 0;
    RUNOPTS.KUSERAX = 0;
    GRPDATA.KNONSYM = 0;
    GRPSCAL.NROWS2D = 3;
    GRPSCAL.NROWS3D = 3;
    PROPIN.NCROSS = 0;
  }
  void TearDown() override {
    seqio::close(kIn);
    seqio::close(kLog);
    int code = 0;
    FREEWRK(code);
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }

  // Cross section c: nonlinear of type `type` (0: elastic) with bilinear flag.
  void cross_section(int c, int type, int bilin = 0) {
    PROPIN.NCROSS = std::max(PROPIN.NCROSS, c);
    PROPIN.XSNONLIN(c) = type != 0 ? 1 : 0;
    PROPIN.XSNLTYPE(c) = type;
    PROPIN.XSBILIN(c) = bilin;
  }

  // Reads `text` as sections 11 to 22, then the deferred checks.
  void read(const std::string& text) {
    const fs::path in = dir_ / "input.dat";
    std::ofstream(in, std::ios::binary) << text;
    seqio::open(kIn, in.string());
    seqio::open(kLog, (dir_ / "run.log").string());
    InputReader reader;
    read_curve_sections(reader);
    reader.check_deferred();
    seqio::close(kIn);
    seqio::close(kLog);
  }

  // The message of the IoError that reading `text` gives ("" when none).
  std::string refusal(const std::string& text) {
    try {
      read(text);
    } catch (const seqio::IoError& e) {
      return e.what();
    }
    return "";
  }

  std::string log() const { return slurp(dir_ / "run.log"); }

  fs::path dir_;
};

// The two always-present sections alone: 13 (axial list) and 17 (user
// moment-curvature sets). Nothing after section 17 is read, and NMOVE is
// cleared whatever an earlier run left.
TEST_F(ReadCurves, MinimalFileReadsSections13And17Only) {
  SOILMOVE.NMOVE = 7;
  read("AXIAL LIST\n2\n1\n3\nMC SETS\n0\nnot read: no optional section is on\n");
  EXPECT_EQ(AXTABLES.NAXGLIST, 2);
  EXPECT_EQ(PILEARR.AXGENLIST(1), 1);
  EXPECT_EQ(PILEARR.AXGENLIST(2), 3);
  EXPECT_EQ(MCURVIN.NMCUSER, 0);
  EXPECT_EQ(SOILMOVE.NMOVE, 0);
  EXPECT_NE(log().find("     READING AXIAL LIST"), std::string::npos);
  EXPECT_NE(log().find("     READING MC SETS"), std::string::npos);
}

// NPYREQ = 2, the first request with the default deflections and the second
// with 3: groups 11.1, 11.2, 11.3, 11.2, 11.3, 11.4. Depths stay as read.
TEST_F(ReadCurves, PrintedCurveRequests) {
  RUNOPTS.PRNTPY = 1;
  read("PRINTED P-Y\n2\n1 5.5\n0\n3, 12.0   trailing words are skipped\n3\n0.1 0.2\n0.4\n"
       "AXIAL LIST\n0\nMC SETS\n0\n");
  EXPECT_EQ(PYREQUEST.NPYREQ, 2);
  EXPECT_EQ(PYREQUEST.PYRQPILE(1), 1);
  EXPECT_DOUBLE_EQ(PYREQUEST.PYRQDEPTH(1), 5.5);
  EXPECT_EQ(PYREQUEST.PYRQNPT(1), 0);
  EXPECT_EQ(PYREQUEST.PYRQPILE(2), 3);
  EXPECT_DOUBLE_EQ(PYREQUEST.PYRQDEPTH(2), 12.0);
  EXPECT_EQ(PYREQUEST.PYRQNPT(2), 3);
  EXPECT_DOUBLE_EQ(PYREQUEST.PYRQY(2, 1), 0.1);
  EXPECT_DOUBLE_EQ(PYREQUEST.PYRQY(2, 2), 0.2);
  EXPECT_DOUBLE_EQ(PYREQUEST.PYRQY(2, 3), 0.4);
  EXPECT_EQ(AXTABLES.NAXGLIST, 0);
}

// Two sets: the first with curves of 2 and 3 points, the second with two
// curves of one point. The set numbers are stored as read; the sets go by
// position.
TEST_F(ReadCurves, UserPyCurves) {
  ANLFLAGS.KUSERPY = 1;
  read("USER P-Y\n2\n7 2\n0.0\n2\n0 0\n100 0.5\n10.0\n3\n0 0\n50 0.1\n80 1.0\n9 2\n1.5\n1\n7 0.2\n3.0\n1\n8 0.2\n"
       "AXIAL LIST\n0\nMC SETS\n0\n");
  const auto& P = PYCURVIN;
  EXPECT_EQ(P.NPYSETS, 2);
  EXPECT_EQ(P.PYISETNO(1), 7);
  EXPECT_EQ(P.PYINCURV(1), 2);
  EXPECT_DOUBLE_EQ(P.PYIDEPTH(1, 2), 10.0);
  EXPECT_EQ(P.PYINPTS(1, 1), 2);
  EXPECT_EQ(P.PYINPTS(1, 2), 3);
  EXPECT_DOUBLE_EQ(P.PYIP(1, 1, 2), 100.0);  // p before y on each point line
  EXPECT_DOUBLE_EQ(P.PYIY(1, 1, 2), 0.5);
  EXPECT_DOUBLE_EQ(P.PYIP(1, 2, 3), 80.0);
  EXPECT_DOUBLE_EQ(P.PYIY(1, 2, 3), 1.0);
  EXPECT_EQ(P.PYISETNO(2), 9);
  EXPECT_EQ(P.PYINCURV(2), 2);
  EXPECT_EQ(P.PYINPTS(2, 2), 1);
  EXPECT_DOUBLE_EQ(P.PYIP(2, 2, 1), 8.0);
}

// Space: section 14 follows section 13. Plane: section 14 is absent, so a
// torque list in the file is taken for the next present section.
TEST_F(ReadCurves, TorqueListOnlyInSpace) {
  ANLFLAGS.NDIM = 3;
  read("AXIAL LIST\n1\n2\nTORQUE LIST\n2\n3\n1\nMC SETS\n0\n");
  EXPECT_EQ(TQTABLES.NTQGLIST, 2);
  EXPECT_EQ(PILEARR.TQGENLIST(1), 3);
  EXPECT_EQ(PILEARR.TQGENLIST(2), 1);

  reset_curveblocks();
  ANLFLAGS.NDIM = 2;
  read("AXIAL LIST\n1\n2\nTORQUE LIST\n0\n");
  EXPECT_EQ(TQTABLES.NTQGLIST, 0);
  EXPECT_EQ(MCURVIN.NMCUSER, 0);
  EXPECT_NE(log().find("     READING TORQUE LIST"), std::string::npos);  // read as section 17's header
}

// User axial and torque curves; a curve with 0 points reads group 15.2 only.
TEST_F(ReadCurves, UserAxialAndTorqueCurves) {
  ANLFLAGS.NDIM = 3;
  RUNOPTS.KUSERAX = 1;
  ANLFLAGS.KUSERTQ = 1;
  read("AXIAL LIST\n0\nTORQUE LIST\n0\n"
       "USER AXIAL\n2\n5 0\n6 2\n-10 -0.2\n20 0.3\n"
       "USER TORQUE\n1\n1 3\n-5 -0.01\n0 0\n5 0.01\n"
       "MC SETS\n0\n");
  const auto& A = AXTABLES;
  EXPECT_EQ(A.NAXUSER, 2);
  EXPECT_EQ(A.AXUNO(1), 5);
  EXPECT_EQ(A.AXUNPTS(1), 0);
  EXPECT_EQ(A.AXUNO(2), 6);
  EXPECT_EQ(A.AXUNPTS(2), 2);
  EXPECT_DOUBLE_EQ(A.AXULOAD(2, 1), -10.0);  // load before displacement
  EXPECT_DOUBLE_EQ(A.AXUDISP(2, 1), -0.2);
  EXPECT_DOUBLE_EQ(A.AXULOAD(2, 2), 20.0);
  EXPECT_DOUBLE_EQ(A.AXUDISP(2, 2), 0.3);
  const auto& T = TQTABLES;
  EXPECT_EQ(T.NTQUSER, 1);
  EXPECT_EQ(T.TQUNPTS(1), 3);
  EXPECT_DOUBLE_EQ(T.TQUTORQ(1, 3), 5.0);  // torque before rotation
  EXPECT_DOUBLE_EQ(T.TQUROT(1, 3), 0.01);
}

// One user moment-curvature set of two curves.
TEST_F(ReadCurves, UserMomentCurvatureSets) {
  read("AXIAL LIST\n0\nMC SETS\n1\n4 2\n100.0\n0 2\n0 0\n50 0.001\n-200\n0 1\n70 0.002\n");
  const auto& M = MCURVIN;
  EXPECT_EQ(M.NMCUSER, 1);
  EXPECT_EQ(M.MCUSETNO(1), 4);
  EXPECT_EQ(M.MCUNCURV(1), 2);
  EXPECT_DOUBLE_EQ(M.MCUAXLD(1, 1), 100.0);
  EXPECT_EQ(M.MCUNPTS(1, 1), 2);
  EXPECT_DOUBLE_EQ(M.MCUMOM(1, 1, 2), 50.0);
  EXPECT_DOUBLE_EQ(M.MCUCURV(1, 1, 2), 0.001);
  EXPECT_DOUBLE_EQ(M.MCUAXLD(1, 2), -200.0);
  EXPECT_EQ(M.MCUNPTS(1, 2), 1);
  EXPECT_DOUBLE_EQ(M.MCUMOM(1, 2, 1), 70.0);
}

// Sections 18 and 19 in the plane with KNONSYM = 0: per curve the groups b,
// c, (e,) g and the points. Item 1 is elastic (read, not used), item 2 a
// bilinear nonlinear section. The curve counts about y of section 19 are
// cleared in the plane.
TEST_F(ReadCurves, NonlinearCurvesPlaneSymmetric) {
  cross_section(1, 0);
  cross_section(2, 2, 1);
  MCURVIN.BLXNCURV(1, 2) = 9;
  MCURVIN.BLXNCURV(2, 2) = 9;
  read("AXIAL LIST\n0\nMC SETS\n0\n"
       "NL CURVES\n2\n"
       "0 0\n"                                      // item 1 about z: no curve
       "0 1\n500.0\n1.5\n0 3\n0 0\n10 0.01\n12 0.05\n"  // item 2: b, c, g, 3 points
       "BILINEAR\n2\n"
       "0 0\n"
       "0 1\n0.0\n2.5\n2\n0 3\n0 0\n11 0.01\n11 0.05\n");  // b, c, e, g, 3 points
  const auto& M = MCURVIN;
  EXPECT_EQ(M.NMCXS1, 2);
  EXPECT_EQ(M.MCXNCURV(1, 1), 0);
  EXPECT_EQ(M.MCXNCURV(2, 1), 1);
  EXPECT_DOUBLE_EQ(M.MCXAXLD(2, 1, 1), 500.0);
  EXPECT_EQ(M.MCXNPTS(2, 1, 1), 3);
  EXPECT_DOUBLE_EQ(M.MCXMOM(2, 1, 1, 3), 12.0);
  EXPECT_DOUBLE_EQ(M.MCXCURV(2, 1, 1, 3), 0.05);
  EXPECT_EQ(M.NMCXS2, 2);
  EXPECT_EQ(M.BLXNCURV(2, 1), 1);
  EXPECT_EQ(M.BLXIY1(2, 1, 1), 2);
  EXPECT_EQ(M.BLXNPTS(2, 1, 1), 3);
  EXPECT_DOUBLE_EQ(M.BLXMOM(2, 1, 1, 2), 11.0);
  EXPECT_EQ(M.BLXNCURV(1, 2), 0);
  EXPECT_EQ(M.BLXNCURV(2, 2), 0);
}

// Any KNONSYM other than 1 reads sections 18 and 19 as 0 does: no group d or
// f, and no second yield index to check. The file below is one of KNONSYM 0;
// read as non-symmetric its counts would fall on the wrong lines.
TEST_F(ReadCurves, KnonsymOtherThanOneReadsNoGroupsDOrF) {
  for (const int knonsym : {2, -1}) {
    SCOPED_TRACE(knonsym);
    TearDown();  // a fresh fixture for each value
    SetUp();
    GRPDATA.KNONSYM = knonsym;
    cross_section(1, 2, 1);
    EXPECT_EQ(refusal("AXIAL LIST\n0\nMC SETS\n0\n"
                      "NL CURVES\n1\n"
                      "0 1\n500.0\n1.5\n0 3\n0 0\n10 0.01\n12 0.05\n"
                      "BILINEAR\n1\n"
                      "0 1\n0.0\n2.5\n2\n0 3\n0 0\n11 0.01\n11 0.05\n"),
              "");
    const auto& M = MCURVIN;
    EXPECT_EQ(M.MCXNPTS(1, 1, 1), 3);
    EXPECT_DOUBLE_EQ(M.MCXMOM(1, 1, 1, 3), 12.0);
    EXPECT_EQ(M.BLXIY1(1, 1, 1), 2);
    EXPECT_EQ(M.BLXIY2(1, 1, 1), 0) << "group f is not read";
    EXPECT_EQ(M.BLXNPTS(1, 1, 1), 3);
    EXPECT_DOUBLE_EQ(M.BLXCURV(1, 1, 1, 3), 0.05);
  }
}

// Space with KNONSYM = 1: each item lists z then y, and each curve adds the
// groups d and (section 19) f.
TEST_F(ReadCurves, NonlinearCurvesSpaceNonSymmetric) {
  ANLFLAGS.NDIM = 3;
  GRPDATA.KNONSYM = 1;
  cross_section(1, 7, 1);
  read("AXIAL LIST\n0\nTORQUE LIST\n0\nMC SETS\n0\n"
       "NL CURVES\n1\n"
       "0 1\n10.0\n0\n0\n0 2\n-5 -0.1\n5 0.1\n"    // about z: b, c, d, g, points
       "0 1\n20.0\n0\n0\n0 2\n-6 -0.2\n6 0.2\n"    // about y
       "BILINEAR\n1\n"
       "0 1\n0\n0\n0\n1\n5\n0 5\n-5 -0.1\n-5 -0.05\n0 0\n5 0.05\n5 0.1\n"   // z: b c d e f g
       "0 1\n0\n0\n0\n2\n4\n0 5\n-6 -0.2\n-6 -0.1\n0 0\n6 0.1\n6 0.2\n");  // y
  const auto& M = MCURVIN;
  EXPECT_DOUBLE_EQ(M.MCXAXLD(1, 1, 1), 10.0);
  EXPECT_DOUBLE_EQ(M.MCXAXLD(1, 2, 1), 20.0);
  EXPECT_DOUBLE_EQ(M.MCXMOM(1, 2, 1, 2), 6.0);
  EXPECT_EQ(M.BLXIY1(1, 1, 1), 1);
  EXPECT_EQ(M.BLXIY2(1, 1, 1), 5);
  EXPECT_EQ(M.BLXIY1(1, 2, 1), 2);
  EXPECT_EQ(M.BLXIY2(1, 2, 1), 4);
  EXPECT_EQ(M.BLXNCURV(1, 2), 1);
  EXPECT_EQ(M.BLXNPTS(1, 2, 1), 5);
  EXPECT_DOUBLE_EQ(M.BLXCURV(1, 2, 1, 5), 0.2);
}

// Modification factor sets of 3 and 5 points, each with its own count.
TEST_F(ReadCurves, ModificationFactorSets) {
  PYMODTAB.PYMODFLAG = 1;
  read("AXIAL LIST\n0\nMC SETS\n0\nFACTORS\n2\n1 3\n0 1 1\n5 0.8 1\n10 0.5 1.2\n"
       "2 5\n0 1 1\n1 1 1\n2 1 1\n3 1 1\n40 0.25 2\n");
  const auto& T = PYMODTAB;
  EXPECT_EQ(T.NPYMOD, 2);
  EXPECT_EQ(T.PYMNPTS(1), 3);
  EXPECT_DOUBLE_EQ(T.PYMDEPTH(1, 3), 10.0);
  EXPECT_DOUBLE_EQ(T.PYMPFAC(1, 3), 0.5);
  EXPECT_DOUBLE_EQ(T.PYMYFAC(1, 3), 1.2);
  EXPECT_EQ(T.PYMSETNO(2), 2);
  EXPECT_EQ(T.PYMNPTS(2), 5);
  EXPECT_DOUBLE_EQ(T.PYMDEPTH(2, 5), 40.0);
  EXPECT_DOUBLE_EQ(T.PYMPFAC(2, 5), 0.25);
}

// The profile as read, its kept copy and the current-case copy.
TEST_F(ReadCurves, SoilMovementProfileAndCopies) {
  SOILMOVE.KMOVE = 1;
  read("AXIAL LIST\n0\nMC SETS\n0\nSOIL MOVEMENT\n2\n0 0.5 0.1\n20 0 -0.2\n");
  const auto& S = SOILMOVE;
  EXPECT_EQ(S.NMOVE, 2);
  EXPECT_DOUBLE_EQ(S.SMVDEPTH(2), 20.0);
  for (int k = 1; k <= 2; ++k) {
    EXPECT_EQ(S.SMVYKEEP(k), S.SMVY(k));
    EXPECT_EQ(S.SMVZKEEP(k), S.SMVZ(k));
    EXPECT_EQ(S.SMVYCASE(k), S.SMVY(k));
    EXPECT_EQ(S.SMVZCASE(k), S.SMVZ(k));
  }
  EXPECT_DOUBLE_EQ(S.SMVY(1), 0.5);
  EXPECT_DOUBLE_EQ(S.SMVZ(2), -0.2);
}

// Section 22: CURVKPY = 0 with the second list (22.4 right after 22.1);
// both lists (CURVNPY keeps the first count); a slash ending group 22.1
// early keeps the switches it did not reach.
TEST_F(ReadCurves, CurveFileOptions) {
  CURVOPTS.CURVFILE = 1;
  read("AXIAL LIST\n0\nMC SETS\n0\nCURVE FILE\n10 0 1\n2\n0.5\n1.5\n");
  EXPECT_EQ(CURVOPTS.CURVNDIV, 10);
  EXPECT_EQ(CURVOPTS.CURVNPY, 0);
  EXPECT_EQ(PYREQUEST.CURVNLST2, 2);
  EXPECT_DOUBLE_EQ(PYREQUEST.CURVLIST2(2), 1.5);

  read("AXIAL LIST\n0\nMC SETS\n0\nCURVE FILE\n20 1 1\n3\n0.1\n0.2\n0.3\n1\n9.0\n");
  EXPECT_EQ(CURVOPTS.CURVNDIV, 20);
  EXPECT_EQ(CURVOPTS.CURVNPY, 3);
  EXPECT_DOUBLE_EQ(CURVOPTS.CURVYLIST(3), 0.3);
  EXPECT_EQ(PYREQUEST.CURVNLST2, 1);
  EXPECT_DOUBLE_EQ(PYREQUEST.CURVLIST2(1), 9.0);

  CURVOPTS.CURVKPY = 0;
  CURVOPTS.CURVKLST2 = 0;
  read("AXIAL LIST\n0\nMC SETS\n0\nCURVE FILE\n8 /\nnot read\n");
  EXPECT_EQ(CURVOPTS.CURVNDIV, 8);
  EXPECT_EQ(CURVOPTS.CURVKPY, 0);
  EXPECT_EQ(CURVOPTS.CURVKLST2, 0);
}

// Every optional section at once, in the order of the section table.
std::string all_sections_space() {
  return "PRINTED P-Y\n1\n2 3.0\n2\n0.1 0.2\n"
         "USER P-Y\n1\n1 2\n0\n2\n0 0\n10 1\n24\n2\n0 0\n20 1\n"
         "AXIAL LIST\n1\n1\n"
         "TORQUE LIST\n1\n2\n"
         "USER AXIAL\n1\n1 2\n-1 -0.1\n1 0.1\n"
         "USER TORQUE\n1\n1 2\n-1 -0.1\n1 0.1\n"
         "MC SETS\n1\n1 1\n0\n0 2\n0 0\n1 0.1\n"
         "NL CURVES\n1\n0 1\n0\n0\n0 2\n0 0\n1 0.1\n0 1\n0\n0\n0 2\n0 0\n1 0.1\n"
         "BILINEAR\n1\n0 1\n0\n0\n2\n0 3\n0 0\n1 0.1\n1 0.2\n0 1\n0\n0\n2\n0 3\n0 0\n1 0.1\n1 0.2\n"
         "FACTORS\n1\n1 2\n0 1 1\n10 0.5 1\n"
         "SOIL MOVEMENT\n1\n0 0.1 0.2\n"
         "CURVE FILE\n10 1 1\n1\n0.5\n1\n0.7\n";
}

void all_switches_on_space() {
  ANLFLAGS.NDIM = 3;
  RUNOPTS.PRNTPY = 1;
  ANLFLAGS.KUSERPY = 1;
  RUNOPTS.KUSERAX = 1;
  ANLFLAGS.KUSERTQ = 1;
  PYMODTAB.PYMODFLAG = 1;
  SOILMOVE.KMOVE = 1;
  CURVOPTS.CURVFILE = 1;
}

TEST_F(ReadCurves, AllSectionsInOrder) {
  all_switches_on_space();
  cross_section(1, 2, 1);
  read(all_sections_space());
  EXPECT_EQ(PYREQUEST.NPYREQ, 1);
  EXPECT_EQ(PYCURVIN.NPYSETS, 1);
  EXPECT_EQ(AXTABLES.NAXGLIST, 1);
  EXPECT_EQ(TQTABLES.NTQGLIST, 1);
  EXPECT_EQ(AXTABLES.NAXUSER, 1);
  EXPECT_EQ(TQTABLES.NTQUSER, 1);
  EXPECT_EQ(MCURVIN.NMCUSER, 1);
  EXPECT_EQ(MCURVIN.NMCXS1, 1);
  EXPECT_EQ(MCURVIN.NMCXS2, 1);
  EXPECT_EQ(PYMODTAB.NPYMOD, 1);
  EXPECT_EQ(SOILMOVE.NMOVE, 1);
  EXPECT_DOUBLE_EQ(PYREQUEST.CURVLIST2(1), 0.7);
  const std::string l = log();
  std::size_t at = 0;
  for (const char* h : {"PRINTED P-Y", "USER P-Y", "AXIAL LIST", "TORQUE LIST", "USER AXIAL", "USER TORQUE",
                        "MC SETS", "NL CURVES", "BILINEAR", "FACTORS", "SOIL MOVEMENT", "CURVE FILE"}) {
    const std::size_t k = l.find(std::string("     READING ") + h, at);
    ASSERT_NE(k, std::string::npos) << h;
    at = k;
  }
}

// ---------------------------------------------------------------- bad files

struct BadCase {
  const char* what;
  std::string text;     // the file (space model, every switch on, see Refused)
  const char* message;  // a piece of the message the refusal must hold
};

// Replaces the first occurrence of `from` after the header `after`.
std::string edit(const std::string& after, const std::string& from, const std::string& to) {
  std::string t = all_sections_space();
  const std::size_t h = t.find(after);
  const std::size_t k = t.find(from, h);
  return t.replace(k, from.size(), to);
}

TEST_F(ReadCurves, BadFilesAreRefusedWithTheirPlace) {
  const std::vector<BadCase> cases = {
      {"requests over 50", edit("PRINTED P-Y\n", "1\n", "51\n"),
       "section 11 (printed p-y curve requests), group 11.1 (NPYREQ): expected at most 50"},
      {"deflections of a request over 25", edit("PRINTED P-Y\n", "2\n0.1", "26\n0.1"),
       "request 1, group 11.3 (PYRQNPT): expected at most 25"},
      {"request pile a real", edit("PRINTED P-Y\n", "2 3.0", "2.5 3.0"),
       "section 11 (printed p-y curve requests), request 1, group 11.2 item 1 (PYRQPILE): expected an integer"},
      {"request pile beyond the rows", edit("PRINTED P-Y\n", "2 3.0", "4 3.0"),
       "request 1, group 11.2 item 1 (PYRQPILE): expected an arrangement row (section 7) in 1..3, found '4'"},
      {"request pile 0", edit("PRINTED P-Y\n", "2 3.0", "0 3.0"), "in 1..3, found '0'"},
      {"p-y sets over 50", edit("USER P-Y\n", "1\n", "51\n"), "group 12.1 (NPYSETS): expected at most 50"},
      {"p-y curves over 20", edit("USER P-Y\n", "1 2\n", "1 21\n"),
       "set 1, group 12.2 item 2 (PYINCURV): expected at most 20"},
      {"p-y points over 50", edit("USER P-Y\n", "2\n0 0", "51\n0 0"),
       "set 1, curve 1, group 12.4 (PYINPTS): expected at most 50"},
      // The interpolation between curves and points needs two curves in
      // increasing depth and points in increasing deflection.
      {"p-y set of one curve", edit("USER P-Y\n", "1 2\n", "1 1\n"),
       "section 12 (user p-y curves), set 1, group 12.2 item 2 (PYINCURV): expected at least 2 curves in a p-y "
       "set, found '1'"},
      {"p-y set without curves", edit("USER P-Y\n", "1 2\n", "1 0\n"),
       "set 1, group 12.2 item 2 (PYINCURV): expected at least 2 curves in a p-y set, found '0'"},
      {"p-y curve at the depth of the one above", edit("USER P-Y\n", "24\n2", "0\n2"),
       "set 1, curve 2, group 12.3 (PYIDEPTH): expected a depth greater than that of curve 1 (0), found '0'"},
      {"p-y curve above the one before", edit("USER P-Y\n", "24\n2", "-3.5\n2"),
       "set 1, curve 2, group 12.3 (PYIDEPTH): expected a depth greater than that of curve 1 (0), found '-3.5'"},
      {"p-y curve without points", edit("USER P-Y\n", "2\n0 0\n10 1\n24", "0\n24"),
       "set 1, curve 1, group 12.4 (PYINPTS): expected at least 1 point in a p-y curve, found '0'"},
      {"p-y deflections not increasing", edit("USER P-Y\n", "20 1\n", "20 0\n"),
       "set 1, curve 2, point 2, group 12.5 item 2 (PYIY): expected a deflection greater than that of point 1 "
       "(0), found '0'"},
      {"axial list over 2501", edit("AXIAL LIST\n", "1\n1\n", "2502\n1\n"),
       "section 13 (axial-curve generation list), group 13.1 (NAXGLIST): expected at most 2501"},
      {"axial list row beyond the rows", edit("AXIAL LIST\n", "1\n1\n", "1\n4\n"),
       "entry 1, group 13.2 (AXGENLIST): expected an arrangement row (section 7) in 1..3"},
      {"torque list over 2501", edit("TORQUE LIST\n", "1\n2\n", "2502\n2\n"),
       "section 14 (torque-curve generation list), group 14.1 (NTQGLIST): expected at most 2501"},
      {"torque list row beyond the rows", edit("TORQUE LIST\n", "1\n2\n", "1\n9\n"),
       "section 14 (torque-curve generation list), entry 1, group 14.2 (TQGENLIST)"},
      {"axial curves over 50", edit("USER AXIAL\n", "1\n1 2", "51\n1 2"),
       "group 15.1 (NAXUSER): expected at most 50"},
      {"axial points over 50", edit("USER AXIAL\n", "1 2\n", "1 51\n"),
       "section 15 (user axial load-displacement curves), curve 1, group 15.2 item 2"},
      {"axial points a real", edit("USER AXIAL\n", "1 2\n", "1 2.0\n"), "expected an integer"},
      {"torque curves over 50", edit("USER TORQUE\n", "1\n1 2", "51\n1 2"),
       "group 16.1 (NTQUSER): expected at most 50"},
      {"torque points over 50", edit("USER TORQUE\n", "1 2\n", "1 51\n"),
       "section 16 (user torque-rotation curves), curve 1, group 16.2 item 2"},
      {"moment-curvature sets over the 150 with the cross sections", edit("MC SETS\n", "1\n1 1", "149\n1 1"),
       "group 17.1 (NMCUSER): expected at most 150 moment-curvature sets in all (the nonlinear cross sections "
       "take 2)"},
      {"moment-curvature curves over 25", edit("MC SETS\n", "1 1\n", "1 26\n"),
       "set 1, group 17.2 item 2 (number of curves): expected at most 25"},
      {"moment-curvature points over 399", edit("MC SETS\n", "0 2\n", "0 400\n"),
       "set 1, curve 1, group 17.4 item 2 (number of points): expected at most 399"},
      {"more items than cross sections", edit("NL CURVES\n", "1\n", "2\n"),
       "section 18 (moment-curvature curves of the nonlinear cross sections), item count (N18): expected at "
       "most 1"},
      {"more second-list items than cross sections", edit("BILINEAR\n", "1\n", "2\n"),
       "section 19 (second curve group of the nonlinear cross sections), item count (N19): expected at most 1"},
      {"cross-section curves over 25", edit("NL CURVES\n", "0 1\n", "0 26\n"),
       "item 1 about z, group a item 2 (number of curves): expected at most 25"},
      {"cross-section points over 399", edit("BILINEAR\n", "0 3\n", "0 400\n"),
       "section 19 (second curve group of the nonlinear cross sections), item 1 about z, curve 1, group g item 2"},
      {"yield index beyond the second list", edit("BILINEAR\n", "2\n0 3", "4\n0 3"),
       "item 1 about z, curve 1, group e (first yield-point index): expected a point of the curve's second "
       "list (group g) in 1..3, found '4'"},
      {"yield index 0", edit("BILINEAR\n", "2\n0 3", "0\n0 3"), "group e (first yield-point index)"},
      {"modification sets over 100", edit("FACTORS\n", "1\n1 2", "101\n1 2"),
       "section 20 (p-y modification factors), group 20.1 (NPYMOD): expected at most 100"},
      {"modification points over 50", edit("FACTORS\n", "1 2\n", "1 51\n"),
       "set 1, group 20.2 item 2 (PYMNPTS): expected at most 50"},
      {"modification depths going up", edit("FACTORS\n", "10 0.5 1\n", "-1 0.5 1\n"),
       "set 1, point 2, group 20.3 item 1 (PYMDEPTH): expected a depth at or below that of the point before "
       "(0), found '-1'"},
      {"modification p-factor negative", edit("FACTORS\n", "10 0.5 1\n", "10 -0.5 1\n"),
       "set 1, point 2, group 20.3 item 2 (PYMPFAC): expected a value of 0 or more, found '-0.5'"},
      {"soil-movement depths going up", edit("SOIL MOVEMENT\n", "1\n0 0.1 0.2\n", "2\n5 0.1 0.2\n1 0 0\n"),
       "section 21 (soil-movement profile), point 2, group 21.2 item 1 (SMVDEPTH): expected a depth at or below "
       "that of the point before (5), found '1'"},
      {"soil-movement points over 25", edit("SOIL MOVEMENT\n", "1\n", "26\n"),
       "section 21 (soil-movement profile), group 21.1 (NMOVE): expected at most 25"},
      {"curve-file deflections over 25", edit("CURVE FILE\n", "1\n0.5", "26\n0.5"),
       "section 22 (curve data file selection), group 22.2 (CURVNPY): expected at most 25"},
      {"second list over 25", edit("CURVE FILE\n", "1\n0.7", "26\n0.7"), "group 22.4 (CURVNLST2): expected at most 25"},
  };
  for (const BadCase& c : cases) {
    SCOPED_TRACE(c.what);
    all_switches_on_space();
    cross_section(1, 2, 1);
    const std::string msg = refusal(c.text);
    EXPECT_NE(msg.find(c.message), std::string::npos) << msg;
    EXPECT_NE(msg.find("input.dat, line "), std::string::npos) << msg;
    reset_curveblocks();
  }
}

// The user sets alone over 150, and the cross sections alone over 150 (two
// sets per section in space).
TEST_F(ReadCurves, MomentCurvatureSetsInAll) {
  EXPECT_NE(refusal("AXIAL LIST\n0\nMC SETS\n151\n").find("expected at most 150 moment-curvature sets"),
            std::string::npos);
  ANLFLAGS.NDIM = 3;
  for (int c = 1; c <= 76; ++c) cross_section(c, 1);
  const std::string msg = refusal("AXIAL LIST\n0\nTORQUE LIST\n0\nMC SETS\n0\n");
  EXPECT_NE(msg.find("the nonlinear cross sections of section 9 take 152"), std::string::npos) << msg;
  // Type 10 (user-defined EI) sections take no set of their own.
  cross_section(76, 10);
  EXPECT_EQ(refusal("AXIAL LIST\n0\nTORQUE LIST\n0\nMC SETS\n0\nNL\n0\nBL\n0\n"), "");
}

// A bilinear cross section needs the second lists of all its curves.
TEST_F(ReadCurves, BilinearSectionNeedsItsSecondLists) {
  cross_section(1, 2, 1);
  const std::string msg = refusal("AXIAL LIST\n0\nMC SETS\n0\nNL\n1\n0 2\n0\n0\n0 1\n0 0\n0\n0\n0 1\n0 0\n"
                                  "BL\n1\n0 1\n0\n0\n1\n0 1\n0 0\n");
  EXPECT_NE(msg.find("section 19 (second curve group of the nonlinear cross sections), item 1 about z: "
                     "expected second point lists for the 2 curves of section 18"),
            std::string::npos)
      << msg;
  // Without the bilinear flag the second lists are not used.
  reset_curveblocks();
  cross_section(1, 2, 0);
  EXPECT_EQ(refusal("AXIAL LIST\n0\nMC SETS\n0\nNL\n1\n0 2\n0\n0\n0 1\n0 0\n0\n0\n0 1\n0 0\n"
                    "BL\n1\n0 1\n0\n0\n9\n0 1\n0 0\n"),
            "");
}

// A file cut inside each section: the refusal names that section.
TEST_F(ReadCurves, FileCutInEachSection) {
  const std::string full = all_sections_space();
  const std::vector<std::pair<std::string, int>> headers = {
      {"PRINTED P-Y", 11}, {"USER P-Y", 12},  {"AXIAL LIST", 13}, {"TORQUE LIST", 14},
      {"USER AXIAL", 15},  {"USER TORQUE", 16}, {"MC SETS", 17},  {"NL CURVES", 18},
      {"BILINEAR", 19},    {"FACTORS", 20},   {"SOIL MOVEMENT", 21}, {"CURVE FILE", 22}};
  for (const auto& [h, s] : headers) {
    SCOPED_TRACE(h);
    // Keep the header line and the first line of the section, drop the rest.
    const std::size_t at = full.find(h + "\n");
    const std::size_t first = full.find('\n', at + h.size() + 1);
    all_switches_on_space();
    cross_section(1, 2, 1);
    const std::string msg = refusal(full.substr(0, first + 1));
    EXPECT_NE(msg.find("section " + std::to_string(s) + " ("), std::string::npos) << msg;
    reset_curveblocks();
  }
  // A file that ends right before a present section's header.
  all_switches_on_space();
  cross_section(1, 2, 1);
  const std::string msg = refusal(full.substr(0, full.find("CURVE FILE")));
  EXPECT_NE(msg.find("section 22 (curve data file selection), header line"), std::string::npos) << msg;
}

}  // namespace
}  // namespace klova
