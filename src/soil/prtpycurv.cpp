// prtpycurv.cpp - PRTPYCURV: the printed p-y curves of the input echo
// (TABLE N) and their plot records.
#include "soil/prtpycurv.hpp"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/sp.hpp"
#include "model/blocks.hpp"
#include "model/curveblocks.hpp"
#include "model/labels.hpp"
#include "model/rangefault.hpp"
#include "model/sectsoil.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"
#include "soil/pynode.hpp"

namespace klova {

namespace {

// Points of a printed curve when the request gives none.
constexpr int kDefaultPoints = 17;

// The opening of a message about request i of pile p: its curve and pile
// numbers.
constexpr std::string_view kHead =
    "(//9X,'CURVE NUMBER              =',I5//9X,'PILE GROUP NUMBER         =',I5//9X,";

// Refusals by status 3 to 6 and by the soil profile, each with i, p, d and
// the depth it is compared with (depth items: value, label).
constexpr std::string_view kAboveGround =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,','/"
    "9X,'IS ABOVE OR EQUAL TO THE SOIL GROUND ','FOR REQUIRED PILE, ',F10.2,1X,A2)";
constexpr std::string_view kBelowTip =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,','/"
    "9X,'IS BELOW TIP OF REQUIRED PILE, ',F10.2,1X,A2)";
constexpr std::string_view kAboveCap =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,','/"
    "9X,'IS ABOVE TOP OF PILE CAP, ',F10.2,1X,A2)";
constexpr std::string_view kAboveHead =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,','/"
    "9X,'IS ABOVE TOP OF REQUIRED PILE, ',F10.2,1X,A2)";
constexpr std::string_view kAboveSoil =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,  ',F10.2,1X,A2,','/"
    "9X,'IS ABOVE OR EQUAL TO THE DEFINED SOIL TOP, ',F10.2,1X,A2)";
constexpr std::string_view kBelowSoil =
    "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,','/"
    "9X,'IS BELOW OR EQUAL TO THE DEFINED SOIL BOTTOM, ',F10.2,1X,A2)";

// Status of a request.
enum Status : int {
  kGenerate = 0,     // generate
  kCapLevel = 1,     // generate, at pile-cap level
  kSecondCap = 2,    // refused: a second curve at pile-cap level
  kAboveGrnd = 3,    // refused: at or above the ground surface of the pile
  kBelowPile = 4,    // refused: below the pile tip
  kAboveCapTop = 5,  // refused: above the top of the pile cap
  kAbovePile = 6,    // refused: above the pile top
};

std::string_view depth_label() {
  return ULABELS.ULDEPTH2.view();
}

// A refusal of request i of pile p at depth d, compared with depth `ref`.
void refuse(std::string_view body, int i, int p, double d, double ref) {
  const std::string fmt = std::string(kHead) + std::string(body);
  seqio::write(ECHOFILE, fmt, {i, p, CVODEPTH(d), depth_label(), CVODEPTH(ref), depth_label()});
}

// The status of every request.
void request_statuses() {
  auto& R = PYREQUEST;
  const auto& A = PILEARR;
  const int kpassive = GRPDATA.KPASSIVE;
  const double capthick = GRPDATA.CAPTHICK;
  for (int i = 1; i <= R.NPYREQ; ++i) {
    const int p = R.PYRQPILE(i);
    const double d = R.PYRQDEPTH(i);
    const double head = A.XHEADP(p);
    int st = kGenerate;
    if (d - A.GROUNDREL(p) - head <= sp(1.0e-6f)) st = kAboveGrnd;
    if (d > PILESECT.PLEN(A.IPILEPROP(p)) + head) st = kBelowPile;
    if (kpassive <= 0) {
      if (d <= head) st = kAbovePile;
    } else if (d <= head - capthick) {
      st = kAboveCapTop;
    }
    R.PYRQSTAT(i) = st;
  }
  if (kpassive <= 0) return;
  // Inside the cap: the first such request is printed as the cap-level
  // curve; with KPASSIVE = 1 the cap has one curve only.
  bool seen = false;
  for (int i = 1; i <= R.NPYREQ; ++i) {
    if (R.PYRQSTAT(i) != kGenerate) continue;
    const int p = R.PYRQPILE(i);
    const double d = R.PYRQDEPTH(i);
    const double head = A.XHEADP(p);
    if (!(head - capthick <= d && d <= head)) continue;
    R.PYRQSTAT(i) = kpassive == 1 && seen ? kSecondCap : kCapLevel;
    seen = true;
  }
}

// Node 1 of pile p at depth d (node 2 kept at its distance, on
// both coordinates) and the layer ranges that make PYNODE treat node 1
// alone, in the first layer whose bottom lies below d.
void place_node1(int p, double d) {
  auto& XNODE = PILEARR.XNODE;
  auto& XNODE2 = PILEARR.XNODE2;
  XNODE(p, 2) += d - XNODE(p, 1);
  XNODE(p, 1) = d;
  XNODE2(p, 2) += d - XNODE2(p, 1);
  XNODE2(p, 1) = d;
  const int nl = SOILLAYR.NLAYER;
  int L0 = 0;
  for (int L = 1; L <= nl; ++L) {
    if (SOILLAYR.XB(L) > d) {
      L0 = L;
      break;
    }
  }
  for (int L = 1; L <= nl; ++L) CURVARR.LAYFLAG1(p, L) = L == L0 ? 1 : 0;
  if (L0 == 0) return;
  for (int L = L0; L <= nl; ++L) CURVARR.LAYFLAG2(p, L) = 1;
}

// The layer holding d (top <= d <= bottom), 0 when none does.
int layer_of(double d) {
  for (int L = 1; L <= SOILLAYR.NLAYER; ++L) {
    if (SOILLAYR.XT(L) <= d && d <= SOILLAYR.XB(L)) return L;
  }
  return 0;
}

// Statuses 0 and 1: why the soil profile or the pile's curves refuse
// the curve (message written), or false when it can be generated.
bool profile_refuses(int i, int p, double d, int L) {
  const int nl = SOILLAYR.NLAYER;
  // A profile without layers has its bottom at its top.
  const double bottom = nl >= 1 ? SOILLAYR.XB(nl) : SOILLAYR.XT(1);
  if (d <= SOILLAYR.XT(1)) {
    refuse(kAboveSoil, i, p, d, SOILLAYR.XT(1));
    return true;
  }
  if (d >= bottom) {
    refuse(kBelowSoil, i, p, d, bottom);
    return true;
  }
  const int set = PILEARR.IPYSET(p);
  if (set > 0 && ANLFLAGS.KUSERPY == 1) {
    seqio::write(
        ECHOFILE,
        std::string(kHead) +
            "'CURVE NOT GENERATED SINCE A USER DEFINED P-Y CURVE'/9X,'IS SET FOR THIS PILE (',I3,')')",
        {i, p, set});
    return true;
  }
  if (L >= 1 && SOILLAYR.KSOIL(L) == 5) {
    seqio::write(
        ECHOFILE,
        std::string(kHead) +
            "'CURVE NOT GENERATED SINCE REQUIRED DEPTH,     ',F10.2,1X,A2,','/9X,'IS WITHIN LAYER ',I3,"
            "', WHICH IS SET AS USER DEFINED P-Y CURVES')",
        {i, p, CVODEPTH(d), depth_label(), L});
    return true;
  }
  return false;
}

// One request: its message or its curve, and its plot record.
void print_request(int i, int& code) {
  auto& R = PYREQUEST;
  const auto& A = PILEARR;
  const int p = R.PYRQPILE(i);
  const int iprop = A.IPILEPROP(p);
  const double d = R.PYRQDEPTH(i);
  const double head = A.XHEADP(p);

  place_node1(p, d);
  R.PYRQCUR = i;
  R.NPYPTS = R.PYRQNPT(i);
  const int L = layer_of(d);
  const int npts = R.NPYPTS == 0 ? kDefaultPoints : R.NPYPTS;

  bool refused = true;
  switch (R.PYRQSTAT(i)) {
    case kSecondCap:
      seqio::write(ECHOFILE,
                   "(//9X,'CURVE NUMBER              =',I5//9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A2//9X,"
                   "'CURVE NOT GENERATED SINCE ONLY ONE CURVE '/9X,'AT PILE CAP LEVEL CAN BE PRINTED ')",
                   {i, CVODEPTH(d), depth_label()});
      break;
    case kAboveGrnd:
      refuse(kAboveGround, i, p, d, A.GROUNDREL(p) + head);
      break;
    case kBelowPile:
      refuse(kBelowTip, i, p, d, head + PILESECT.PLEN(iprop));
      break;
    case kAboveCapTop:
      refuse(kAboveCap, i, p, d, head - GRPDATA.CAPTHICK);
      break;
    case kAbovePile:
      refuse(kAboveHead, i, p, d, head);
      break;
    default:
      refused = profile_refuses(i, p, d, L);
      break;
  }
  if (refused) {
    seqio::write(PLOTFILE, "(I5,I5,I5)", {i, p, 0});
    return;
  }

  // Heading, plot record, the criterion's name, then the curve.
  if (R.PYRQSTAT(i) == kCapLevel) {
    seqio::write(ECHOFILE,
                 "(//9X,'CURVE NUMBER              =',I5//9X,'AT PILE CAP LEVEL, DEPTH  =',F10.2,1X,A2//9X,"
                 "'NUMBER OF POINTS ON CURVE =',I5)",
                 {i, CVODEPTH(d), depth_label(), npts});
  } else {
    seqio::write(ECHOFILE,
                 std::string(kHead) +
                     "'DEPTH BELOW ORIGIN        =',F10.2,1X,A2//9X,'NUMBER OF POINTS ON CURVE =',I5)",
                 {i, p, CVODEPTH(d), depth_label(), npts});
  }
  seqio::write(PLOTFILE, "(I5,I5,I5)", {i, p, npts});
  const int ksoil = L >= 1 ? SOILLAYR.KSOIL(L) : 0;
  const std::string_view name = criterion_caption(ksoil);
  if (!name.empty()) seqio::write(ECHOFILE, "(//9X,'P-Y CURVE COMPUTED USING ',A)", {name});

  NodeVec y{}, E{}, sy{}, sz{}, Es{}, pr{};
  int prop = iprop;
  int pile = p;
  PYNODE(prop, code, pile, pile, y, E, sy, sz, Es, pr);
  if (is_range_code(code)) keep_range_note(p);  // the completion message names the pile
}

}  // namespace

// 1. NLAYER back to the input layers; print mode.
// 2.-3. The status of every request (statuses 0..6).
// 4. The count on the echo and the plot file.
// 5. Each request: node 1 of its pile moved to the requested depth, then its
//    refusal message, or its heading, criterion line and curve (PYNODE in
//    print mode), and its plot record (i, pile, points or 0).
// The moved nodes and layer ranges are left as they are; a lookup failure
// inside a criterion stores its code in `code`, which is not tested: the next
// request is printed all the same.
void PRTPYCURV(int& code) {
  SOILLAYR.NLAYER = std::max(SOILINP.NLAYIN, 0);
  RUNOPTS.IPYPRINT = 1;
  request_statuses();
  const int n = PYREQUEST.NPYREQ;
  seqio::write(ECHOFILE, "(//5X,'* GENERATED P-Y CURVES *'//5X,'NUMBER OF CURVES  :',I5)", {n});
  seqio::write(PLOTFILE, "(5X,'* GENERATED P-Y CURVES *'/5X,I5)", {n});
  for (int i = 1; i <= n; ++i) print_request(i, code);
}

}  // namespace klova
