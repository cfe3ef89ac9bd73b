// The analysis soil profile built from the input layers (points, radians,
// the per-code zeroing, the cap entry's ground distance), the flags for the
// parameter lines, and the frame of TABLE F. Golden lines are written by
// hand from the report formats.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>

#include "core/sp.hpp"
#include "echo/echoprep.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/workarrays.hpp"
#include "runctl/resetblocks.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

constexpr int kUnit = 32;

class SoilProf : public ::testing::Test {
 protected:
  void SetUp() override {
    reset_blocks();
    int code = 0;
    ALLOCWRK(code);
    ASSERT_EQ(code, 0);
    units(1, 0);
    ANLFLAGS.NDIM = 2;
    path_ = ::testing::TempDir() + "soilprof_" + std::to_string(getpid()) + ".txt";
    seqio::open(kUnit, path_);
  }
  void TearDown() override {
    seqio::close(kUnit);
    std::remove(path_.c_str());
    int code = 0;
    FREEWRK(code);
  }
  // Unit system (1 US, 2 SI) and the kips switch, with their labels.
  static void units(int iunsys, int forcek) {
    GRPSCAL.IUNSYS = iunsys;
    ANLFLAGS.IFORCEK = forcek;
    UNITLAB(iunsys == 1 ? 1 : iunsys == 2 ? -1 : 0, forcek);
  }
  std::string text() {
    seqio::close(kUnit);
    std::ifstream in(path_, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    seqio::open(kUnit, path_);
    return ss.str();
  }
  std::string path_;
};

// Layer L of the input: code, top, bottom (internal lengths), and the two
// parameter rows with values base + k for parameter k (row 2: base + 10).
void layer(int L, int code, double top, double bot, double base = 0.0) {
  auto& I = SOILINP;
  I.NLAYIN = std::max(I.NLAYIN, L);
  I.KSOILIN(L) = code;
  I.XTIN(L) = top;
  I.XBIN(L) = bot;
  I.NPROWIN(L) = 2;
  I.NPARIN(L) = 9;
  for (int j = 1; j <= 2; ++j)
    for (int k = 1; k <= 9; ++k) I.SOILPAR(L, j, k) = base + 10.0 * (j - 1) + k;
}

TEST_F(SoilProf, EachLayerGivesItsTopAndBottomPoint) {
  layer(1, 1, 0.0, 120.0);
  layer(2, 4, 120.0, 360.0, 100.0);
  SOILINP.SOILPAR(1, 1, 3) = 30.0;  // friction angle of a soft clay: dropped
  SOILINP.SOILPAR(2, 1, 3) = 30.0;
  SOILINP.SOILPAR(2, 2, 3) = 36.0;
  build_soil_profile();
  const auto& S = SOILLAYR;
  EXPECT_EQ(S.NLAYER, 2);
  EXPECT_EQ(S.NPTSTR, 4);
  EXPECT_EQ(S.NPTUWT, 4);
  EXPECT_EQ(S.KSOIL(2), 4);
  EXPECT_EQ(S.XT(2), 120.0);
  EXPECT_EQ(S.XB(2), 360.0);
  // Depth columns: top and bottom of each layer, the shared boundary twice.
  const double depth[] = {0.0, 120.0, 120.0, 360.0};
  for (int k = 1; k <= 4; ++k) {
    EXPECT_EQ(S.XSTRGTH(k), depth[k - 1]) << k;
    EXPECT_EQ(S.XUNITWT(k), depth[k - 1]) << k;
  }
  // Unit weights: row 1 at the top point, row 2 at the bottom; at the
  // boundary one point per layer.
  EXPECT_EQ(S.UNITWT(1), 1.0);
  EXPECT_EQ(S.UNITWT(2), 11.0);
  EXPECT_EQ(S.UNITWT(3), 101.0);
  EXPECT_EQ(S.UNITWT(4), 111.0);
  // 30 degrees in radians with the full pi.
  EXPECT_NEAR(S.PHIPRF(3), 0.5235987756, 1e-10);
  EXPECT_EQ(S.PHIPRF(3), 30.0 * std::numbers::pi / 180.0);
  EXPECT_EQ(S.PHIPRF(4), 36.0 * std::numbers::pi / 180.0);
  EXPECT_EQ(S.PHIPRF(1), 0.0) << "soft clay keeps no friction angle";
  // The sand layer's cohesion is dropped at both points.
  EXPECT_EQ(S.COHPRF(1), 2.0);
  EXPECT_EQ(S.COHPRF(3), 0.0);
  EXPECT_EQ(S.COHPRF(4), 0.0);
  EXPECT_EQ(S.KPYPRF(3), 104.0);
  EXPECT_EQ(S.KPYPRF(4), 114.0);
  EXPECT_EQ(S.FSIDEPRF(2), 18.0);
  EXPECT_EQ(S.TIPPRF(3), 109.0);
}

// Which of cohesion, friction angle, k, Er, e50 and J each soil code keeps
// ('v') or stores as 0 ('0'); 'e' is the fixed e50 of vuggy limestone.
// Unit weight, side friction and tip resistance are kept by every code.
TEST_F(SoilProf, EachSoilCodeDropsTheParametersItDoesNotUse) {
  struct Case {
    int code;
    const char* mask;  // cohesion, phi, k, Er, e50, J
  };
  const Case cases[] = {
      {1, "v000v0"},  {2, "v0v0v0"},  {3, "v000v0"},  {4, "0vv000"},  {5, "000000"},
      {6, "v000e0"},  {7, "vvv0v0"},  {8, "0vv000"},  {9, "v00vvv"},  {10, "v0v0v0"},
      {11, "000000"}, {12, "vvvvvv"}, {13, "v000vv"}, {14, "v0v0vv"},
  };
  for (const Case& c : cases) {
    layer(1, c.code, 0.0, 100.0);
    build_soil_profile();
    const auto& S = SOILLAYR;
    for (int j = 1; j <= 2; ++j) {
      const double r = 10.0 * (j - 1);  // row j holds r + k for parameter k
      const double kept[6] = {r + 2, (r + 3) * std::numbers::pi / 180.0, r + 4, r + 5, r + 6, r + 7};
      const double got[6] = {S.COHPRF(j), S.PHIPRF(j), S.KPYPRF(j), S.ERPRF(j), S.E50PRF(j), S.JRQDPRF(j)};
      for (int q = 0; q < 6; ++q) {
        const double want = c.mask[q] == 'v' ? kept[q] : c.mask[q] == 'e' ? sp(0.0005f) : 0.0;
        EXPECT_EQ(got[q], want) << "code " << c.code << " point " << j << " parameter " << q;
      }
      EXPECT_EQ(S.UNITWT(j), r + 1) << c.code;
      EXPECT_EQ(S.FSIDEPRF(j), r + 8) << c.code;
      EXPECT_EQ(S.TIPPRF(j), r + 9) << c.code;
    }
  }
}

TEST_F(SoilProf, CapEntryMeasuresFromTheCapTopToTheSoilSurface) {
  GRPSCAL.NGROUP = 2;
  PILEARR.XHEAD(3) = -24.0;  // cap top two feet above X = 0
  layer(1, 1, 12.0, 120.0);
  build_soil_profile();
  EXPECT_EQ(PILEARR.GROUNDREL(3), 36.0);
  EXPECT_EQ(PILEARR.GROUNDREL(1), 0.0) << "the piles keep their own values";
}

TEST_F(SoilProf, NoLayersGiveAnEmptyProfileAndAShortTable) {
  for (int n : {0, -2}) {  // a negative count reads as none
    SOILINP.NLAYIN = n;
    build_soil_profile();
    EXPECT_EQ(SOILLAYR.NLAYER, 0);
    EXPECT_EQ(SOILLAYR.NPTSTR, 0);
    EXPECT_EQ(SOILLAYR.NPTUWT, 0);
    int code = 0;
    write_soil_table(kUnit, code);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(text(),
              "\n\n\n     * TABLE F *   SOIL DATA\n"
              "\n       NO SOIL LAYERS DEFINED\n")
        << n;
  }
}

// Flags of the parameter lines: pile types of the arrangement, and pile tips
// within a layer, both ends included.
TEST_F(SoilProf, PileTypeAndTipFlags) {
  layer(1, 1, 0.0, 120.0);
  layer(2, 4, 120.0, 240.0);
  layer(3, 4, 240.0, 480.0);
  build_soil_profile();
  auto& T = PILESECT;
  T.PLEN(1) = 120.0;  // driven pile
  T.IPTYPE(1) = 1;
  T.PLEN(2) = 300.0;  // drilled shaft
  T.IPTYPE(2) = 2;
  GRPSCAL.NGROUP = 1;
  PILEARR.IPILEPROP(1) = 1;
  PILEARR.XHEAD(1) = 0.0;  // tip at 120, the boundary of layers 1 and 2
  EXPECT_EQ(any_pile_of_type(1), 1);
  EXPECT_EQ(any_pile_of_type(2), 0);
  EXPECT_EQ(any_tip_in_layer(1), 1);
  EXPECT_EQ(any_tip_in_layer(2), 1);
  EXPECT_EQ(any_tip_in_layer(3), 0);
  GRPSCAL.NGROUP = 2;
  PILEARR.IPILEPROP(2) = 2;
  PILEARR.XHEAD(2) = 12.0;  // tip at 312, inside layer 3
  EXPECT_EQ(any_pile_of_type(2), 1);
  EXPECT_EQ(any_tip_in_layer(3), 1);
  PILEARR.IPILEPROP(3) = 1;  // the cap entry is not a pile
  PILEARR.XHEAD(3) = 150.0;
  EXPECT_EQ(any_tip_in_layer(2), 1);
  GRPSCAL.NGROUP = 1;
  PILEARR.XHEAD(1) = 1.0;  // tip at 121
  EXPECT_EQ(any_tip_in_layer(1), 0);
}

// Pieces of the TABLE F lines, as their formats write them.
const std::string kXLabel = std::string(8, ' ') + " X COORDINATE                  ";   // (8X,'...',\)
const std::string kUwLabel = std::string(8, ' ') + " EFFECTIVE UNIT WEIGHT         ";  // (8X,'...',\)
const std::string kHeadLine = std::string(9 + 30 + 15, ' ') + " TOP OF LAYER    BOTTOM OF LAYER ";
std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The frame of TABLE F without the soil-parameter lines that follow each
// layer's unit-weight line up to the next empty line (their own tests cover
// them).
std::string frame_only(const std::string& t) {
  std::string out;
  bool skipping = false;
  std::size_t pos = 0;
  while (pos < t.size()) {
    const std::size_t end = t.find('\n', pos);
    const std::string line = t.substr(pos, end == std::string::npos ? std::string::npos : end - pos);
    pos = end == std::string::npos ? t.size() : end + 1;
    if (line.empty()) skipping = false;
    if (!skipping) out += line + "\n";
    if (line.rfind(kUwLabel, 0) == 0) skipping = true;
  }
  return out;
}

// Two layers in US units: soft clay 0-10 ft at 108 pcf, sand 10-30 ft from
// 54 to 64.8 pcf (internal lb/in^3 times 1728).
TEST_F(SoilProf, TableFrameInUsUnits) {
  layer(1, 1, 0.0, 120.0);
  layer(2, 4, 120.0, 360.0);
  auto& I = SOILINP;
  I.SOILPAR(1, 1, 1) = I.SOILPAR(1, 2, 1) = 0.0625;
  I.SOILPAR(2, 1, 1) = 0.03125;
  I.SOILPAR(2, 2, 1) = 0.0375;
  build_soil_profile();
  int code = 0;
  write_soil_table(kUnit, code);
  EXPECT_EQ(code, 0);
  // X line: label, (7X,'(',A2,') ',\), F14.5 / F14.4, 4X, F14.4, WREOL.
  // Unit-weight line: label, ('(',A3,A1,A2,A2,A1,') ',\), F14.3 or F14.4.
  const std::string expected =
      "\n\n\n     * TABLE F *   SOIL DATA\n"
      "\n\n     SOILS INFORMATION\n"
      "\n" + blanks(8) + " GROUND SURFACE          =" + blanks(6) + "0.00000" + "  FT\n" +
      "\n" + blanks(9) + "2 LAYER(S) OF SOIL\n" +
      "\n" + blanks(9) + "LAYER  1\n" +
      blanks(9) + "THE SOIL IS A SOFT CLAY\n" +
      kHeadLine + "\n" +
      kXLabel + blanks(7) + "(FT) " + blanks(7) + "0.00000" + blanks(4) + blanks(7) + "10.0000" + " \n" +
      kUwLabel + "(LBS/FT**3) " + blanks(7) + "108.000" + blanks(4) + blanks(7) + "108.000" + " \n" +
      "\n" + blanks(9) + "LAYER  2\n" +
      blanks(9) + "THE SOIL IS A SAND\n" +
      kHeadLine + "\n" +
      kXLabel + blanks(7) + "(FT) " + blanks(7) + "10.0000" + blanks(4) + blanks(7) + "30.0000" + " \n" +
      kUwLabel + "(LBS/FT**3) " + blanks(7) + "54.0000" + blanks(4) + blanks(7) + "64.8000" + " \n";
  EXPECT_EQ(frame_only(text()), expected);
}

// The unit-weight line of one layer in each printed unit system: the same
// soil (108 pcf, or 18 kN/m^3 in SI) through the conversions.
TEST_F(SoilProf, UnitWeightLineInEachUnitSystem) {
  struct Case {
    int iunsys, forcek;
    double uwt;  // internal
    const char* ground;  // from the '=' of the ground-surface line
    const char* line;    // after the label of the unit-weight line
  };
  const Case cases[] = {
      {1, 0, 0.0625, "=      0.00000  FT", "(LBS/FT**3)        108.000           108.000 "},
      {1, 1, 0.0625, "=      0.00000  FT", "(KIP/FT**3)        0.10800           0.10800 "},
      {2, 0, 18.0, "=      0.00000   M", "( KN/ M**3)        18.0000           18.0000 "},
  };
  for (const Case& c : cases) {
    units(c.iunsys, c.forcek);
    SOILINP.NLAYIN = 0;
    layer(1, 7, 0.0, 3.0);
    SOILINP.SOILPAR(1, 1, 1) = SOILINP.SOILPAR(1, 2, 1) = c.uwt;
    build_soil_profile();
    int code = 0;
    write_soil_table(kUnit, code);
    const std::string out = text();
    EXPECT_NE(out.find(" GROUND SURFACE          " + std::string(c.ground) + "\n"), std::string::npos) << out;
    EXPECT_NE(out.find("\n" + kUwLabel + c.line + "\n"), std::string::npos) << out;
    seqio::close(kUnit);
    seqio::open(kUnit, path_);
  }
}

// Up to nine layers the count takes one digit; ten or more widen the field
// instead of filling it with an asterisk.
TEST_F(SoilProf, LayerCountLine) {
  struct Case {
    int n;
    const char* line;
  };
  const Case cases[] = {{1, "         1 LAYER(S) OF SOIL"},
                        {9, "         9 LAYER(S) OF SOIL"},
                        {10, "         10 LAYER(S) OF SOIL"},
                        {20, "         20 LAYER(S) OF SOIL"}};
  for (const Case& c : cases) {
    SOILINP.NLAYIN = 0;
    for (int L = 1; L <= c.n; ++L) layer(L, 1, 12.0 * (L - 1), 12.0 * L);
    build_soil_profile();
    int code = 0;
    write_soil_table(kUnit, code);
    const std::string out = text();
    EXPECT_NE(out.find(std::string("\n\n") + c.line + "\n"), std::string::npos) << c.n;
    seqio::close(kUnit);
    seqio::open(kUnit, path_);
  }
}

// The soil-type line of every code; the elastic subgrade names its maximum
// stress transfer when the cohesion slot is positive at either point.
TEST_F(SoilProf, SoilTypeLines) {
  struct Case {
    int code;
    double coh_top, coh_bot;
    const char* line;
  };
  const Case cases[] = {
      {1, 0, 0, "THE SOIL IS A SOFT CLAY"},
      {2, 0, 0, "THE SOIL IS A STIFF CLAY WITH FREE WATER"},
      {3, 0, 0, "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER"},
      {4, 0, 0, "THE SOIL IS A SAND"},
      {5, 0, 0, "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER"},
      {6, 0, 0, "THE LAYER IS A VUGGY LIMESTONE"},
      {7, 0, 0, "THE SOIL IS A SILT"},
      {8, 0, 0, "THE SOIL IS A SAND USING API CRITERIA"},
      {9, 0, 0, "THE LAYER IS A WEAK ROCK"},
      {10, 0, 0, "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE"},
      {11, 0, 0, "THE SOIL IS A LIQUEFIED SAND"},
      {12, 0, 0, "THE SOIL IS AN ELASTIC SUBGRADE"},
      {12, 0, 5, "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"},
      {12, 5, 0, "THE SOIL IS AN ELASTIC SUBGRADE WITH MAXIMUM STRESS TRANSFER"},
      {13, 0, 0, "THE SOIL IS A SOFT CLAY WITH USER DEFINED J"},
      {14, 0, 0, "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE"},
  };
  for (const Case& c : cases) {
    SOILINP.NLAYIN = 0;
    layer(1, c.code, 0.0, 12.0);
    SOILINP.SOILPAR(1, 1, 2) = c.coh_top;
    SOILINP.SOILPAR(1, 2, 2) = c.coh_bot;
    build_soil_profile();
    int code = 0;
    write_soil_table(kUnit, code);
    const std::string out = text();
    EXPECT_NE(out.find("\n         LAYER  1\n         " + std::string(c.line) + "\n" + std::string(54, ' ') +
                       " TOP OF LAYER"),
              std::string::npos)
        << c.code << "\n"
        << out;
    seqio::close(kUnit);
    seqio::open(kUnit, path_);
  }
}

}  // namespace
}  // namespace klova
