// soilparln.cpp - write_soil_parameter_lines: the parameter lines of one soil layer of
// TABLE F, with the program's estimates of the values the input leaves at
// zero, each marked by its letter.
//
// A line is 8 blanks, a 31-character label and a 12-character unit field
// (51 columns), then the top value (14 columns, 5 significant digits), a
// 4-character separator (the top value's mark or blanks), the bottom value
// and, when it is an estimate, its mark. A continuation line starts with 51
// blanks, and 18 more where it has no top value. The estimates are shown
// only: the soil profile keeps the input values.
#include "echo/soilparln.hpp"

#include <initializer_list>
#include <string_view>

#include "loadtransfer/skintipest.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/soildefaults.hpp"

namespace klova {

namespace {

using seqio::write;

// Unit fields of the parameter lines (12 columns each).
enum class UnitField { PerSqFt, PerSqIn, PerCuIn, Degrees, Blank, Percent };

void unit_field(const int unit, const UnitField f) {
  const auto& LB = ULABELS;
  constexpr std::string_view kPer = "('(',A3,A1,A2,A2,A1,') ',\\)";
  switch (f) {
    case UnitField::PerSqFt:
      write(unit, kPer,
            {LB.ULFOROUT3.view(), LB.ULSLASH.view(), LB.ULDEPTH2.view(), LB.ULPOW.view(), LB.ULTWO.view()});
      return;
    case UnitField::PerSqIn:
      write(unit, kPer,
            {LB.ULFOROUT3.view(), LB.ULSLASH.view(), LB.ULLEN2.view(), LB.ULPOW.view(), LB.ULTWO.view()});
      return;
    case UnitField::PerCuIn:
      // Only the first character of the "3  " label.
      write(unit, kPer,
            {LB.ULFOROUT3.view(), LB.ULSLASH.view(), LB.ULLEN2.view(), LB.ULPOW.view(),
             LB.ULTHREE.view().substr(0, 1)});
      return;
    case UnitField::Degrees:
      write(unit, "(2X,'(DEGREES) ',\\)");
      return;
    case UnitField::Blank:
      write(unit, "(8X,'    ',\\)");
      return;
    case UnitField::Percent:
      write(unit, "(8X,'(%) ',\\)");
      return;
  }
}

// One value of a line followed by its mark, or by 4 blanks when it is not an
// estimate (trail = false: nothing after an unmarked bottom value).
void value(const int unit, const double v, const bool marked, std::string_view mark, const bool trail) {
  WRREALG(unit, 14, 5, v);
  if (marked) {
    write(unit, "(A4,\\)", {mark});
  } else if (trail) {
    WRBLANKS(unit, 4);
  }
}

// A parameter line: label format, unit field, the two values with their marks.
void line(const int unit, std::string_view label, const UnitField f, const double top, const bool mtop,
          const double bot, const bool mbot, std::string_view mark = "    ") {
  write(unit, label);
  unit_field(unit, f);
  value(unit, top, mtop, mark, true);
  value(unit, bot, mbot, mark, false);
  WREOL(unit);
}

// A continuation line with the values of the marked points only.
void continuation(const int unit, const bool htop, const double top, const bool hbot, const double bot,
                  std::string_view mark) {
  WRBLANKS(unit, 51);
  if (htop) {
    value(unit, top, true, mark, true);
  } else {
    WRBLANKS(unit, 18);
  }
  if (hbot) value(unit, bot, true, mark, false);
  WREOL(unit);
}

// Stress as printed: per ft^2 (US) and then the force unit.
double stress(const double v) {
  return CVOFORCE(CVOSTRESS(v));
}

bool in(const int k, std::initializer_list<int> codes) {
  for (const int c : codes)
    if (k == c) return true;
  return false;
}

// Labels of the lines.
constexpr std::string_view LCOH = "(8X,' UNDRAINED COHESION, C         ',\\)";
constexpr std::string_view LQU = "(8X,' UNIAXIAL COMPRESSIVE STRENGTH ',\\)";
constexpr std::string_view LPHI = "(8X,' FRICTION ANGLE                ',\\)";
constexpr std::string_view LKPY = "(8X,' P-Y SUBGRADE MODULUS          ',\\)";
constexpr std::string_view LE50 = "(8X,' STRAIN AT 50% STRESS          ',\\)";
constexpr std::string_view LER = "(8X,' YOUNG MODULUS,ER              ',\\)";
constexpr std::string_view LKRM = "(8X,' KRM                           ',\\)";
constexpr std::string_view LRQD = "(8X,' RQD                           ',\\)";
constexpr std::string_view LMST = "(8X,' MAXIMUM STRESS TRANSFER       ',\\)";
constexpr std::string_view LESM = "(8X,' ELASTIC SUBGRADE MODULUS      ',\\)";
constexpr std::string_view LJ = "(8X,' J FACTOR                      ',\\)";
constexpr std::string_view LSIDE = "(8X,' ULTIMATE UNIT SIDE FRICTION   ',\\)";
constexpr std::string_view LTIP = "(8X,' ULTIMATE UNIT TIP RESISTANCE  ',\\)";

// Estimates of one point: side friction and tip resistance, with their flags.
struct PointEst {
  int side = 0;
  double fp = 0.0;
  double fs = 0.0;
  int tip = 0;
  double qp = 0.0;
  double qs = 0.0;
};

// The marks of the driven-pile and the drilled-shaft estimates of a line.
struct MarkPair {
  std::string_view driven;   // " (P)" or " (R)"
  int mdriven;               // its counter
  std::string_view drilled;  // " (S)" or " (T)"
  int mdrilled;              // its counter
};

// A line of estimates (stress values). The first line shows the driven-pile
// estimates when some pile is driven, else the drilled-shaft ones; a point
// that is not estimated shows its stored value unmarked. With both pile
// types a continuation line adds the drilled-shaft estimates.
void estimate_lines(const int unit, std::string_view label, const double stored[2], const bool est[2],
                    const double driven[2], const double drilled[2], const int idriven, const int idrilled,
                    const MarkPair& m, FArray<int, E1<7>>& marks) {
  const int nmark = (est[0] ? 1 : 0) + (est[1] ? 1 : 0);
  const bool first_driven = idriven == 1;
  const double* first = first_driven ? driven : drilled;
  const double top = stress(est[0] ? first[0] : stored[0]);
  const double bot = stress(est[1] ? first[1] : stored[1]);
  line(unit, label, UnitField::PerSqFt, top, est[0], bot, est[1], first_driven ? m.driven : m.drilled);
  marks(first_driven ? m.mdriven : m.mdrilled) += nmark;
  if (first_driven && idrilled == 1) {
    continuation(unit, est[0], stress(drilled[0]), est[1], stress(drilled[1]), m.drilled);
    marks(m.mdrilled) += nmark;
  }
}

}  // namespace

void write_soil_parameter_lines(const int& unit, const int& L, const int& idriven, const int& idrilled,
                                const int& itip, FArray<int, E1<7>>& marks, int& code) {
  const auto& S = SOILLAYR;
  const int k = S.KSOIL(L);
  const int top = 2 * L - 1;
  const int bot = 2 * L;
  const int iu = GRPSCAL.IUNSYS;

  // Cohesion, or the compressive strength of rock.
  if (in(k, {1, 2, 3, 7, 10, 13, 14}))
    line(unit, LCOH, UnitField::PerSqFt, stress(S.COHPRF(top)), false, stress(S.COHPRF(bot)), false);
  if (in(k, {6, 9}))
    line(unit, LQU, UnitField::PerSqIn, CVOFORCE(S.COHPRF(top)), false, CVOFORCE(S.COHPRF(bot)), false);
  if (in(k, {4, 7, 8}))
    line(unit, LPHI, UnitField::Degrees, S.PHIPRF(top) * 180.0 / GRPSCAL.PIVAL, false,
         S.PHIPRF(bot) * 180.0 / GRPSCAL.PIVAL, false);

  // P-y subgrade modulus: the input, or the static (K) and cyclic (C) defaults.
  if (in(k, {2, 4, 7, 8, 10, 14})) {
    double ks[2], kc[2];
    int f[2], f2[2];
    for (int j = 0; j < 2; ++j) {
      const int p = top + j;
      KPYEST(S.COHPRF(p), S.PHIPRF(p), S.UNITWT(p), S.KPYPRF(p), ks[j], kc[j], iu, k, f[j], f2[j]);
    }
    if (f[0] != 1 && f[1] != 1) {
      line(unit, LKPY, UnitField::PerCuIn, CVOFORCE(S.KPYPRF(top)), false, CVOFORCE(S.KPYPRF(bot)), false);
    } else {
      line(unit, LKPY, UnitField::PerCuIn, CVOFORCE(ks[0]), f[0] == 1, CVOFORCE(ks[1]), f[1] == 1, " (K)");
      marks(MARK_K) += f[0] + f[1];
      if (in(k, {2, 7, 10, 14})) {
        continuation(unit, f[0] == 1, CVOFORCE(kc[0]), f[1] == 1, CVOFORCE(kc[1]), " (C)");
        marks(MARK_C) += f[0] + f[1];
      }
    }
  }

  // Strain at 50 percent stress: the input, or the default (E).
  if (in(k, {1, 2, 3, 7, 10, 13, 14})) {
    double e[2];
    int f[2];
    for (int j = 0; j < 2; ++j) EPS50EST(S.COHPRF(top + j), S.E50PRF(top + j), e[j], iu, k, f[j]);
    if (f[0] != 1 && f[1] != 1) {
      line(unit, LE50, UnitField::Blank, S.E50PRF(top), false, S.E50PRF(bot), false);
    } else {
      line(unit, LE50, UnitField::Blank, e[0], f[0] == 1, e[1], f[1] == 1, " (E)");
      marks(MARK_E) += f[0] + f[1];
    }
  }

  // Weak rock.
  if (k == 9) {
    line(unit, LER, UnitField::PerSqIn, CVOFORCE(S.ERPRF(top)), false, CVOFORCE(S.ERPRF(bot)), false);
    line(unit, LKRM, UnitField::Blank, S.E50PRF(top), false, S.E50PRF(bot), false);
    line(unit, LRQD, UnitField::Percent, S.JRQDPRF(top), false, S.JRQDPRF(bot), false);
  }

  // Elastic subgrade.
  if (k == 12) {
    if (S.COHPRF(top) > 0.0 || S.COHPRF(bot) > 0.0)
      line(unit, LMST, UnitField::PerSqFt, stress(S.COHPRF(top)), false, stress(S.COHPRF(bot)), false);
    line(unit, LESM, UnitField::PerCuIn, CVOFORCE(S.KPYPRF(top)), false, CVOFORCE(S.KPYPRF(bot)), false);
  }
  if (in(k, {13, 14})) line(unit, LJ, UnitField::Blank, S.JRQDPRF(top), false, S.JRQDPRF(bot), false);

  // Side friction and tip resistance: estimated only when some pile's
  // axial curve is to be generated from the soil profile.
  PointEst est[2];
  bool generated = false;
  const auto& ILSUSER = PILEARR.ILSUSER;
  for (int i = 1; i <= GRPSCAL.NGROUP && !generated; ++i) generated = ILSUSER(i) == 0;
  if (generated) {
    for (int j = 0; j < 2; ++j) {
      PointEst& e = est[j];
      const double z = j == 0 ? S.XT(L) : S.XB(L);
      SKINTIPEST(k, z, e.side, e.fp, e.fs, e.tip, e.qp, e.qs, code);
      if (code != 0) return;
    }
  }

  const bool eside[2] = {est[0].side == 1, est[1].side == 1};
  if (!eside[0] && !eside[1]) {
    line(unit, LSIDE, UnitField::PerSqFt, stress(S.FSIDEPRF(top)), false, stress(S.FSIDEPRF(bot)), false);
  } else {
    const double stored[2] = {S.FSIDEPRF(top), S.FSIDEPRF(bot)};
    const double dp[2] = {est[0].fp, est[1].fp};
    const double ds[2] = {est[0].fs, est[1].fs};
    estimate_lines(unit, LSIDE, stored, eside, dp, ds, idriven, idrilled, {" (P)", MARK_P, " (S)", MARK_S},
                   marks);
  }

  const bool etip[2] = {est[0].tip == 1, est[1].tip == 1};
  if (itip == 0 || (!etip[0] && !etip[1])) {
    line(unit, LTIP, UnitField::PerSqFt, stress(S.TIPPRF(top)), false, stress(S.TIPPRF(bot)), false);
  } else {
    const double stored[2] = {S.TIPPRF(top), S.TIPPRF(bot)};
    const double qp[2] = {est[0].qp, est[1].qp};
    const double qs[2] = {est[0].qs, est[1].qs};
    estimate_lines(unit, LTIP, stored, etip, qp, qs, idriven, idrilled, {" (R)", MARK_R, " (T)", MARK_T},
                   marks);
  }
}

}  // namespace klova
