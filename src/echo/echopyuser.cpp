// echopyuser.cpp - the printed p-y curve requests and TABLE G of the input
// echo, with the analysis form of the user p-y curves (USERPYC).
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

// The list of printed p-y curves: its heading, and with requests their
// count, the column headings and one row per request (number, pile, depth).
void requests(const int& unit) {
  const auto& R = PYREQUEST;
  seqio::write(unit, "(//5X,'* DATA TO PRINT GENERATED P-Y CURVES *')");
  if (R.NPYREQ <= 0) return;
  seqio::write(unit, "(/5X,' NUMBER OF CURVES TO PRINT : ',I5)", {R.NPYREQ});
  seqio::write(unit, "(/5X,'  CURVE NUMBER  ','   PILE GROUP   ','      DEPTH (',A2,')   ')",
               {ULABELS.ULDEPTH2.view()});
  for (int i = 1; i <= R.NPYREQ; ++i) {
    WRBLANKS(unit, 5);
    WRINT(unit, 8, i);
    WRBLANKS(unit, 8);
    WRINT(unit, 8, R.PYRQPILE(i));
    WRBLANKS(unit, 10);
    WRREALG(unit, 14, 5, CVODEPTH(R.PYRQDEPTH(i)));
    WREOL(unit);
  }
}

// USERPYC := PYCURVIN for sets 1..NPYSETS, in input order (curves, points,
// units as they stand after the unit conversion).
void build_userpyc() {
  const auto& I = PYCURVIN;
  auto& U = USERPYC;
  for (int s = 1; s <= I.NPYSETS; ++s) {
    U.PYUNCURV(s) = I.PYINCURV(s);
    for (int c = 1; c <= I.PYINCURV(s); ++c) {
      U.PYUDEPTH(s, c) = I.PYIDEPTH(s, c);
      U.PYUNPTS(s, c) = I.PYINPTS(s, c);
      for (int p = 1; p <= I.PYINPTS(s, c); ++p) {
        U.PYUY(s, c, p) = I.PYIY(s, c, p);
        U.PYUP(s, c, p) = I.PYIP(s, c, p);
      }
    }
  }
}

// TABLE G from USERPYC: per set its line, per curve its depth line (depth
// through CVODEPTH), the column headings and one row per point, p before y.
void table_g(const int& unit) {
  const auto& U = USERPYC;
  const auto& L = ULABELS;
  seqio::write(unit, "(///5X,'* TABLE G *   INPUT P-Y CURVES')");
  seqio::write(unit, "(/7X,'NUM OF SETS :',I3)", {PYCURVIN.NPYSETS});
  for (int s = 1; s <= PYCURVIN.NPYSETS; ++s) {
    seqio::write(unit, "(//7X,'SET',I3,10X,'NUM OF CURVES',I3/)", {s, U.PYUNCURV(s)});
    for (int c = 1; c <= U.PYUNCURV(s); ++c) {
      // The curve line ends with the unit label; WREOL then writes a line of
      // one blank before the column headings.
      seqio::write(unit, "(/8X,'CURVE',\\)");
      WRINT(unit, 8, c);
      WRBLANKS(unit, 6);
      seqio::write(unit, "('DISTANCE FROM ORIGIN (X-COORD.)',\\)");
      WRBLANKS(unit, 3);
      WRREALG(unit, 10, 5, CVODEPTH(U.PYUDEPTH(s, c)));
      seqio::write(unit, "(A3)", {L.ULDEPTH3.view()});
      WREOL(unit);
      seqio::write(unit, "(12X,'POINT',13X,'P',A4,17X,'Y',A3)", {L.ULFOR4.view(), L.ULLEN3.view()});
      for (int p = 1; p <= U.PYUNPTS(s, c); ++p) {
        WRBLANKS(unit, 10);
        WRINT(unit, 5, p);
        WRBLANKS(unit, 11);
        WRREALG(unit, 12, 5, U.PYUP(s, c, p));
        WRBLANKS(unit, 9);
        WRREALG(unit, 12, 5, U.PYUY(s, c, p));
        WREOL(unit);
      }
    }
  }
}

}  // namespace

// The printed-curve requests when PRNTPY is 1, then, when KUSERPY is 1 and
// the input has sets, USERPYC built from PYCURVIN and TABLE G printed from
// it; without sets neither is touched (USERPYC keeps what it held). The
// echo never fails here: code is left as it is (the reader has refused sets
// of fewer than two curves, curves without points and curves or points out
// of order).
void echo_user_py_curves(int& /*code*/) {
  if (RUNOPTS.PRNTPY == 1) requests(ECHOFILE);
  if (ANLFLAGS.KUSERPY != 1 || PYCURVIN.NPYSETS <= 0) return;
  build_userpyc();
  table_g(ECHOFILE);
}

}  // namespace klova
