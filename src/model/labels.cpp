// labels.cpp - UNITLAB and COLHEAD (see labels.hpp).
#include "model/labels.hpp"

#include <span>
#include <string_view>

#include "seqio/seqio.hpp"

namespace klova {

namespace {

// Internal write of a label into a fixed text (left-justified, blank-filled).
// A failed write is recorded by the file layer.
template <std::size_t N>
FStr<N> written(std::string_view fmt, std::initializer_list<seqio::Item> items) {
  FStr<N> t;
  seqio::write_internal(std::span<char>(t.data(), N), fmt, items);
  return t;
}

// The unit of a column's quantity.
enum class Unit { None, Length, Moment, Force, PerLength, Stress, Rigidity, Radian };

// One column of the along-pile tables: heading lines of the space and of the
// plane analysis (nullptr: blank in the plane analysis) and its unit. In the
// plane analysis a column without a plane quantity has no unit either.
struct Column {
  const char* space1;
  const char* space2;
  const char* plane1;
  const char* plane2;
  Unit unit;
};

// clang-format off
constexpr Column kColumns[29] = {
    {"  DISPL.  ", "   x-DIR  ", "  DISPL.  ", "   x-DIR  ", Unit::Length},     // 1
    {"  DISPL.  ", "   y-DIR  ", "  DISPL.  ", "   y-DIR  ", Unit::Length},     // 2
    {"  DISPL.  ", "   z-DIR  ", nullptr, nullptr, Unit::Length},               // 3
    {"  DISPL.  ", "  y-z-DIR ", nullptr, nullptr, Unit::Length},               // 4
    {"  DISPL.  ", "   X-DIR  ", "  DISPL.  ", "   X-DIR  ", Unit::Length},     // 5
    {"  DISPL.  ", "   Y-DIR  ", "  DISPL.  ", "   Y-DIR  ", Unit::Length},     // 6
    {"  DISPL.  ", "   Z-DIR  ", nullptr, nullptr, Unit::Length},               // 7
    {"  DISPL.  ", "  Y-Z-DIR ", nullptr, nullptr, Unit::Length},               // 8
    {"  MOMENT  ", "   z-DIR  ", "  BENDING ", "  MOMENT  ", Unit::Moment},     // 9
    {"  MOMENT  ", "   y-DIR  ", nullptr, nullptr, Unit::Moment},               // 10
    {"  MOMENT  ", "  y-z-DIR ", nullptr, nullptr, Unit::Moment},               // 11
    {"   SHEAR  ", "   y-DIR  ", "   SHEAR  ", "   FORCE  ", Unit::Force},      // 12
    {"   SHEAR  ", "   z-DIR  ", nullptr, nullptr, Unit::Force},                // 13
    {"   SHEAR  ", "  y-z-DIR ", nullptr, nullptr, Unit::Force},                // 14
    {"SOIL REACT", "   y-DIR  ", "   SOIL   ", " REACTION ", Unit::PerLength},  // 15
    {"SOIL REACT", "   z-DIR  ", nullptr, nullptr, Unit::PerLength},            // 16
    {"SOIL REACT", "  y-z-DIR ", nullptr, nullptr, Unit::PerLength},            // 17
    {" AXIAL F. ", "   x-DIR  ", "   AXIAL  ", "   FORCE  ", Unit::Force},      // 18
    {"   TOTAL  ", "  STRESS  ", "   TOTAL  ", "  STRESS  ", Unit::Stress},     // 19
    {"FLEX. RIG.", "   z-DIR  ", " FLEXURAL ", " RIGIDITY ", Unit::Rigidity},   // 20
    {"FLEX. RIG.", "   y-DIR  ", nullptr, nullptr, Unit::Rigidity},             // 21
    {"DIST. LOAD", "   y-DIR  ", "DISTRIBUT.", "   LOAD   ", Unit::PerLength},  // 22
    {"DIST. LOAD", "   z-DIR  ", nullptr, nullptr, Unit::PerLength},            // 23
    {" DEM./CAP.", "  MOMENT  ", " DEM./CAP.", "  MOMENT  ", Unit::None},       // 24
    {" DEM./CAP.", "   SHEAR  ", " DEM./CAP.", "   SHEAR  ", Unit::None},       // 25
    {" ROTATION ", "   z-DIR  ", " ROTATION ", "   z-DIR  ", Unit::Radian},     // 26
    {" ROTATION ", "   y-DIR  ", nullptr, nullptr, Unit::Radian},               // 27
    {"  HINGE   ", "   z-DIR  ", "  HINGE   ", "   z-DIR  ", Unit::None},       // 28
    {"  HINGE   ", "   y-DIR  ", nullptr, nullptr, Unit::None},                 // 29
};
// clang-format on

}  // namespace

void UNITLAB(const int& code, const int& forcek) {
  ULABELS_t& L = ULABELS;

  // Labels common to every system.
  L.ULSLASH.assign("/");
  L.ULDASH.assign("-");
  L.ULPOW.assign("**");
  L.ULTWO.assign("2");
  L.ULTHREE.assign("3");
  L.ULFOUR.assign("4");
  L.ULRAD.assign("RAD");
  L.ULDEG.assign("DEG");
  L.ULCARET.assign("^");
  L.ULBLANK.assign(" ");
  L.ULSTAR.assign("*");

  if (code == 1) {
    // US customary: inch and pound inside, feet for depths, pounds or kips printed.
    L.ULLEN3.assign(" IN");
    L.ULFOR4.assign(" LBS");
    L.ULLEN2.assign("IN");
    L.ULFOR3.assign("LBS");
    L.ULSTRESS.assign(" PSI ");
    L.ULDEPTH3.assign(" FT");
    L.ULSEC3.assign(" IN");
    L.ULDEPTH2.assign("FT");
    L.ULSEC2.assign("IN");
    L.ULFOROUT4.assign(forcek == 1 ? "KIPS" : " LBS");
    L.ULFOROUT3.assign(forcek == 1 ? "KIP" : "LBS");
  } else if (code == -1) {
    // SI: metre and kilonewton inside, millimetres for section dimensions.
    L.ULLEN3.assign("  M");
    L.ULFOR4.assign("  KN");
    L.ULLEN2.assign(" M");
    L.ULFOR3.assign(" KN");
    L.ULSTRESS.assign(" KPA ");
    L.ULDEPTH3.assign("  M");
    L.ULSEC3.assign(" MM");
    L.ULDEPTH2.assign(" M");
    L.ULSEC2.assign("MM");
    L.ULFOROUT4.assign("  KN");
    L.ULFOROUT3.assign(" KN");
  } else {
    // The open system (also any code other than 1 and -1, so that no label
    // keeps an earlier run's text): generic F for force and L for length,
    // right-justified in each width like the SI labels. Forces are never
    // scaled here, so the printed force labels equal the internal ones; a
    // stress is a force per length squared.
    L.ULLEN3.assign("  L");
    L.ULFOR4.assign("   F");
    L.ULLEN2.assign(" L");
    L.ULFOR3.assign("  F");
    L.ULSTRESS.assign("F/L^2");
    L.ULDEPTH3.assign("  L");
    L.ULSEC3.assign("  L");
    L.ULDEPTH2.assign(" L");
    L.ULSEC2.assign(" L");
    L.ULFOROUT4.assign("   F");
    L.ULFOROUT3.assign("  F");
  }
}

void COLHEAD(const int& ndim) {
  const ULABELS_t& L = ULABELS;
  COLLABEL_t& C = COLLABEL;
  auto& COLLAB1 = C.COLLAB1;
  auto& COLLAB2 = C.COLLAB2;
  auto& COLLAB3 = C.COLLAB3;

  // 1. Every entry blank, so nothing of an earlier run survives.
  const FStr<10> blank10;
  for (int j = 1; j <= 29; ++j) {
    COLLAB1(j) = blank10;
    COLLAB2(j) = blank10;
    COLLAB3(j) = blank10;
  }

  // 2. Row labels of the depth column.
  C.XLAB10.assign("     x    ");
  C.BLANK10 = blank10;
  C.XUNIT10 = written<10>("(4X,A2)", {L.ULDEPTH2.view()});
  C.RULE10.assign("**********");
  C.PILELAB6.assign(" PILE ");
  C.BLANK6 = FStr<6>();
  C.XLAB6 = written<6>("(1X,'x(',A2,')')", {L.ULLEN2.view()});
  C.RULE6.assign("******");

  // 4. (built first) The unit entries, each by one internal write.
  const FStr<10> length = written<10>("(4X,A2)", {L.ULLEN2.view()});
  const FStr<10> moment =
      written<10>("(2X,A3,A1,A2)", {L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view()});
  const FStr<10> force = written<10>("(4X,A3)", {L.ULFOROUT3.view()});
  const FStr<10> perlength =
      written<10>("(2X,A3,A1,A2)", {L.ULFOROUT3.view(), L.ULSLASH.view(), L.ULLEN2.view()});
  const FStr<10> stress =
      written<10>("(1X,A3,A1,A2,A2,A1)",
                  {L.ULFOROUT3.view(), L.ULSLASH.view(), L.ULLEN2.view(), L.ULPOW.view(), L.ULTWO.view()});
  const FStr<10> rigidity =
      written<10>("(1X,A3,A1,A2,A2,A1)",
                  {L.ULFOROUT3.view(), L.ULDASH.view(), L.ULLEN2.view(), L.ULPOW.view(), L.ULTWO.view()});
  const FStr<10> radian = "   RAD    ";

  // 3. and 4. Heading lines and units of the space or the plane list. A
  // column without a plane quantity stays blank in all three lines.
  const bool space = ndim == 3;
  for (int j = 1; j <= 29; ++j) {
    const Column& c = kColumns[j - 1];
    if (!space && c.plane1 == nullptr) continue;
    COLLAB1(j).assign(space ? c.space1 : c.plane1);
    COLLAB2(j).assign(space ? c.space2 : c.plane2);
    switch (c.unit) {
      case Unit::None:
        break;
      case Unit::Length:
        COLLAB3(j) = length;
        break;
      case Unit::Moment:
        COLLAB3(j) = moment;
        break;
      case Unit::Force:
        COLLAB3(j) = force;
        break;
      case Unit::PerLength:
        COLLAB3(j) = perlength;
        break;
      case Unit::Stress:
        COLLAB3(j) = stress;
        break;
      case Unit::Rigidity:
        COLLAB3(j) = rigidity;
        break;
      case Unit::Radian:
        COLLAB3(j) = radian;
        break;
    }
  }
}

}  // namespace klova
