// echoarrang.cpp - echo_arrangement: TABLE D of the input echo, the arrangement of
// pile groups, with the per-pile arrays and the cap entry (see inpecho.hpp).
//
// Each row of the arrangement table becomes one pile i = 1..NGROUP of the
// per-pile arrays of PILEARR; entry NGROUP+1 is the cap entry, a pseudo-pile
// standing for the pile cap. Angles are entered in degrees and held in
// radians from here on.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <string_view>

#include "echo/inpecho.hpp"
#include "model/blocks.hpp"
#include "model/labels.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr double PI = std::numbers::pi;  // the full double-precision pi

// Degrees to radians: the angle times pi/180.
double radians(double deg) {
  return deg * PI / 180.0;
}

// Text of a head connection code: 1 "PIN", 2 "FIX", 3 "RES" (the reader
// refuses other codes; they would print blank).
std::string_view connection(int code) {
  switch (code) {
    case 1:
      return "PIN";
    case 2:
      return "FIX";
    case 3:
      return "RES";
    default:
      return "   ";
  }
}

// The curve of a pile with its letter: the user curve with "U" when there is
// one, else the generated curve with "G".
struct CurveRef {
  int number;
  std::string_view letter;
};
CurveRef curve(int user, int generated) {
  return user != 0 ? CurveRef{user, "U"} : CurveRef{generated, "G"};
}

// The cap entry c = NGROUP+1, with its head at the cap top xc.
void cap_entry(int c, double xc, bool space) {
  auto& A = PILEARR;
  A.XHEAD(c) = xc;
  A.XHEADP(c) = xc;
  A.YHEAD(c) = 0.0;
  A.YHEADP(c) = 0.0;
  A.ALPHA(c) = 0.0;
  A.BATANG(c) = 0.0;
  A.NPILEROW(c) = 1.0;
  // The cap runs with the pseudo-property that follows the input properties.
  A.IPILEPROP(c) = std::max(PROPIN.NPROPIN, 0) + 1;
  if (space) {
    A.ZHEAD(c) = 0.0;
    A.THETA(c) = 0.0;
    A.ANGZERO(c) = 0.0;
    A.BETA(c) = PI / 2.0;  // the cap's axis is vertical (already in radians)
  }
  CAPOPTS.CAPTOPX = xc;
  CAPOPTS.CAPTHKCP = GRPDATA.CAPTHICK;
}

// The top of the cap: the smallest pile-head X less the cap thickness; the
// smallest head is taken as 0 when there is no pile.
double cap_top(int ngroup) {
  const auto& XHEAD = PILEARR.XHEAD;
  double xmin = 0.0;
  for (int i = 1; i <= ngroup; ++i) xmin = i == 1 ? XHEAD(i) : std::min(xmin, XHEAD(i));
  return xmin - GRPDATA.CAPTHICK;
}

