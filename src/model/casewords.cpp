/*
 * Loads one row of the load-case tables, or of the combination table, into shared global words,
 * each call overwriting the settings of the one before. The two functions fill slightly different
 * sets of words, and a word that one skips keeps its earlier value.
 */
#include "model/casewords.hpp"

#include "model/blocks.hpp"
#include "model/estctrl.hpp"

namespace klova {

// ESTCOUNT is not touched here, so the 1 left by copy_comb_settings stays until the caller sets
// the pass count.
void copy_case_settings(int i) {
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  const auto& T = LCASETAB;
  const auto& TD = LCASEDBL;
  G.CYCLES = static_cast<double>(T.LCNCYC(i));
  G.ILOADTYP = T.LCLOADTYP(i);
  R.NTHRUSER = T.LCNTHR(i);
  G.IPRINT = T.LCIPRINT(i);
  G.NPRSTEP = T.LCNPRSTEP(i);
  G.MAXITCAP = T.LCMAXITC(i);
  G.MAXITLLP = T.LCMAXITP(i);
  G.TOLCAP = TD.LCTOLCAP(i);
  G.TOLLLP = TD.LCTOLLLP(i);
  G.DLFAC = TD.LCDLFAC(i);
  G.DLFMIN = TD.LCDLFMIN(i);
  R.ICONVALT = T.LCICONV(i);
  R.CAPTOLDEF = TD.LCTOLDEF(i);
  R.CAPTOLROT = TD.LCTOLROT(i);
  R.IAXVAR = T.LCIAXVAR(i);
  R.IEIPREV = T.LCIEIPREV(i);
  // Without these resets, a factor of 0.5 from an earlier combination would carry over into this
  // case.
  R.BENDRF = 1.0;
  R.SHEARRF = 1.0;
  G.KFSTIFF = T.LCKFSTIFF(i);
  ESTCTRL.ESTOUT1 = T.LCESTOUT1(i);
  ESTCTRL.ESTOUT2 = T.LCESTOUT2(i);
}

void copy_comb_settings(int m) {
  auto& G = GRPDATA;
  auto& R = RUNOPTS;
  const auto& C = COMBTAB;
  G.CYCLES = static_cast<double>(C.CBNCYC(m));
  G.ILOADTYP = C.CBLOADTYP(m);
  R.NTHRUSER = C.CBNTHR(m);
  G.IPRINT = C.CBIPRINT(m);
  G.NPRSTEP = C.CBNPRSTEP(m);
  G.MAXITCAP = C.CBMAXITC(m);
  G.MAXITLLP = C.CBMAXITP(m);
  G.TOLCAP = C.CBTOLCAP(m);
  G.TOLLLP = C.CBTOLLLP(m);
  G.DLFAC = C.CBDLFAC(m);
  G.DLFMIN = C.CBDLFMIN(m);
  R.ICONVALT = C.CBICONV(m);
  R.CAPTOLDEF = C.CBTOLDEF(m);
  R.CAPTOLROT = C.CBTOLROT(m);
  R.IAXVAR = C.CBIAXVAR(m);
  R.IEIPREV = C.CBIEIPREV(m);
  R.BENDRF = C.CBBENDRF(m);
  R.SHEARRF = C.CBSHEARRF(m);
  // Replaces the pass count of a preceding load case, for example 6, which would otherwise still
  // stand.
  ESTCTRL.ESTCOUNT = 1;
}

}  // namespace klova
