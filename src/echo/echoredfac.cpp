// echoredfac.cpp - TABLE K of the input echo: how the p- and y-multipliers
// of closely-spaced piles are obtained, and their values per row. For the
// options that estimate them (KREDFAC 1 and 3) the factors are computed here,
// once, through REDFACY and REDFACZ; in the space analysis the Y and Z
// factors are then combined into the applied PMULT, YMULT, the Y factors
// kept in PMULTIN, YMULTIN.
#include <cmath>
#include <string_view>

#include "core/vec.hpp"
#include "echo/echotables.hpp"
#include "group/loadvec.hpp"
#include "group/redfac.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr std::string_view kHeading = "(///5X,'* TABLE K *   REDUCTION FACTORS        ')";
constexpr std::string_view kTitle = "/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS'";
constexpr std::string_view kColumns = "/7X,'                                 '/7X,'     GROUP NO     P-FACTOR     Y-FACTOR        '/)";

// Sense of a direction: -1 for a negative value, +1 otherwise (0 too).
double sense(double v) {
  return v < 0.0 ? -1.0 : 1.0;
}

std::string_view mark(double s) {
  return s < 0.0 ? "(-)" : "(+)";
}

// Total load vector of load case 1 (zero without load cases).
Vec6 case1_loads() {
  Vec6 F{};
  F.fill(0.0);
  if (LCASETAB.NLCASE >= 1) LOADVEC(1, F);
  return F;
}

// "PILE DIAMETER" line: the head diameter of pile 1's property.
void diameter_line(const int& unit) {
  if (GRPSCAL.NGROUP < 1) return;  // no pile 1 to name
  const double d = PILESECT.DIAMTOP(PILEARR.IPILEPROP(1), 1);
  seqio::write(unit, "(/7X,'PILE DIAMETER = ',F10.3,1X,A3)", {CVOSECLEN(d), ULABELS.ULSEC3.view()});
}

// One row per pile: 12X, I5, 5X, the two factors in (12, 4), 1X between.
void rows(const int& unit, const WrkArr<double, 1>& P, const WrkArr<double, 1>& Y) {
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    WRBLANKS(unit, 12);
    WRINT(unit, 5, i);
    WRBLANKS(unit, 5);
    WRREALG(unit, 12, 4, P(i));
    WRBLANKS(unit, 1);
    WRREALG(unit, 12, 4, Y(i));
    WREOL(unit);
  }
}

// KREDFAC 0: no factor is estimated or combined, but the p- and
// y-multipliers entered on the arrangement rows (PMULT, YMULT; in space
// those along Y) act on the p-y curves in every direction of movement. Rows
// all at 1 reduce nothing: "ARE NOT CONSIDERED"; otherwise the table says
// that the entered multipliers apply and lists them.
void not_considered(const int& unit) {
  seqio::write(unit, kHeading);
  const auto& A = PILEARR;
  bool entered = false;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) entered = entered || A.PMULT(i) != 1.0 || A.YMULT(i) != 1.0;
  if (!entered) {
    seqio::write(unit,
                 "(/7X,'REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS'/7X,'ARE NOT CONSIDERED        '/)");
    return;
  }
  const std::string_view which =
      ANLFLAGS.NDIM == 2 ? "" : "/7X,'(THOSE ALONG Y, IN EVERY DIRECTION OF MOVEMENT)'";
  seqio::write(unit, std::string("(") + std::string(kTitle) +
                         "/7X,'ARE NOT ESTIMATED: THE ENTERED MULTIPLIERS APPLY'" + std::string(which) +
                         std::string(kColumns));
  rows(unit, A.PMULT, A.YMULT);
}

// Plane analysis: the Y factors of the rows, estimated for KREDFAC 1 (the
// sense of case 1's Y force) and 3 (the sense of DEFMOVY), otherwise as the
// arrangement gave them.
void plane(const int& unit, bool avg) {
  const int KREDFAC = GRPSCAL.KREDFAC;
  if (KREDFAC == 0) {
    not_considered(unit);
    return;
  }
  const Vec6 F = case1_loads();
  if (KREDFAC == 1 || KREDFAC == 3) {
    check_reduction_estimate();
    REDFACY(KREDFAC == 1 ? sense(F(2)) : sense(GRPSCAL.DEFMOVY));
  }
  seqio::write(unit, kHeading);
  if (KREDFAC == 1 && !avg) diameter_line(unit);
  seqio::write(unit, std::string("(") + std::string(kTitle) + std::string(kColumns));
  rows(unit, PILEARR.PMULT, PILEARR.YMULT);
}