void plane() {
  auto& A = PILEARR;
  const auto& U = ULABELS;
  const auto& I2 = A.GRPIN2I;
  const auto& R2 = A.GRPIN2R;
  const bool axfact = GRPDATA.KAXFACT != 0;
  if (axfact)
    seqio::write(
        ECHOFILE,
        "(/7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE    R-F-L SET   ',"
        "'FACT. AXIAL LOAD')");
  else
    seqio::write(
        ECHOFILE,
        "(/7X,'GROUP   CONNECT   NO OF PILE   PILE PROP ','   P-Y CURVE    L-S CURVE    R-F-L SET')");

  const int NGROUP = GRPSCAL.NGROUP = std::max(0, GRPSCAL.NROWS2D);
  for (int i = 1; i <= NGROUP; ++i) {
    A.ICONNZ(i) = I2(i, 1);
    A.NPILEROW(i) = static_cast<double>(I2(i, 2));
    A.IPILEPROP(i) = I2(i, 3);
    A.IPYSET(i) = I2(i, 4);
    A.ILSUSER(i) = I2(i, 5);
    A.IRFLSET(i) = I2(i, 6);
    A.ILSGEN(i) = I2(i, 7);
    A.SPRINGZ(i) = R2(i, 1);
    A.SPACING(i) = R2(i, 2);
    A.PMULT(i) = R2(i, 3);
    A.YMULT(i) = R2(i, 4);
    A.AXLFACT(i) = R2(i, 5);
    A.XHEAD(i) = R2(i, 6);
    A.YHEAD(i) = R2(i, 7);
    A.ALPHA(i) = R2(i, 8);
    A.GROUNDREL(i) = R2(i, 9);
  }
  cap_entry(NGROUP + 1, cap_top(NGROUP), false);

  for (int i = 1; i <= NGROUP; ++i) {
    const CurveRef ls = curve(A.ILSUSER(i), A.ILSGEN(i));
    const int npile = static_cast<int>(A.NPILEROW(i));
    if (axfact)
      seqio::write(ECHOFILE, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5,6X,F10.4)",
                   {i, connection(A.ICONNZ(i)), npile, A.IPILEPROP(i), A.IPYSET(i), ls.number, ls.letter,
                    A.IRFLSET(i), A.AXLFACT(i)});
    else
      seqio::write(ECHOFILE, "(5X,I5,7X,A3,5X,I5,8X,I5,7X,I5,7X,I5,1X,A1,7X,I5)",
                   {i, connection(A.ICONNZ(i)), npile, A.IPILEPROP(i), A.IPYSET(i), ls.number, ls.letter,
                    A.IRFLSET(i)});
  }
  for (int i = 1; i <= NGROUP; ++i) {
    A.XHEADP(i) = A.XHEAD(i);
    A.YHEADP(i) = A.YHEAD(i);
  }

  seqio::write(
      ECHOFILE,
      "(/7X,'GROUP',5X,'VERT,',A2,7X,'HOR,',A2,4X,'SLOPE,',A2,A1,A2,3X,'GROUND,',A2,2X,'SPRING,',A3,A1,A2,"
      "2X,'SPACING,',A2)",
      {U.ULDEPTH2.view(), U.ULDEPTH2.view(), U.ULLEN2.view(), U.ULSLASH.view(), U.ULLEN2.view(),
       U.ULDEPTH2.view(), U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view(), U.ULDEPTH2.view()});
  GRPSCAL.PIVAL = PI;
  for (int i = 1; i <= NGROUP; ++i) {
    A.ALPHA(i) = radians(A.ALPHA(i));
    A.BATANG(i) = A.ALPHA(i);
    WRBLANKS(ECHOFILE, 5);
    WRINT(ECHOFILE, 5, i);
    WRBLANKS(ECHOFILE, 3);
    for (double v : {CVODEPTH(A.XHEADP(i)), CVODEPTH(A.YHEADP(i)), std::tan(A.ALPHA(i)),
                     CVODEPTH(A.GROUNDREL(i)), CVOFORCE(A.SPRINGZ(i)), CVODEPTH(A.SPACING(i))})
      WRREALG(ECHOFILE, 13, 5, v);
    WREOL(ECHOFILE);
  }
}

