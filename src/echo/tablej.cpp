// tablej.cpp - build_mc_tables: the moment-curvature tables and TABLE J of the
// input echo (contract in tablej.hpp).
#include "echo/tablej.hpp"

#include <algorithm>
#include <array>
#include <string>

#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/filenames.hpp"
#include "model/labels.hpp"
#include "model/mctables.hpp"
#include "model/reportline.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "pile/pileei.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

bool space() {
  return ANLFLAGS.NDIM != 2;
}

// Non-symmetric sections (KNONSYM 1; any other value acts as 0): a curve
// runs from its negative end through the origin to its positive end, and its
// bilinear form has 5 points.
bool nonsym() {
  return GRPDATA.KNONSYM == 1;
}

// Cross section c has moment-curvature sets of its own: nonlinear, and not
// of type 10 (user-defined EI, which names user sets).
bool own_sets(int c) {
  return PROPIN.XSNONLIN(c) != 0 && PROPIN.XSNLTYPE(c) != 10;
}

const char* axis_name(int a) {
  return a == 1 ? "about z" : "about y";
}

// Fills the capacity words of set s from the yield points of its bilinear
// form: point 2 for symmetric curves and the negative side, point 4 for the
// positive side of non-symmetric ones.
void capacity_words(int s) {
  auto& T = MCTABLES;
  T.MCCAPSET(s) = T.IBILIN(s);
  if (T.IBILIN(s) != 1) return;
  for (int c = 1; c <= T.MCNCURV(s); ++c) {
    T.MCCAPCV1(s, c) = T.CURVBL(s, c, 2);
    T.MCCAPM1(s, c) = T.MOMBL(s, c, 2);
    const bool second = T.NPTSBL(s, c) >= 4;
    T.MCCAPCV2(s, c) = second ? T.CURVBL(s, c, 4) : 0.0;
    T.MCCAPM2(s, c) = second ? T.MOMBL(s, c, 4) : 0.0;
  }
}

// --- user sets ------------------------------------------------------------

// Curve c of set s has the bilinear shape (exact equality of the stored
// values): 3 points (0,0), (c1,M), (c2,M) for symmetric sections; 5 points
// with (0,0) third and equal moments at points 1-2 and 4-5 otherwise.
bool bilinear_curve(int s, int c) {
  const auto& T = MCTABLES;
  const auto M = [&](int k) { return T.MCMOM(s, c, k); };
  const auto K = [&](int k) { return T.MCCURV(s, c, k); };
  if (!nonsym()) return T.MCNPTS(s, c) == 3 && M(1) == 0.0 && K(1) == 0.0 && M(2) == M(3);
  return T.MCNPTS(s, c) == 5 && M(3) == 0.0 && K(3) == 0.0 && M(1) == M(2) && M(4) == M(5);
}

// Steps 2 and 3 for user set s: the curves from the input, then the
// bilinear test and, when every curve passes (a set without curves does),
// the curves copied as the bilinear form.
void build_user_set(int s) {
  auto& T = MCTABLES;
  const auto& I = MCURVIN;
  const int nc = std::max(I.MCUNCURV(s), 0);
  T.MCNCURV(s) = I.MCUNCURV(s);
  for (int c = 1; c <= nc; ++c) {
    T.MCAXLOAD(s, c) = I.MCUAXLD(s, c);
    T.MCNPTS(s, c) = I.MCUNPTS(s, c);
    for (int k = 1; k <= I.MCUNPTS(s, c); ++k) {
      T.MCMOM(s, c, k) = I.MCUMOM(s, c, k);
      T.MCCURV(s, c, k) = I.MCUCURV(s, c, k);
    }
  }

  bool bilinear = true;
  for (int c = 1; c <= nc && bilinear; ++c) bilinear = bilinear_curve(s, c);
  T.IBILIN(s) = bilinear ? 1 : 0;
  if (!bilinear) return;
  for (int c = 1; c <= nc; ++c) {
    T.NPTSBL(s, c) = T.MCNPTS(s, c);
    for (int k = 1; k <= T.MCNPTS(s, c); ++k) {
      T.MOMBL(s, c, k) = T.MCMOM(s, c, k);
      T.CURVBL(s, c, k) = T.MCCURV(s, c, k);
    }
  }
}

