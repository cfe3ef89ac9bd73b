// echo_axial_torque_curves: TABLES H and I of the echo with the working tables of the user
// curves, the generated axial and torque curves (19 points through the
// origin) and the redirection of the piles. Expected lines are written by
// hand from the line formats.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "echo/echo_fixture.hpp"
#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"

namespace klova {
namespace {

std::string b(int n) {
  return std::string(static_cast<size_t>(n), ' ');
}

std::vector<std::string> read_lines(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::vector<std::string> v;
  std::string l;
  while (std::getline(in, l)) v.push_back(l);
  return v;
}

class EchoCurves : public test::EchoUnit {
 protected:
  void SetUp() override {
    EchoUnit::SetUp();
    open_side_files();
  }
  void TearDown() override {
    EchoUnit::TearDown();
    for (int u : kSide) std::remove(side(u).c_str());
    std::remove(side(AXCURVOUT).c_str());
  }

  // The other files of the echo step, and the name of the generated-curve
  // listing that echo_axial_torque_curves opens itself.
  void open_side_files() {
    for (int u : kSide) seqio::open(u, side(u));
    FILENAMES.AXCURVOUT.assign(side(AXCURVOUT));
    std::remove(side(AXCURVOUT).c_str());
  }
  std::string side(int u) const { return path_ + ".u" + std::to_string(u); }
  std::vector<std::string> side_lines(int u) {
    seqio::close(u);
    return read_lines(side(u));
  }
  bool exists(int u) const { return std::ifstream(side(u)).good(); }

  // One driven pile 240 in long (10 increments, D = 12 in, GJ 1e9) with its
  // head at the surface of a sand layer 600 in thick (35 degrees, 0.04 pci,
  // friction and tip estimated); generated curve 1 is that of pile 1.
  static void model(int soilcode = 4, double e50 = 0.0) {
    auto& P = PILESECT;
    P.IPTYPE(1) = 1;
    P.PLEN(1) = 240.0;
    P.NINC(1) = 10;
    P.NSECT(1) = 1;
    P.XTOP(1, 1) = 0.0;
    P.XBOT(1, 1) = 240.0;
    P.DIAMTOP(1, 1) = P.DIAMBOT(1, 1) = 12.0;
    P.AREATOP(1, 1) = P.AREABOT(1, 1) = 113.0;
    P.EMODTOP(1, 1) = P.EMODBOT(1, 1) = 4.0e6;
    P.PERIMTOP(1, 1) = P.PERIMBOT(1, 1) = 37.7;
    P.GJTOP(1, 1) = P.GJBOT(1, 1) = 1.0e9;
    P.XTOP(1, 2) = static_cast<double>(1.2f) * 240.0;
    auto& A = PILEARR;
    GRPSCAL.NGROUP = 1;
    A.IPILEPROP(1) = 1;
    A.XHEAD(1) = A.XHEADP(1) = 0.0;
    A.ILSGEN(1) = 1;
    A.ITRGEN(1) = 1;
    AXTABLES.NAXGLIST = 1;
    TQTABLES.NTQGLIST = 1;
    A.AXGENLIST(1) = 1;
    A.TQGENLIST(1) = 1;
    auto& S = SOILLAYR;
    S.NLAYER = 1;
    S.NPTSTR = S.NPTUWT = 2;
    S.KSOIL(1) = soilcode;
    S.XT(1) = 0.0;
    S.XB(1) = 600.0;
    for (int j = 1; j <= 2; ++j) {
      S.XSTRGTH(j) = S.XUNITWT(j) = j == 1 ? 0.0 : 600.0;
      S.UNITWT(j) = 0.04;
      S.PHIPRF(j) = soilcode == 4 ? 35.0 * 3.141592653589793 / 180.0 : 0.0;
      S.COHPRF(j) = soilcode == 4 ? 0.0 : 10.0;
      S.E50PRF(j) = e50;
    }
  }