void space() {
  auto& A = PILEARR;
  const auto& U = ULABELS;
  const auto& I3 = A.GRPIN3I;
  const auto& R3 = A.GRPIN3R;
  const bool axfact = GRPDATA.KAXFACT != 0;
  if (axfact)
    seqio::write(
        ECHOFILE,
        "(/3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ',"
        "' FACT.AX.LD')");
  else
    seqio::write(
        ECHOFILE,
        "(/3X,'  GROUP  CONN.Z-Z   CONN.Y-Y   PILE PROP ',' P-Y CURVE  L-S CURVE  T-R CURVE  R-F-L SET ')");

  const int NGROUP = GRPSCAL.NGROUP = std::max(0, GRPSCAL.NROWS3D);
  for (int i = 1; i <= NGROUP; ++i) {
    A.ICONNZ(i) = I3(i, 1);
    A.ICONNY(i) = I3(i, 2);
    A.NPILEROW(i) = 1.0;  // each space row is one pile
    A.IPILEPROP(i) = I3(i, 3);
    A.IPYSET(i) = I3(i, 4);
    A.ILSUSER(i) = I3(i, 5);
    A.ITRUSER(i) = I3(i, 6);
    A.IRFLSET(i) = I3(i, 7);
    A.IGRPCOL8(i) = I3(i, 8);
    A.ILSGEN(i) = I3(i, 9);
    A.ITRGEN(i) = I3(i, 10);
    A.SPRINGZ(i) = R3(i, 1);
    A.SPRINGY(i) = R3(i, 2);
    A.PMULT(i) = A.PMULTIN(i) = R3(i, 3);
    A.YMULT(i) = A.YMULTIN(i) = R3(i, 4);
    A.PMULTZ(i) = R3(i, 5);
    A.YMULTZ(i) = R3(i, 6);
    A.AXLFACT(i) = R3(i, 7);
    A.XHEAD(i) = A.XHEADP(i) = R3(i, 8);
    A.YHEAD(i) = R3(i, 9);
    A.ZHEAD(i) = R3(i, 10);
    A.ALPHA(i) = R3(i, 11);
    A.BETA(i) = R3(i, 12);
    A.THETA(i) = R3(i, 13);
    A.GROUNDREL(i) = R3(i, 14);
  }
  cap_entry(NGROUP + 1, cap_top(NGROUP), true);
  GRPSCAL.PIVAL = PI;

  for (int i = 1; i <= NGROUP; ++i) {
    const CurveRef ls = curve(A.ILSUSER(i), A.ILSGEN(i));
    const CurveRef tr = curve(A.ITRUSER(i), A.ITRGEN(i));
    if (axfact)
      seqio::write(ECHOFILE,
                   "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,6X,I5,1X,A1,4X,I5,1X,A1,3X,1X,I5,5X,1X,F10.4)",
                   {i, connection(A.ICONNZ(i)), connection(A.ICONNY(i)), A.IPILEPROP(i), A.IPYSET(i),
                    ls.number, ls.letter, tr.number, tr.letter, A.IRFLSET(i), A.AXLFACT(i)});
    else
      seqio::write(ECHOFILE, "(3X,I5,3X,4X,A3,4X,4X,A3,4X,1X,I5,5X,1X,I5,6X,I5,1X,A1,4X,I5,1X,A1,3X,1X,I5)",
                   {i, connection(A.ICONNZ(i)), connection(A.ICONNY(i)), A.IPILEPROP(i), A.IPYSET(i),
                    ls.number, ls.letter, tr.number, tr.letter, A.IRFLSET(i)});
  }

  seqio::write(ECHOFILE,
               "(/5X,'GROUP',1X,2X,'CorX,',A2,4X,'CorY,',A2,4X,'CorZ,',A2,1X,' ALPHA,',A3,1X,'  BETA,',A3,1X,"
               "' THETA,',A3,2X,'GROUND,',A2,1X,'SPz,',A3,A1,A2,1X,'SPy,',A3,A1,A2)",
               {U.ULDEPTH2.view(), U.ULDEPTH2.view(), U.ULDEPTH2.view(), U.ULDEG.view(), U.ULDEG.view(),
                U.ULDEG.view(), U.ULDEPTH2.view(), U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view(),
                U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view()});
  for (int i = 1; i <= NGROUP; ++i) {
    WRBLANKS(ECHOFILE, 4);
    WRINT(ECHOFILE, 4, i);
    WRBLANKS(ECHOFILE, 1);
    WRBLANKS(ECHOFILE, 1);
    // The angles print in degrees, as entered.
    for (double v : {CVODEPTH(A.XHEAD(i)), CVODEPTH(A.YHEAD(i)), CVODEPTH(A.ZHEAD(i)), A.ALPHA(i), A.BETA(i),
                     A.THETA(i), CVODEPTH(A.GROUNDREL(i)), CVOFORCE(A.SPRINGZ(i))}) {
      WRREALG(ECHOFILE, 10, 3, v);
      WRBLANKS(ECHOFILE, 1);
    }
    WRREALG(ECHOFILE, 10, 3, CVOFORCE(A.SPRINGY(i)));
    WREOL(ECHOFILE);
  }

  // Radians from here on; BETA is measured from the horizontal, so the
  // batter angle from the vertical is pi/2 - BETA.
  for (int i = 1; i <= NGROUP; ++i) {
    A.BETA(i) = radians(A.BETA(i));
    A.ALPHA(i) = radians(A.ALPHA(i));
    A.THETA(i) = radians(A.THETA(i));
    A.BATANG(i) = PI / 2.0 - A.BETA(i);
    A.ANGZERO(i) = 0.0;
  }
  GRPSCAL.PIVAL = PI;
}

}  // namespace

void echo_arrangement() {
  seqio::write(ECHOFILE, "(///5X,'* TABLE D *   ARRANGEMENT OF PILE GROUPS')");
  if (ANLFLAGS.NDIM == 2)
    plane();
  else
    space();
}

}  // namespace klova
