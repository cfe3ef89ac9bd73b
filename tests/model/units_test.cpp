// Unit conversions in the three unit systems, the two vector tests, the unit
// labels and the column labels of the along-pile tables.
#include "model/units.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "seqio/seqio.hpp"

namespace klova {
namespace {

// Sets the unit system for one test and restores a fresh state afterwards.
void set_units(int iunsys, int iforcek) {
  GRPSCAL.IUNSYS = iunsys;
  ANLFLAGS.IFORCEK = iforcek;
}

class Units : public ::testing::Test {
 protected:
  void TearDown() override { set_units(0, 0); }
};

// ---------------------------------------------------------------- conversions

using Conv = double (*)(const double&);

struct ConvCase {
  const char* name;
  Conv f;
  int iunsys;
  int iforcek;
  double v;
  double expected;
};

// Exact results: every factor is 12 or 1000 and the inputs are chosen so no
// rounding occurs. Open system: IUNSYS 3 and 0 (any value other than 1, 2).
// clang-format off
const ConvCase kConversions[] = {
    // Forces: scaled only in US with IFORCEK = 1.
    {"CVOFORCE", CVOFORCE, 1, 0, 2500.0, 2500.0},
    {"CVOFORCE", CVOFORCE, 1, 1, 2500.0, 2.5},
    {"CVOFORCE", CVOFORCE, 2, 1, 2500.0, 2500.0},
    {"CVOFORCE", CVOFORCE, 3, 1, 2500.0, 2500.0},
    {"CVOFORCE", CVOFORCE, 0, 1, 2500.0, 2500.0},
    {"CVIFORCE", CVIFORCE, 1, 1, 2.5, 2500.0},
    {"CVIFORCE", CVIFORCE, 1, 0, 2.5, 2.5},
    {"CVIFORCE", CVIFORCE, 2, 1, 2.5, 2.5},
    {"CVIFORCE", CVIFORCE, 3, 1, 2.5, 2.5},
    // Depths: inch to foot unless SI, whatever IFORCEK says.
    {"CVODEPTH", CVODEPTH, 1, 0, 120.0, 10.0},
    {"CVODEPTH", CVODEPTH, 1, 1, 120.0, 10.0},
    {"CVODEPTH", CVODEPTH, 2, 0, 120.0, 120.0},
    {"CVODEPTH", CVODEPTH, 3, 0, 120.0, 10.0},
    {"CVODEPTH", CVODEPTH, 0, 0, 120.0, 10.0},
    {"CVIDEPTH", CVIDEPTH, 1, 0, 10.0, 120.0},
    {"CVIDEPTH", CVIDEPTH, 2, 0, 10.0, 10.0},
    {"CVIDEPTH", CVIDEPTH, 3, 0, 10.0, 120.0},
    // Per area and per volume: as for depths.
    {"CVOSTRESS", CVOSTRESS, 1, 0, 1.0, 144.0},
    {"CVOSTRESS", CVOSTRESS, 2, 0, 1.0, 1.0},
    {"CVOSTRESS", CVOSTRESS, 3, 1, 1.0, 144.0},
    {"CVISTRESS", CVISTRESS, 1, 0, 144.0, 1.0},
    {"CVISTRESS", CVISTRESS, 2, 0, 144.0, 144.0},
    {"CVISTRESS", CVISTRESS, 3, 0, 144.0, 1.0},
    {"CVOUNITWT", CVOUNITWT, 1, 0, 1.0, 1728.0},
    {"CVOUNITWT", CVOUNITWT, 2, 0, 1.0, 1.0},
    {"CVOUNITWT", CVOUNITWT, 3, 0, 1.0, 1728.0},
    {"CVIUNITWT", CVIUNITWT, 1, 0, 1728.0, 1.0},
    {"CVIUNITWT", CVIUNITWT, 2, 0, 1728.0, 1728.0},
    // Section dimensions: m to mm only in SI.
    {"CVOSECLEN", CVOSECLEN, 2, 0, 0.5, 500.0},
    {"CVOSECLEN", CVOSECLEN, 1, 0, 0.5, 0.5},
    {"CVOSECLEN", CVOSECLEN, 3, 0, 0.5, 0.5},
    {"CVISECLEN", CVISECLEN, 2, 0, 500.0, 0.5},
    {"CVISECLEN", CVISECLEN, 1, 0, 500.0, 500.0},
    {"CVOSECAREA", CVOSECAREA, 2, 0, 0.25, 250000.0},
    {"CVOSECAREA", CVOSECAREA, 1, 0, 0.25, 0.25},
    {"CVISECAREA", CVISECAREA, 2, 0, 250000.0, 0.25},
    {"CVISECAREA", CVISECAREA, 3, 0, 250000.0, 250000.0},
    {"CVOSECINER", CVOSECINER, 2, 0, 0.5, 5e11},
    {"CVOSECINER", CVOSECINER, 1, 0, 0.5, 0.5},
    {"CVISECINER", CVISECINER, 2, 0, 5e11, 0.5},
    {"CVISECINER", CVISECINER, 3, 0, 5e11, 5e11},
};
// clang-format on

TEST_F(Units, ConversionsInEachSystem) {
  for (const ConvCase& c : kConversions) {
    set_units(c.iunsys, c.iforcek);
    EXPECT_EQ(c.f(c.v), c.expected) << c.name << " IUNSYS=" << c.iunsys << " IFORCEK=" << c.iforcek;
  }
}

// Each factor is its own operation: for these values the folded constant
// (144, 1728, 1e6, 1e12) rounds differently in the last bit, so only the
// step-by-step product matches.
struct StepCase {
  const char* name;
  Conv f;
  int iunsys;
  double v;
  double stepwise;
  double folded;
};

TEST_F(Units, FactorsAreAppliedOneAtATime) {
  const StepCase cases[] = {
      {"CVOSTRESS", CVOSTRESS, 1, 0.7, (0.7 * 12.0) * 12.0, 0.7 * 144.0},
      {"CVOSTRESS open", CVOSTRESS, 3, 0.7, (0.7 * 12.0) * 12.0, 0.7 * 144.0},
      {"CVISTRESS", CVISTRESS, 1, 0.7, (0.7 / 12.0) / 12.0, 0.7 / 144.0},
      {"CVOUNITWT", CVOUNITWT, 1, 0.9, ((0.9 * 12.0) * 12.0) * 12.0, 0.9 * 1728.0},
      {"CVIUNITWT", CVIUNITWT, 1, 0.7, ((0.7 / 12.0) / 12.0) / 12.0, 0.7 / 1728.0},
      {"CVOSECAREA", CVOSECAREA, 2, 0.0041, (0.0041 * 1000.0) * 1000.0, 0.0041 * 1e6},
      {"CVISECAREA", CVISECAREA, 2, 1.3, (1.3 / 1000.0) / 1000.0, 1.3 / 1e6},
      {"CVOSECINER", CVOSECINER, 2, 0.017, (((0.017 * 1000.0) * 1000.0) * 1000.0) * 1000.0, 0.017 * 1e12},
      {"CVISECINER", CVISECINER, 2, 1.3, (((1.3 / 1000.0) / 1000.0) / 1000.0) / 1000.0, 1.3 / 1e12},
  };
  for (const StepCase& c : cases) {
    ASSERT_NE(c.stepwise, c.folded) << c.name << ": the value does not tell the two apart";
    set_units(c.iunsys, 0);
    EXPECT_EQ(c.f(c.v), c.stepwise) << c.name;
  }
}

TEST_F(Units, SecondMomentRoundTripInSi) {
  set_units(2, 0);
  const double mm4 = CVOSECINER(1e-4);
  EXPECT_DOUBLE_EQ(mm4, 1e8);
  EXPECT_DOUBLE_EQ(CVISECINER(mm4), 1e-4);
}

// A force, a pressure over an area and a weight density over a volume are
// the same physical quantity whatever the units they are printed in:
// pressure x depth^2 and density x depth^3 are invariant under the
// conversions of the depth and the stress, in every system. The same holds
// for the section conversions (length^2 = area, length^4 = second moment).
TEST_F(Units, ConversionsAreDimensionallyConsistent) {
  const double p = 3.7;    // internal pressure
  const double g = 0.061;  // internal unit weight
  const double x = 250.0;  // internal depth
  const double l = 0.45;   // internal section length
  for (int sys : {1, 2, 3}) {
    for (int forcek : {0, 1}) {
      set_units(sys, forcek);
      const double xo = CVODEPTH(x);
      EXPECT_NEAR(CVOSTRESS(p) * xo * xo, p * x * x, 1e-12 * p * x * x) << sys;
      EXPECT_NEAR(CVOUNITWT(g) * xo * xo * xo, g * x * x * x, 1e-12 * g * x * x * x) << sys;
      const double lo = CVOSECLEN(l);
      EXPECT_DOUBLE_EQ(CVOSECAREA(l * l), lo * lo) << sys;
      EXPECT_DOUBLE_EQ(CVOSECINER(l * l * l * l), lo * lo * lo * lo) << sys;
      // Input conversions undo the output ones.
      EXPECT_DOUBLE_EQ(CVIDEPTH(CVODEPTH(x)), x) << sys;
      EXPECT_DOUBLE_EQ(CVISTRESS(CVOSTRESS(p)), p) << sys;
      EXPECT_DOUBLE_EQ(CVIUNITWT(CVOUNITWT(g)), g) << sys;
      EXPECT_DOUBLE_EQ(CVIFORCE(CVOFORCE(1234.5)), 1234.5) << sys;
      EXPECT_DOUBLE_EQ(CVISECLEN(CVOSECLEN(l)), l) << sys;
      EXPECT_DOUBLE_EQ(CVISECAREA(CVOSECAREA(l)), l) << sys;
    }
  }
}

// ---------------------------------------------------------------- vector tests

TEST(Vecmag2, DropsComponentsBelowTheThreshold) {
  struct Case {
    double a, b, expected;
    const char* why;
  };
  const Case cases[] = {
      {3.0, 4.0, 5.0, "3-4-5"},
      {-3.0, -4.0, 5.0, "signs do not matter"},
      {1e-25, 2.0, 2.0, "tiny a dropped"},
      {2.0, 1e-25, 2.0, "tiny b dropped"},
      {1e-25, 0.0, 0.0, "a below 1e-24 counts as zero"},
      {-1e-25, 1e-25, 0.0, "both dropped"},
      {1e-24, 0.0, 1e-24, "1e-24 itself is kept"},
      {0.0, 0.0, 0.0, "zero"},
  };
  for (const Case& c : cases) EXPECT_EQ(VECMAG2(c.a, c.b), c.expected) << c.why;
}

TEST(Torsonly, RecognisesPureTorsionAboutX) {
  struct Case {
    double v[6];
    int expected;
    const char* why;
  };
  const Case cases[] = {
      {{0, 0, 0, 5, 0, 0}, 1, "pure torsion"},
      {{0, 0, 0, -5, 0, 0}, 1, "negative torsion"},
      {{1e-14, -1e-14, 1e-14, 5, -1e-14, 1e-14}, 1, "others at the threshold still count as zero"},
      {{0, 1e-13, 0, 5, 0, 0}, 0, "a lateral force above the threshold"},
      {{0, 0, 0, 1e-15, 0, 0}, 0, "torsion too small"},
      {{0, 0, 0, 1e-14, 0, 0}, 0, "torsion must exceed the threshold"},
      {{0, 0, 0, 0, 0, 0}, 0, "zero load"},
  };
  for (const Case& c : cases) {
    FArray<double, E1<6>> v;
    for (int i = 1; i <= 6; ++i) v(i) = c.v[i - 1];
    EXPECT_EQ(TORSONLY(v), c.expected) << c.why;
  }
  // Any one other component spoils it.
  for (int k : {1, 2, 3, 5, 6}) {
    FArray<double, E1<6>> v;
    v(4) = 5.0;
    v(k) = 1.0;
    EXPECT_EQ(TORSONLY(v), 0) << "component " << k;
  }
}

// ---------------------------------------------------------------- unit labels

// All 22 labels, in the order of ULABELS_t, with their exact widths.
struct LabelSet {
  const char* ULLEN3;
  const char* ULFOR4;
  const char* ULLEN2;
  const char* ULFOR3;
  const char* ULSTRESS;
  const char* ULDEPTH3;
  const char* ULSEC3;
  const char* ULDEPTH2;
  const char* ULSEC2;
  const char* ULFOROUT4;
  const char* ULFOROUT3;
};

void expect_labels(const LabelSet& e, const char* sys) {
  const ULABELS_t& L = ULABELS;
  EXPECT_EQ(L.ULLEN3.view(), e.ULLEN3) << sys;
  EXPECT_EQ(L.ULFOR4.view(), e.ULFOR4) << sys;
  EXPECT_EQ(L.ULLEN2.view(), e.ULLEN2) << sys;
  EXPECT_EQ(L.ULFOR3.view(), e.ULFOR3) << sys;
  EXPECT_EQ(L.ULSTRESS.view(), e.ULSTRESS) << sys;
  EXPECT_EQ(L.ULDEPTH3.view(), e.ULDEPTH3) << sys;
  EXPECT_EQ(L.ULSEC3.view(), e.ULSEC3) << sys;
  EXPECT_EQ(L.ULDEPTH2.view(), e.ULDEPTH2) << sys;
  EXPECT_EQ(L.ULSEC2.view(), e.ULSEC2) << sys;
  EXPECT_EQ(L.ULFOROUT4.view(), e.ULFOROUT4) << sys;
  EXPECT_EQ(L.ULFOROUT3.view(), e.ULFOROUT3) << sys;
  // The labels common to every system.
  EXPECT_EQ(L.ULSLASH.view(), "/") << sys;
  EXPECT_EQ(L.ULDASH.view(), "-") << sys;
  EXPECT_EQ(L.ULPOW.view(), "**") << sys;
  EXPECT_EQ(L.ULTWO.view(), "2") << sys;
  EXPECT_EQ(L.ULTHREE.view(), "3  ") << sys;
  EXPECT_EQ(L.ULFOUR.view(), "4") << sys;
  EXPECT_EQ(L.ULRAD.view(), "RAD") << sys;
  EXPECT_EQ(L.ULDEG.view(), "DEG") << sys;
  EXPECT_EQ(L.ULCARET.view(), "^") << sys;
  EXPECT_EQ(L.ULBLANK.view(), " ") << sys;
  EXPECT_EQ(L.ULSTAR.view(), "*") << sys;
}

const LabelSet kUsPounds = {" IN", " LBS", "IN", "LBS", " PSI ", " FT", " IN", "FT", "IN", " LBS", "LBS"};
const LabelSet kUsKips = {" IN", " LBS", "IN", "LBS", " PSI ", " FT", " IN", "FT", "IN", "KIPS", "KIP"};
const LabelSet kSi = {"  M", "  KN", " M", " KN", " KPA ", "  M", " MM", " M", "MM", "  KN", " KN"};
const LabelSet kOpen = {"  L", "   F", " L", "  F", "F/L^2", "  L", "  L", " L", " L", "   F", "  F"};

TEST(Unitlab, LabelsOfEachSystem) {
  UNITLAB(1, 0);
  expect_labels(kUsPounds, "US");
  UNITLAB(1, 1);
  expect_labels(kUsKips, "US kips");
  UNITLAB(-1, 0);
  expect_labels(kSi, "SI");
  UNITLAB(-1, 1);  // IFORCEK has no effect in SI
  expect_labels(kSi, "SI kips");
  // The open system after a US run: no label keeps the earlier text.
  UNITLAB(1, 1);
  UNITLAB(0, 0);
  expect_labels(kOpen, "open");
  UNITLAB(1, 1);
  UNITLAB(0, 1);
  expect_labels(kOpen, "open kips");
  UNITLAB(-1, 0);
  UNITLAB(7, 0);  // an unknown code is treated as the open system
  expect_labels(kOpen, "code 7");
}

TEST(Unitlab, CompositeUnitsReadAsWords) {
  auto moment = [] {
    const ULABELS_t& L = ULABELS;
    return L.ULFOROUT3.str() + L.ULDASH.str() + L.ULLEN2.str();
  };
  auto perlength = [] {
    const ULABELS_t& L = ULABELS;
    return L.ULFOR3.str() + L.ULSLASH.str() + L.ULLEN2.str();
  };
  UNITLAB(1, 0);
  EXPECT_EQ(moment(), "LBS-IN");
  EXPECT_EQ(perlength(), "LBS/IN");
  UNITLAB(1, 1);
  EXPECT_EQ(moment(), "KIP-IN");
  UNITLAB(-1, 0);
  EXPECT_EQ(moment(), " KN- M");
  EXPECT_EQ(perlength(), " KN/ M");
  UNITLAB(0, 0);
  EXPECT_EQ(moment(), "  F- L");
  EXPECT_EQ(perlength(), "  F/ L");
}

// ---------------------------------------------------------------- column labels

// clang-format off
const char* const kSpace1[29] = {
    "  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ", "  DISPL.  ",
    "  DISPL.  ", "  DISPL.  ", "  MOMENT  ", "  MOMENT  ", "  MOMENT  ", "   SHEAR  ",
    "   SHEAR  ", "   SHEAR  ", "SOIL REACT", "SOIL REACT", "SOIL REACT", " AXIAL F. ",
    "   TOTAL  ", "FLEX. RIG.", "FLEX. RIG.", "DIST. LOAD", "DIST. LOAD", " DEM./CAP.",
    " DEM./CAP.", " ROTATION ", " ROTATION ", "  HINGE   ", "  HINGE   "};
const char* const kSpace2[29] = {
    "   x-DIR  ", "   y-DIR  ", "   z-DIR  ", "  y-z-DIR ", "   X-DIR  ", "   Y-DIR  ",
    "   Z-DIR  ", "  Y-Z-DIR ", "   z-DIR  ", "   y-DIR  ", "  y-z-DIR ", "   y-DIR  ",
    "   z-DIR  ", "  y-z-DIR ", "   y-DIR  ", "   z-DIR  ", "  y-z-DIR ", "   x-DIR  ",
    "  STRESS  ", "   z-DIR  ", "   y-DIR  ", "   y-DIR  ", "   z-DIR  ", "  MOMENT  ",
    "   SHEAR  ", "   z-DIR  ", "   y-DIR  ", "   z-DIR  ", "   y-DIR  "};
constexpr const char* B10 = "          ";
const char* const kPlane1[29] = {
    "  DISPL.  ", "  DISPL.  ", B10, B10, "  DISPL.  ", "  DISPL.  ", B10, B10, "  BENDING ", B10, B10,
    "   SHEAR  ", B10, B10, "   SOIL   ", B10, B10, "   AXIAL  ", "   TOTAL  ", " FLEXURAL ", B10,
    "DISTRIBUT.", B10, " DEM./CAP.", " DEM./CAP.", " ROTATION ", B10, "  HINGE   ", B10};
const char* const kPlane2[29] = {
    "   x-DIR  ", "   y-DIR  ", B10, B10, "   X-DIR  ", "   Y-DIR  ", B10, B10, "  MOMENT  ", B10, B10,
    "   FORCE  ", B10, B10, " REACTION ", B10, B10, "   FORCE  ", "  STRESS  ", " RIGIDITY ", B10,
    "   LOAD   ", B10, "  MOMENT  ", "   SHEAR  ", "   z-DIR  ", B10, "   z-DIR  ", B10};

// The unit line of the space analysis, written by hand per system.
constexpr const char* RAD = "   RAD    ";
const char* const kUnitsUs[29] = {
    "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ",
    "    IN    ", "  LBS-IN  ", "  LBS-IN  ", "  LBS-IN  ", "    LBS   ", "    LBS   ", "    LBS   ",
    "  LBS/IN  ", "  LBS/IN  ", "  LBS/IN  ", "    LBS   ", " LBS/IN**2", " LBS-IN**2", " LBS-IN**2",
    "  LBS/IN  ", "  LBS/IN  ", B10, B10, RAD, RAD, B10, B10};
const char* const kUnitsKips[29] = {
    "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ", "    IN    ",
    "    IN    ", "  KIP-IN  ", "  KIP-IN  ", "  KIP-IN  ", "    KIP   ", "    KIP   ", "    KIP   ",
    "  KIP/IN  ", "  KIP/IN  ", "  KIP/IN  ", "    KIP   ", " KIP/IN**2", " KIP-IN**2", " KIP-IN**2",
    "  KIP/IN  ", "  KIP/IN  ", B10, B10, RAD, RAD, B10, B10};
const char* const kUnitsSi[29] = {
    "     M    ", "     M    ", "     M    ", "     M    ", "     M    ", "     M    ", "     M    ",
    "     M    ", "   KN- M  ", "   KN- M  ", "   KN- M  ", "     KN   ", "     KN   ", "     KN   ",
    "   KN/ M  ", "   KN/ M  ", "   KN/ M  ", "     KN   ", "  KN/ M**2", "  KN- M**2", "  KN- M**2",
    "   KN/ M  ", "   KN/ M  ", B10, B10, RAD, RAD, B10, B10};
const char* const kUnitsOpen[29] = {
    "     L    ", "     L    ", "     L    ", "     L    ", "     L    ", "     L    ", "     L    ",
    "     L    ", "    F- L  ", "    F- L  ", "    F- L  ", "      F   ", "      F   ", "      F   ",
    "    F/ L  ", "    F/ L  ", "    F/ L  ", "      F   ", "   F/ L**2", "   F- L**2", "   F- L**2",
    "    F/ L  ", "    F/ L  ", B10, B10, RAD, RAD, B10, B10};
// clang-format on

// Columns without a plane quantity.
bool plane_blank(int j) {
  for (int b : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 27, 29})
    if (j == b) return true;
  return false;
}

class Colhead : public ::testing::Test {
 protected:
  void SetUp() override { seqio::take_write_error(); }
  void TearDown() override { EXPECT_FALSE(seqio::take_write_error().has_value()); }
};

struct ColheadCase {
  const char* sys;
  int code;
  int forcek;
  const char* const* units;
  const char* xunit10;
  const char* xlab6;
};

const ColheadCase kColheadCases[] = {
    {"US", 1, 0, kUnitsUs, "    FT    ", " x(IN)"},
    {"US kips", 1, 1, kUnitsKips, "    FT    ", " x(IN)"},
    {"SI", -1, 0, kUnitsSi, "     M    ", " x( M)"},
    {"open", 0, 0, kUnitsOpen, "     L    ", " x( L)"},
};

void expect_row_labels(const ColheadCase& c) {
  const COLLABEL_t& C = COLLABEL;
  EXPECT_EQ(C.XLAB10.view(), "     x    ");
  EXPECT_EQ(C.BLANK10.view(), B10);
  EXPECT_EQ(C.XUNIT10.view(), c.xunit10) << c.sys;
  EXPECT_EQ(C.RULE10.view(), "**********");
  EXPECT_EQ(C.PILELAB6.view(), " PILE ");
  EXPECT_EQ(C.BLANK6.view(), "      ");
  EXPECT_EQ(C.XLAB6.view(), c.xlab6) << c.sys;
  EXPECT_EQ(C.RULE6.view(), "******");
}

TEST_F(Colhead, SpaceLists) {
  for (const ColheadCase& c : kColheadCases) {
    UNITLAB(c.code, c.forcek);
    COLHEAD(3);
    for (int j = 1; j <= 29; ++j) {
      EXPECT_EQ(COLLABEL.COLLAB1(j).view(), kSpace1[j - 1]) << c.sys << " column " << j;
      EXPECT_EQ(COLLABEL.COLLAB2(j).view(), kSpace2[j - 1]) << c.sys << " column " << j;
      EXPECT_EQ(COLLABEL.COLLAB3(j).view(), c.units[j - 1]) << c.sys << " column " << j;
    }
    expect_row_labels(c);
  }
}

TEST_F(Colhead, PlaneListsLeaveSpaceOnlyColumnsBlank) {
  for (const ColheadCase& c : kColheadCases) {
    // A space run first: the plane run must clear what it does not use.
    UNITLAB(c.code, c.forcek);
    COLHEAD(3);
    COLHEAD(2);
    for (int j = 1; j <= 29; ++j) {
      EXPECT_EQ(COLLABEL.COLLAB1(j).view(), kPlane1[j - 1]) << c.sys << " column " << j;
      EXPECT_EQ(COLLABEL.COLLAB2(j).view(), kPlane2[j - 1]) << c.sys << " column " << j;
      const char* unit = plane_blank(j) ? B10 : c.units[j - 1];
      EXPECT_EQ(COLLABEL.COLLAB3(j).view(), unit) << c.sys << " column " << j;
      if (plane_blank(j)) {
        EXPECT_EQ(COLLABEL.COLLAB1(j).view(), B10) << j;
      }
    }
    expect_row_labels(c);
  }
  // Any dimension other than 3 takes the plane lists.
  UNITLAB(1, 0);
  COLHEAD(0);
  EXPECT_EQ(COLLABEL.COLLAB1(9).view(), "  BENDING ");
  EXPECT_EQ(COLLABEL.COLLAB1(3).view(), B10);
}

TEST_F(Colhead, TotalStressIsForcePerLengthSquared) {
  // Column 19 is built from the force and length labels in every system and
  // both analyses: its text is ULFOROUT3 "/" ULLEN2 "**2".
  for (int code : {1, -1, 0}) {
    for (int ndim : {2, 3}) {
      UNITLAB(code, 1);
      COLHEAD(ndim);
      const ULABELS_t& L = ULABELS;
      const std::string expected = " " + L.ULFOROUT3.str() + "/" + L.ULLEN2.str() + "**2";
      EXPECT_EQ(COLLABEL.COLLAB3(19).view(), expected) << code << " " << ndim;
    }
  }
}

}  // namespace
}  // namespace klova