  static constexpr int kSide[5] = {PLOTFILE, AXDIAG, AXLIST, RESFILE, RUNLOG};
};

const std::string TABLE_H = b(5) + "* TABLE H *   AXIAL LOAD VS DISPLACEMENT ";
const std::string GENERATED_H = b(5) + "AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY ";

TEST_F(EchoCurves, UserAxialCurvesAreCopiedAndPrinted) {
  RUNOPTS.KUSERAX = 1;
  auto& T = AXTABLES;
  T.NAXUSER = 1;
  T.AXUNPTS(1) = 2;
  T.AXUDISP(1, 1) = 0.0;
  T.AXULOAD(1, 1) = 0.0;
  T.AXUDISP(1, 2) = 1.0;
  T.AXULOAD(1, 2) = 1000.0;
  GRPSCAL.NGROUP = 1;
  PILEARR.ILSUSER(1) = 1;
  SOILLAYR.NLAYER = 1;
  int code = 0;
  echo_axial_torque_curves(code);
  EXPECT_EQ(code, 0);
  const std::vector<std::string> want = {
      "",
      "",
      "",
      TABLE_H,
      "",
      b(5) + "USER DEFINED AXIAL LOAD-DISPLACEMENT CURVES",
      "",
      b(7) + "NUM OF CURVES  1",
      "",
      b(8) + "CURVE  1" + b(10) + "NUM OF POINTS  2",
      "",
      b(7) + "DISPLACEMENT, IN" + b(7) + "AXIAL LOAD,LBS",
      b(10) + "     0.00000" + b(9) + "     0.00000" + " ",
      b(10) + "     1.00000" + b(9) + "     1000.00" + " ",
  };
  EXPECT_EQ(lines(), want);
  EXPECT_EQ(T.AXWNPTS(1), 2);
  EXPECT_EQ(T.AXWDISP(1, 2), 1.0);
  EXPECT_EQ(T.AXWLOAD(1, 2), 1000.0);
  EXPECT_FALSE(exists(AXCURVOUT));  // every pile has a user curve: no generation
}

// A generated curve has 19 points: the pull-out branch negated and
// reversed, the origin, the compression branch; displacements and loads
// rise through it, and it is the curve of the start tables.
TEST_F(EchoCurves, GeneratedAxialCurveRunsThroughTheOrigin) {
  model();
  int code = 0;
  echo_axial_torque_curves(code);
  ASSERT_EQ(code, 0);
  const auto& G = AXGENCURV;
  EXPECT_EQ(PILEARR.ILSUSER(1), -1);
  EXPECT_EQ(SOILLAYR.NAXWORK, 19);
  ASSERT_EQ(G.AXGENNPT(1), 19);
  EXPECT_EQ(G.AXGENLOAD(1, 10), 0.0);
  EXPECT_EQ(G.AXGENDISP(1, 10), 0.0);
  for (int j = 1; j <= 19; ++j) {
    if (j > 1) {
      EXPECT_GT(G.AXGENDISP(1, j), G.AXGENDISP(1, j - 1)) << j;
      EXPECT_GT(G.AXGENLOAD(1, j), G.AXGENLOAD(1, j - 1)) << j;
    }
    EXPECT_EQ(G.AXGENLOAD(1, j), G.AXGENWK1(1, j)) << j;
    EXPECT_EQ(G.AXGENDISP(1, j), G.AXGENWK2(1, j)) << j;
  }
  // The pull-out side carries side friction only: less than the push side.
  EXPECT_LT(-G.AXGENLOAD(1, 1), G.AXGENLOAD(1, 19));

  const auto v = lines();
  const std::vector<std::string> head = {"", "",
                                         "", TABLE_H,
                                         "", GENERATED_H,
                                         "", b(7) + "NUM OF CURVES  1",
                                         "", b(8) + "CURVE  1" + b(10) + "NUM OF POINTS 19",
                                         "", b(7) + "DISPLACEMENT, IN" + b(7) + "AXIAL LOAD,LBS"};
  ASSERT_EQ(v.size(), head.size() + 19);
  EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 12), head);
  EXPECT_EQ(v[12 + 9], b(10) + "     0.00000" + b(9) + "     0.00000" + " ");

  const auto plot = side_lines(PLOTFILE);
  ASSERT_EQ(plot.size(), 3u + 19u);
  EXPECT_EQ(plot[0], b(5) + "* AXIAL LOAD-DISPLACEMENT CURVES *");
  EXPECT_EQ(plot[1], b(5) + "    1");
  EXPECT_EQ(plot[2], b(5) + "    1" + "    1" + "   19");
  EXPECT_EQ(plot[3 + 9], b(10) + "   10" + b(11) + "     0.00000000" + b(9) + "     0.00000000" + " ");

  ASSERT_TRUE(exists(AXCURVOUT));
  const auto out = read_lines(side(AXCURVOUT));
  ASSERT_GE(out.size(), 2u);
  EXPECT_EQ(out[0], " ");  // the empty free-format line
  int k = 0, p = 0, q = 0;
  ASSERT_EQ(std::sscanf(out[1].c_str(), "%d %d %d", &k, &p, &q), 3);
  EXPECT_EQ(k, 1);
  EXPECT_EQ(p, 1);
  EXPECT_EQ(q, 1);
}

TEST_F(EchoCurves, NoSoilLayerNoGeneration) {
  model();
  SOILLAYR.NLAYER = 0;
  int code = 0;
  echo_axial_torque_curves(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PILEARR.ILSUSER(1), 0);
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "", TABLE_H}));
  EXPECT_FALSE(exists(AXCURVOUT));
}