// The two direction tables of an estimate, with the sense marks.
void direction_tables(const int& unit, std::string_view how_y, std::string_view how_z, double sy, double sz) {
  const auto& A = PILEARR;
  seqio::write(unit, std::string("(") + std::string(kTitle) + ",1X,'ALONG Y-DIRECTION'" + std::string(how_y) +
                         std::string(kColumns),
               {mark(sy)});
  rows(unit, A.PMULT, A.YMULT);
  seqio::write(unit, std::string("(") + std::string(kTitle) + ",1X,'ALONG Z-DIRECTION'" + std::string(how_z) +
                         std::string(kColumns),
               {mark(sz)});
  rows(unit, A.PMULTZ, A.YMULTZ);
}

// Space analysis: the combination of the Y and Z factors with the weights
// (a, b): PMULTIN, YMULTIN keep the Y factors, PMULT, YMULT the combination.
void combine(double a, double b) {
  auto& A = PILEARR;
  const double r = std::sqrt(a * a + b * b);
  const double cy = a / r;
  const double cz = b / r;
  for (int i = 1; i <= GRPSCAL.NGROUP; ++i) {
    A.PMULTIN(i) = A.PMULT(i);
    A.YMULTIN(i) = A.YMULT(i);
    A.PMULT(i) = std::sqrt((A.PMULTIN(i) * cy) * (A.PMULTIN(i) * cy) + (A.PMULTZ(i) * cz) * (A.PMULTZ(i) * cz));
    A.YMULT(i) = std::sqrt((A.YMULTIN(i) * cy) * (A.YMULTIN(i) * cy) + (A.YMULTZ(i) * cz) * (A.YMULTZ(i) * cz));
  }
}

void space(const int& unit, bool avg) {
  const int KREDFAC = GRPSCAL.KREDFAC;
  const auto& A = PILEARR;
  switch (KREDFAC) {
    case 0:
      not_considered(unit);
      return;
    case 2:
    case 4:
      // The user's factors by direction, as the arrangement gave them.
      seqio::write(unit, kHeading);
      seqio::write(unit, std::string("(") + std::string(kTitle) + ",1X,'ALONG Y-DIRECTION'" + std::string(kColumns));
      rows(unit, A.PMULTIN, A.YMULTIN);
      seqio::write(unit, std::string("(") + std::string(kTitle) + ",1X,'ALONG Z-DIRECTION'" + std::string(kColumns));
      rows(unit, A.PMULTZ, A.YMULTZ);
      return;
    case 1: {
      const Vec6 F = case1_loads();
      const double sy = sense(F(2));
      const double sz = sense(F(3));
      check_reduction_estimate();
      REDFACY(sy);
      REDFACZ(sz);
      seqio::write(unit, kHeading);
      if (avg)
        seqio::write(unit, "(/7X,'AVERAGE DIAMETER IS USED TO GET RATIO S/B')");
      else
        diameter_line(unit);
      direction_tables(unit, "/7X,'ESTIMATED ASSUMING MOVEMENT IN',1X,'THE DIRECTION OF Y-FORCE ',A3",
                       "/7X,'ESTIMATED ASSUMING MOVEMENT IN',1X,'THE DIRECTION OF Z-FORCE ',A3", sy, sz);
      // Weights: the lateral forces, else the moments about Z and Y, else equal.
      double a = std::abs(F(2));
      double b = std::abs(F(3));
      if (a == 0.0 && b == 0.0) {
        a = std::abs(F(6));
        b = std::abs(F(5));
        if (a == 0.0 && b == 0.0) a = b = 1.0;
      }
      combine(a, b);
      return;
    }
    case 3: {
      const double sy = sense(GRPSCAL.DEFMOVY);
      const double sz = sense(GRPSCAL.DEFMOVZ);
      check_reduction_estimate();
      REDFACY(sy);
      REDFACZ(sz);
      seqio::write(unit, kHeading);
      if (!avg) diameter_line(unit);
      direction_tables(unit, "/7X,'ESTIMATED BASED ON DEFINED MOVEMENT IN',1X,'THE Y-DIRECTION OF ',A3",
                       "/7X,'ESTIMATED BASED ON DEFINED MOVEMENT IN',1X,'THE Z-DIRECTION OF ',A3", sy, sz);
      double a = std::abs(GRPSCAL.DEFMOVY);
      double b = std::abs(GRPSCAL.DEFMOVZ);
      if (a == 0.0 && b == 0.0) a = b = 1.0;
      combine(a, b);
      return;
    }
    default:
      return;  // no such option: nothing printed or computed
  }
}

}  // namespace

// TABLE K on the echo file, the last table of the echo. The average-diameter
// wording follows the estimate's own test (IAVGDIAM = 1 measures each pair
// in the mean of its two head diameters, any other value in pile 1's): a
// value other than 0 and 1 gets the PILE DIAMETER line it is measured in.
// A model the estimate cannot take is refused (check_reduction_estimate, ModelRefused);
// the table sets no run code.
void echo_reduction_factors(int& /*code*/) {
  const bool avg = PYMODTAB.IAVGDIAM == 1;
  if (ANLFLAGS.NDIM == 2)
    plane(ECHOFILE, avg);
  else
    space(ECHOFILE, avg);
}

}  // namespace klova