// Step 4: the echo of the user sets.
void echo_user_sets(int unit) {
  const auto& T = MCTABLES;
  const auto& L = ULABELS;
  seqio::write(unit, "(//5X,'  USER DEFINED MOMENT CURVATURE')");
  seqio::write(unit, "(/7X,'NUM OF SETS :',I3)", {T.NMCSET});
  for (int s = 1; s <= MCURVIN.NMCUSER; ++s) {
    seqio::write(unit, "(//7X,'CURVE SET',I3,10X,'NUM OF CURVES',I3/)", {s, T.MCNCURV(s)});
    for (int c = 1; c <= T.MCNCURV(s); ++c) {
      seqio::write(unit, "(/8X,'CURVE',I3,6X,'        AXIAL LOAD ',3X,E10.3,A4/)",
                   {c, CVOFORCE(T.MCAXLOAD(s, c)), L.ULFOROUT4.view()});
      seqio::write(unit,
                   "(12X,'POINT',14X,'MOMENT',13X,'CURVATURE'/12X,'     ',13X,A4,'-',A2,13X,'RADIAN/',A2)",
                   {L.ULFOROUT4.view(), L.ULLEN2.view(), L.ULLEN2.view()});
      for (int k = 1; k <= T.MCNPTS(s, c); ++k) {
        WRBLANKS(unit, 10);
        WRINT(unit, 5, k);
        WRBLANKS(unit, 11);
        WRREALG(unit, 12, 5, CVOFORCE(T.MCMOM(s, c, k)));
        WRBLANKS(unit, 9);
        WRREALG(unit, 12, 5, T.MCCURV(s, c, k));
        WREOL(unit);
      }
    }
  }
}

// --- sets of the nonlinear cross sections -------------------------------

// Set s from cross section c about axis a (1 z, 2 y): its curves and, with
// the section's bilinear flag 1, the bilinear form from each curve's second
// point list (n points, yield-point indices i1, i2, checked by the reader).
void build_section_set(int s, int c, int a) {
  auto& T = MCTABLES;
  const auto& I = MCURVIN;
  const int nc = std::max(I.MCXNCURV(c, a), 0);
  T.MCNCURV(s) = I.MCXNCURV(c, a);
  for (int j = 1; j <= nc; ++j) {
    T.MCAXLOAD(s, j) = I.MCXAXLD(c, a, j);
    T.MCNPTS(s, j) = I.MCXNPTS(c, a, j);
    for (int k = 1; k <= I.MCXNPTS(c, a, j); ++k) {
      T.MCMOM(s, j, k) = I.MCXMOM(c, a, j, k);
      T.MCCURV(s, j, k) = I.MCXCURV(c, a, j, k);
    }
  }

  if (PROPIN.XSBILIN(c) != 1) {
    T.IBILIN(s) = 0;
    return;
  }
  T.IBILIN(s) = 1;
  for (int j = 1; j <= nc; ++j) {
    const int n = I.BLXNPTS(c, a, j);
    const auto put = [&](int k, double m, double cv) {
      T.MOMBL(s, j, k) = m;
      T.CURVBL(s, j, k) = cv;
    };
    const auto from = [&](int k, int p) { put(k, I.BLXMOM(c, a, j, p), I.BLXCURV(c, a, j, p)); };
    if (!nonsym()) {
      // Origin, yield point, last point.
      T.NPTSBL(s, j) = 3;
      from(1, 1);
      from(2, I.BLXIY1(c, a, j));
      from(3, n);
    } else {
      // Negative end, negative yield point, origin, positive yield point,
      // positive end.
      T.NPTSBL(s, j) = 5;
      from(1, 1);
      from(2, I.BLXIY1(c, a, j));
      put(3, 0.0, 0.0);
      from(4, I.BLXIY2(c, a, j));
      from(5, n);
    }
  }
}

// Builds the sets of the nonlinear cross sections 1..NMCXS1 after set
// `first` - 1; returns the number of sets added.
int build_section_sets(int first) {
  if (PROPIN.NCROSS <= 0 || MCURVIN.NMCXS1 <= 0) return 0;
  int s = first - 1;
  for (int c = 1; c <= MCURVIN.NMCXS1; ++c) {
    if (!own_sets(c)) continue;
    build_section_set(++s, c, 1);
    if (space()) build_section_set(++s, c, 2);
  }
  return s - (first - 1);
}