TEST_F(EchoCurves, EmptyGenerationListStillOpensTheListing) {
  model();
  AXTABLES.NAXGLIST = 0;
  PILEARR.ILSGEN(1) = 0;
  int code = 0;
  echo_axial_torque_curves(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PILEARR.ILSUSER(1), 0);  // no generated curve to go to
  EXPECT_EQ(lines(),
            (std::vector<std::string>{"", "", "", TABLE_H, "", GENERATED_H, "", b(7) + "NUM OF CURVES  0"}));
  EXPECT_EQ(side_lines(PLOTFILE),
            (std::vector<std::string>{b(5) + "* AXIAL LOAD-DISPLACEMENT CURVES *", b(5) + "    0"}));
  EXPECT_TRUE(exists(AXCURVOUT));
  EXPECT_FALSE(seqio::is_open(AXCURVOUT));
}

// A zero e50 at the cohesive tip of a driven pile ends the echo with 32:
// the listing is closed and nothing more is printed.
TEST_F(EchoCurves, TipCodeEndsTheEcho) {
  model(6, 0.0);  // vuggy limestone without e50
  ANLFLAGS.NDIM = 3;
  int code = 0;
  echo_axial_torque_curves(code);
  EXPECT_EQ(code, 32);
  EXPECT_FALSE(seqio::is_open(AXCURVOUT));
  EXPECT_EQ(lines(), (std::vector<std::string>{"", "", "", TABLE_H}));
  EXPECT_EQ(AXGENCURV.AXGENNPT(1), 0);
}

// The plane analysis prints no TABLE I and keeps the torque assignments.
TEST_F(EchoCurves, PlaneAnalysisHasNoTableI) {
  model();
  int code = 0;
  echo_axial_torque_curves(code);
  EXPECT_EQ(code, 0);
  EXPECT_EQ(PILEARR.ITRUSER(1), 0);
  for (const auto& l : lines()) EXPECT_EQ(l.find("TABLE I"), std::string::npos);
}

// In space the generated torque curve is odd: torque(-theta) = -torque(theta)
// with the origin at point 10.
TEST_F(EchoCurves, GeneratedTorqueCurveIsOdd) {
  units(1, 3);
  model();
  int code = 0;
  echo_axial_torque_curves(code);
  ASSERT_EQ(code, 0);
  const auto& G = TQGENCURV;
  EXPECT_EQ(PILEARR.ITRUSER(1), -1);
  ASSERT_EQ(G.TQGENNPT(1), 19);
  EXPECT_EQ(G.TQGENTORQ(1, 10), 0.0);
  EXPECT_EQ(G.TQGENROT(1, 10), 0.0);
  for (int m = 1; m <= 9; ++m) {
    EXPECT_EQ(G.TQGENTORQ(1, m), -G.TQGENTORQ(1, 20 - m)) << m;
    EXPECT_EQ(G.TQGENROT(1, m), -G.TQGENROT(1, 20 - m)) << m;
    EXPECT_GT(G.TQGENROT(1, 10 + m), G.TQGENROT(1, 9 + m)) << m;
  }
  const auto v = lines();
  const int t = static_cast<int>(
      std::find(v.begin(), v.end(), b(5) + "* TABLE I *   TORS. MOM. VS ANGLE ROT. ") - v.begin());
  ASSERT_LT(t, static_cast<int>(v.size()));
  const std::vector<std::string> want = {"", b(5) + "TORQUE-ROTATION CURVES GENERATED INTERNALLY ",
                                         "", b(7) + "NUM OF CURVES  1",
                                         "", b(8) + "CURVE  1" + b(10) + "NUM OF POINTS 19",
                                         "", b(9) + "ROT. ANGLE,Rad." + b(5) + "TORS.MOMEN,LBS-IN"};
  ASSERT_GE(v.size(), static_cast<size_t>(t + 1) + want.size() + 19);
  EXPECT_EQ(std::vector<std::string>(v.begin() + t + 1, v.begin() + t + 1 + static_cast<long>(want.size())),
            want);
  EXPECT_EQ(v[static_cast<size_t>(t) + 1 + want.size() + 9],
            b(10) + "     0.00000" + b(9) + "     0.00000" + " ");
}

// A pile without torsional rigidity in space refuses the model when its
// torque curve is generated.
TEST_F(EchoCurves, ZeroTorsionalRigidityRefusesTheModel) {
  units(1, 3);
  model();
  PILESECT.GJTOP(1, 1) = PILESECT.GJBOT(1, 1) = 0.0;
  int code = 0;
  EXPECT_THROW(echo_axial_torque_curves(code), ModelRefused);
}

}  // namespace
}  // namespace klova
