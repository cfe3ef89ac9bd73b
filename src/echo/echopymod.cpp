// echopymod.cpp - TABLES J1 and J2 of the input echo: the p-y modification
// factor sets (PYMODTAB) and the soil-movement profile (SOILMOVE). Both only
// print: depths through CVODEPTH, factors and movements as stored; the Z
// movement only in the space analysis (NDIM = 3).
#include "echo/echotables.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// TABLE J1: the heading; with sets, their count and per set its heading, its
// column headings and one row per point (depth, p-factor, y-factor).
void table_j1(const int& unit) {
  const auto& T = PYMODTAB;
  seqio::write(unit, "(///5X,'* TABLE J1 *  REDUCTION FACTORS ALONG DEPTH  ')");
  if (T.NPYMOD <= 0) return;
  seqio::write(unit, "(/7X,'NUM OF SETS :',I3)", {T.NPYMOD});
  for (int i = 1; i <= T.NPYMOD; ++i) {
    seqio::write(unit, "(/8X,'  SET',I3,10X,'NUM OF POINTS',I3/)", {i, T.PYMNPTS(i)});
    seqio::write(unit, "(12X,'     DEPTH,',A2,10X,'P-FACTOR   ',10X,'Y-FACTOR   ')",
                 {ULABELS.ULDEPTH2.view()});
    for (int j = 1; j <= T.PYMNPTS(i); ++j) {
      WRBLANKS(unit, 11);
      WRREALG(unit, 12, 5, CVODEPTH(T.PYMDEPTH(i, j)));
      WRBLANKS(unit, 9);
      WRREALG(unit, 12, 5, T.PYMPFAC(i, j));
      WRBLANKS(unit, 9);
      WRREALG(unit, 12, 5, T.PYMYFAC(i, j));
      WREOL(unit);
    }
  }
}

// TABLE J2: the heading, the column headings (a Z column in space) and one
// row per profile point.
void table_j2(const int& unit) {
  const auto& M = SOILMOVE;
  const bool space = ANLFLAGS.NDIM == 3;
  seqio::write(unit, "(///5X,'* TABLE J2 *  SOIL MOVEMENT DATA       ')");
  if (space) {
    seqio::write(unit,
                 "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR',13X,'MOVE Z-DIR'/12X,'     ',9X,2X,A2,"
                 "18X,A2,18X,A2)",
                 {ULABELS.ULDEPTH2.view(), ULABELS.ULLEN2.view(), ULABELS.ULLEN2.view()});
  } else {
    seqio::write(unit, "(12X,'POINT',9X,'DEPTH',13X,'MOVE Y-DIR'/12X,'     ',9X,2X,A2,18X,A2)",
                 {ULABELS.ULDEPTH2.view(), ULABELS.ULLEN2.view()});
  }
  for (int i = 1; i <= M.NMOVE; ++i) {
    WRBLANKS(unit, 10);
    WRINT(unit, 5, i);
    WRBLANKS(unit, 11);
    WRREALG(unit, 12, 5, CVODEPTH(M.SMVDEPTH(i)));
    WRBLANKS(unit, 9);
    WRREALG(unit, 12, 5, M.SMVY(i));
    if (space) {
      WRBLANKS(unit, 9);
      WRREALG(unit, 12, 5, M.SMVZ(i));
    }
    WREOL(unit);
  }
}

}  // namespace

// TABLE J1 when PYMODFLAG is 1, then TABLE J2 when KMOVE is 1, on the echo
// file. The tables never fail: code is left as it is.
void echo_py_modifiers(int& /*code*/) {
  if (PYMODTAB.PYMODFLAG == 1) table_j1(ECHOFILE);
  if (SOILMOVE.KMOVE == 1) table_j2(ECHOFILE);
}

}  // namespace klova