// Copies the moment-curvature listing from its start into the echo, each
// line up to its last non-blank character.
void copy_listing(int unit) {
  // The listing is an input: the run opened it only when it exists.
  if (!seqio::is_open(MCURVLST)) {
    seqio::IoError e("", 0, 0, "", "");
    e.set_context("moment-curvature listing '" + run_file_name(MCURVLST) + "' does not exist");
    throw e;
  }
  seqio::write(unit, "(//5X,'  INTERNALLY GENERATED MOMENT CURVATURE'/)");
  seqio::rewind(MCURVLST);
  while (!seqio::at_eof(MCURVLST)) {
    std::string line = seqio::read_text(MCURVLST, 256);
    line.erase(line.find_last_not_of(' ') + 1);  // npos + 1 = 0: an all-blank line is empty
    seqio::write(unit, "(A)", {line});
  }
}

// --- sets the analysis will evaluate ------------------------------------

// Where set s comes from, in the numbering of the echo: a user set, or the
// set of a cross section about an axis ("" when no cross section has it).
std::string set_origin(int s) {
  if (s <= MCURVIN.NMCUSER) return "user set " + std::to_string(s);
  int n = std::max(MCURVIN.NMCUSER, 0);
  for (int c = 1; c <= PROPIN.NCROSS; ++c) {
    if (!own_sets(c)) continue;
    for (int a = 1; a <= (space() ? 2 : 1); ++a)
      if (++n == s) return "cross section " + std::to_string(c) + " " + axis_name(a);
  }
  return "";
}

[[noreturn]] void refuse_set(int s, int p, int sect, int a, const McSetFault& f) {
  std::string where = "pile property " + std::to_string(p) + ", section " + std::to_string(sect) +
                      ", bending " + axis_name(a) + ": moment-curvature set " + std::to_string(s);
  if (const std::string origin = s >= 1 && s <= MAXMCTSET ? set_origin(s) : ""; !origin.empty())
    where += " (" + origin + ")";
  if (f.curve > 0) where += ", curve " + std::to_string(f.curve);
  seqio::IoError e(run_file_name(INPFILE), 0, 0, f.expected, f.found);
  e.set_context(where);
  throw e;
}

// Every set a pile section names, checked once, in the order of the
// properties and their sections (about z, then in space about y).
void check_used_sets() {
  std::array<bool, MAXMCTSET + 1> seen{};
  const auto& P = PILESECT;
  for (int p = 1; p <= PROPIN.NPROPIN; ++p)
    for (int sect = 1; sect <= P.NSECT(p); ++sect)
      for (int a = 1; a <= (space() ? 2 : 1); ++a) {
        const int s = a == 1 ? P.IEIDXZ(p, sect) : P.IEIDXY(p, sect);
        if (s <= 0) continue;
        if (s > MAXMCTSET)
          refuse_set(s, p, sect, a, {0, "a set number 1.." + std::to_string(MAXMCTSET), std::to_string(s)});
        if (seen[s]) continue;
        seen[s] = true;
        if (const auto f = mc_set_fault(s)) refuse_set(s, p, sect, a, *f);
      }
}

}  // namespace

// build_mc_tables: see tablej.hpp.
void build_mc_tables(const int& unit) {
  auto& T = MCTABLES;
  const int nuser = MCURVIN.NMCUSER;

  // 1. The echo counts the user sets, in every run.
  T.NMCSET = nuser;

  // 2. User sets, with nonlinear flexural rigidity on.
  if (GRPDATA.KEIOPT > 0) {
    seqio::write(unit, "(///5X,'* TABLE J *   MOMENT CURVATURE SETS    ')");
    if (nuser > 0) {
      for (int s = 1; s <= nuser; ++s) build_user_set(s);
      echo_user_sets(unit);
    }
  }

  // 3. Sets of the nonlinear cross sections, in every run, and the listing
  // of their curves when there are any.
  const int added = build_section_sets(std::max(nuser, 0) + 1);
  if (added > 0) copy_listing(unit);

  // 4. Capacity words of every set built.
  const int first = GRPDATA.KEIOPT > 0 ? 1 : std::max(nuser, 0) + 1;
  for (int s = first; s <= std::max(nuser, 0) + added; ++s) capacity_words(s);
}

// check_mc_sets: see tablej.hpp.
void check_mc_sets() {
  // Only a run with nonlinear rigidity evaluates the sets.
  if (GRPDATA.KEIOPT > 0) check_used_sets();
}

}  // namespace klova
