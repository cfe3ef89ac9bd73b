// chksoilcrit.cpp - check_soil_criteria: refusal of soil data that the sand, silt and
// stiff clay criteria cannot work with.
#include "soil/chksoilcrit.hpp"

#include <cstdio>
#include <numbers>
#include <string>

#include "model/blocks.hpp"
#include "model/filenames.hpp"
#include "model/runstate.hpp"
#include "model/sectsoil.hpp"
#include "model/units_table.hpp"

namespace klova {

namespace {

std::string soil_name(int ksoil) {
  switch (ksoil) {
    case 2: return "stiff clay with free water";
    case 3: return "stiff clay without free water";
    case 4: return "sand";
    case 7: return "silt";
    case 8: return "API sand";
    case 10: return "stiff clay without free water with k";
    default: return "soil code " + std::to_string(ksoil);
  }
}

std::string number(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

[[noreturn]] void refuse(const std::string& where, const std::string& expected, const std::string& found) {
  ModelRefused e(run_file_name(INPFILE), 0, 0, expected, found);
  e.set_context(where);
  throw e;
}

// The first of the layer's two profile values (top 2L-1, bottom 2L) that is
// 0 or less, as "<value> at the top" / "... at the bottom"; "" when none.
std::string nonpositive_point(const SOILLAYR_t::PK& col, int L, double scale = 1.0) {
  if (col(2 * L - 1) <= 0.0) return number(col(2 * L - 1) * scale) + " at the top";
  if (col(2 * L) <= 0.0) return number(col(2 * L) * scale) + " at the bottom";
  return "";
}

}  // namespace

void check_soil_criteria() {
  const auto& S = SOILLAYR;
  const bool defaults = GRPSCAL.IUNSYS == 1 || GRPSCAL.IUNSYS == 2;  // default e50 and k exist
  bool stiff_dry = false;  // a stiff clay layer without free water
  for (int L = 1; L <= S.NLAYER; ++L) {
    const int ks = S.KSOIL(L);
    const std::string where = "soil layer " + std::to_string(L) + " (" + soil_name(ks) + ")";
    if (ks == 4) {
      const std::string f = nonpositive_point(S.PHIPRF, L, 180.0 / std::numbers::pi);
      if (!f.empty()) refuse(where, "a friction angle above 0 degrees at the layer's top and bottom", f);
    }
    if (!defaults && (ks == 2 || ks == 4 || ks == 7 || ks == 8 || ks == 10)) {
      const std::string f = nonpositive_point(S.KPYPRF, L);
      if (!f.empty()) {
        refuse(where,
               "a p-y subgrade modulus k above 0 at the layer's top and bottom (the open unit system has no "
               "default k)",
               f);
      }
    }
    if (!defaults && (ks == 2 || ks == 3 || ks == 10)) {
      const std::string f = nonpositive_point(S.E50PRF, L);
      if (!f.empty()) {
        refuse(where,
               "a strain at 50% stress e50 above 0 at the layer's top and bottom (the open unit system has no "
               "default e50)",
               f);
      }
    }
    if (ks == 3 || ks == 10) stiff_dry = true;
  }
  if (!stiff_dry) return;

  // The cyclic curve of stiff clay without free water stretches with log10 N.
  const std::string expected =
      "a number of cycles of 1 or more for cyclic loading on a stiff clay layer without free water";
  const auto& T = LCASETAB;
  for (int i = 1; i <= T.NLCASE && i <= MAXLCASE; ++i) {
    if (T.LCSKIP(i) == 1 || T.LCLOADTYP(i) != 0 || T.LCNCYC(i) > 0) continue;
    refuse("load case " + std::to_string(i) + " (" + std::string(T.LCNAME(i).trimmed()) + ")", expected,
           std::to_string(T.LCNCYC(i)));
  }
  const auto& C = COMBTAB;
  for (int m = 1; m <= C.NLCOMB && m <= MAXLCOMB; ++m) {
    if (C.CBSKIP(m) == 1 || C.CBLOADTYP(m) != 0 || C.CBNCYC(m) > 0) continue;
    refuse("load combination " + std::to_string(m) + " (" + std::string(C.CBNAME(m).trimmed()) + ")", expected,
           std::to_string(C.CBNCYC(m)));
  }
}

}  // namespace klova
