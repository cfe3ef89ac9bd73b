// echocap.cpp - echo_cap_options: TABLE B of the input echo, pile cap options, and
// the derived cap width (see inpecho.hpp).
#include <cmath>
#include <string>

#include "core/sp.hpp"
#include "echo/inpecho.hpp"
#include "group/cappasv.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

// The passive-resistance lines of an embedded cap (KPASSIVE > 0). An option
// that applies no passive resistance says so and what would apply one,
// instead of naming a load or springs; a plate cap says that its model
// applies none. KPASSIVE above 3 is read and solved as 3, and echoed as 3.
void passive_lines() {
  const auto& G = GRPDATA;
  const auto& C = CAPOPTS;
  const auto& U = ULABELS;
  if (!passive_resistance_applied()) {
    seqio::write(
        ECHOFILE,
        "(/5X,'* PILE CAP IS EMBEDDED, BUT NO PASSIVE EARTH'/5X,'  RESISTANCE IN FRONT OF PILE CAP ',"
        "'IS APPLIED'/)");
    if (plate_model()) {
      if (G.IPLATE == 2)
        seqio::write(ECHOFILE,
                     "(5X,'- THE CAP IS ONLY WRITTEN AS A PLATE MODEL DECK,'/5X,'  AND THE PLATE MODEL ',"
                     "'APPLIES NONE, WHATEVER'/5X,'  KPASSIVE AND STIFFPATH SAY')");
      else
        seqio::write(ECHOFILE,
                     "(5X,'- THE CAP IS ANALYSED AS A PLATE, AND THE PLATE'/5X,'  MODEL APPLIES NONE, ',"
                     "'WHATEVER KPASSIVE'/5X,'  AND STIFFPATH SAY')");
      return;
    }
    seqio::write(ECHOFILE,
                 "(5X,'- NO EQUIVALENT LATERAL LOAD OR SPRINGS: KPASSIVE 1'/5X,'  APPLIES THE LOAD, ',"
                 "'STIFFPATH 1 THE SPRINGS')");
    return;
  }
  seqio::write(ECHOFILE,
               "(/5X,'* PILE CAP IS EMBEDDED AND PASSIVE EARTH'/5X,'  RESISTANCE IN FRONT OF PILE CAP WILL ',"
               "'BE CONSIDERED'/)");
  // Option 1 applies the load and adds no line; options 2 and 3 apply
  // the springs (STIFFPATH 1), 2 naming them in the plural, 3 in the singular.
  if (G.KPASSIVE < 2) return;
  const int option = G.KPASSIVE > 3 ? 3 : G.KPASSIVE;
  if (option == 2)
    seqio::write(ECHOFILE, "(5X,'- USING EQUIVALENT LATERAL SPRINGS')");
  else
    seqio::write(ECHOFILE, "(5X,'- USING EQUIVALENT LATERAL SPRING')");
  seqio::write(ECHOFILE, "(5X,'  INCREMENTS = ',I5)", {C.CAPNINC});
  if (option != 3) return;

  // Option 3 also names the cap's soil model.
  if (C.CAPSOILMOD == 0) {
    seqio::write(ECHOFILE, "(5X,'- USE SOIL MODEL FROM SOIL DATA')");
  } else if (C.CAPSOILMOD == 1) {
    seqio::write(ECHOFILE, "(5X,'- USE FHD MODEL BASED ON SOIL ','PARAMETERS')");
  } else {
    seqio::write(ECHOFILE, "(5X,'- USE FHD MODEL, PARAMETERS:    ')");
    // The three model parameters are printed as entered (never converted).
    seqio::write(
        ECHOFILE,
        "(5X,'  K50    (',A3,'/',A2,'/',A2,') = ',1P,G12.4,'   '/5X,'  F ULT  (',A3,'/',A2,')    = ',"
        "G12.4,'   '/5X,'  Y MAX  (',A2,')        = ',G12.4)",
        {U.ULFOR3.view(), U.ULLEN2.view(), U.ULLEN2.view(), C.CAPK50, U.ULFOR3.view(), U.ULLEN2.view(),
         C.CAPFULT, U.ULLEN2.view(), C.CAPYMAX});
  }
}

}  // namespace

// write_plate_cap_lines: the plate line of a space model with IPLATE above 0.
void write_plate_cap_lines(int unit) {
  if (!plate_model()) return;
  if (GRPDATA.IPLATE == 2)
    seqio::write(unit,
                 "(/5X,'* PILE CAP IS ONLY WRITTEN AS A PLATE MODEL DECK'/5X,'  (IPLATE = 2): THE CAP ',"
                 "'IS NOT ANALYSED')");
  else
    seqio::write(unit, "(/5X,'* PILE CAP IS ANALYSED AS A PLATE (IPLATE = ',A,')')",
                 {std::to_string(GRPDATA.IPLATE)});
}

// echo_cap_options: TABLE B when it applies, then CAPWIDTH := the width the p-y
// criteria use for the cap.
void echo_cap_options() {
  auto& G = GRPDATA;
  const auto& U = ULABELS;

  // 1. The table: an embedded cap, or a cap with dimensions.
  if (G.KPASSIVE > 0 || G.CAPLENGTH + G.CAPWIDTH + G.CAPTHICK > sp(1.0e-10f)) {
    seqio::write(ECHOFILE, "(///5X,'* TABLE B *  PILE CAP OPTIONS')");
    seqio::write(
        ECHOFILE,
        "(/5X,'LENGTH,YY    ( ',A2,' ) = ',1P,G12.4,'   '/5X,'WIDTH, ZZ    ( ',A2,' ) = ',G12.4,'   '/5X,"
        "'THICKNESS,XX ( ',A2,' ) = ',G12.4)",
        {U.ULDEPTH2.view(), CVODEPTH(G.CAPLENGTH), U.ULDEPTH2.view(), CVODEPTH(G.CAPWIDTH), U.ULDEPTH2.view(),
         CVODEPTH(G.CAPTHICK)});
    if (G.CAPEQDIAM > 0.0)
      seqio::write(ECHOFILE, "(5X,'EQ. DIAMETER ( ',A2,' ) = ',1P,G12.4)",
                   {U.ULDEPTH2.view(), CVODEPTH(G.CAPEQDIAM)});
    // A plate cap's model is built on the cap's dimensions.
    write_plate_cap_lines(ECHOFILE);
    if (G.KPASSIVE > 0)
      passive_lines();
    else if (!plate_model())
      seqio::write(ECHOFILE,
                   "(/5X,'* PILE CAP DIMENSIONS ARE NOT CONSIDERED'/5X,'  FOR THE PILE GROUP ANALYSIS '/)");
  }

  // 2. The width of the cap as the p-y criteria see it, whether or not the
  // table was written: in space the diagonal of the cap's plan (a load may
  // push it in any direction), the equivalent diameter of an embedded cap
  // when one is given.
  // The plate model of the cap spans the width as read.
  G.CAPWIDIN = G.CAPWIDTH;
  if (ANLFLAGS.NDIM == 3) G.CAPWIDTH = std::sqrt(G.CAPLENGTH * G.CAPLENGTH + G.CAPWIDTH * G.CAPWIDTH);
  if (G.KPASSIVE > 0 && G.CAPEQDIAM > 0.0) G.CAPWIDTH = G.CAPEQDIAM;
}

}  // namespace klova
