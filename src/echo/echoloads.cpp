// echoloads.cpp - echo_loads and VARYMSG: TABLE C of the input echo, load and
// control parameters (see inpecho.hpp).
//
// Lines go to the echo report; rows with run-time columns are built with the
// report-line routines (WRREALG, WRINT, WRBLANKS, WREOL). Forces and moments
// print through CVOFORCE, depths and coordinates through CVODEPTH; values
// called "as stored" print without conversion.
#include <cassert>
#include <climits>
#include <cmath>
#include <span>
#include <string_view>

#include "core/sp.hpp"
#include "core/vec.hpp"
#include "echo/inpecho.hpp"
#include "group/loadvec.hpp"
#include "model/blocks.hpp"
#include "model/casewords.hpp"
#include "model/curveblocks.hpp"
#include "model/estctrl.hpp"
#include "model/labels.hpp"
#include "model/loadtypnam.hpp"
#include "model/reportline.hpp"
#include "model/units.hpp"
#include "model/units_table.hpp"
#include "model/workarrays.hpp"
#include "seqio/seqio.hpp"

namespace klova {

namespace {

constexpr int U32 = ECHOFILE;

void wr(std::string_view fmt, std::initializer_list<seqio::Item> items = {}) {
  seqio::write(U32, fmt, items);
}
void blanks(int n) {
  WRBLANKS(U32, n);
}
void real(int w, int n, double v) {
  WRREALG(U32, w, n, v);
}
void integer(int w, int v) {
  WRINT(U32, w, v);
}
void end() {
  WREOL(U32);
}

bool space() {
  return ANLFLAGS.NDIM != 2;
}

// A real entry of a level list truncated to an integer (a code, a degree of
// freedom, a count), saturated at the integer range so that no entry, however
// large, is converted out of range; NaN gives 0.
int truncated(double v) {
  if (!(v == v)) return 0;
  if (v >= 2147483647.0) return INT_MAX;
  if (v <= -2147483648.0) return INT_MIN;
  return static_cast<int>(v);
}

// ------------------------------------------------------------ case block

// Concentrated loads of case i, then its equivalent load at the origin.
void concentrated_loads(int i) {
  const auto& U = ULABELS;
  const auto& LCLOAD = LOADTAB.LCLOAD;
  const std::string_view F3 = U.ULFOROUT3.view(), DASH = U.ULDASH.view(), L2 = U.ULLEN2.view(),
                         D2 = U.ULDEPTH2.view();
  wr("(/5X,'* CONCENTRATED LOADS *'/)");
  if (space()) {
    wr("(4X,'NL ',' VERT.LOAD HR.LOAD Y HR.LOAD Z','  MOMENT X  MOMENT Y  MOMENT Z','   COORD X   COORD Y   "
       "COORD Z')");
    wr("(4X,3X,4X,A3,3X,4X,A3,3X,4X,A3,3X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3X,A3,A1,A2,1X,3(5X,A2,3X))",
       {F3, F3, F3, F3, DASH, L2, F3, DASH, L2, F3, DASH, L2, D2, D2, D2});
    for (int k = 1; k <= LCASETAB.LCNLOAD(i); ++k) {
      blanks(2);
      integer(4, k);
      blanks(1);
      // Stored order: Fx, Fy, Mz, Fz, My, Mx; the columns read Fx, Fy, Fz, Mx, My, Mz.
      for (int c : {1, 2, 4, 6, 5, 3}) real(10, 2, CVOFORCE(LCLOAD(i, k, c)));
      for (int c : {7, 8, 9}) real(10, 2, CVODEPTH(LCLOAD(i, k, c)));
      end();
    }
  } else {
    wr("(5X,'  NL     VERT.LOAD     HOR.LOAD      ','MOMENT      COORD X      COORD Y')");
    wr("(6X,'          ',1X,A3,'       ',3X,A3,7X,2X,A3,A1,A2,'    ','    ',2X,A2,10X,A2)",
       {F3, F3, F3, DASH, L2, D2, D2});
    for (int k = 1; k <= LCASETAB.LCNLOAD(i); ++k) {
      blanks(5);
      integer(4, k);
      blanks(1);
      for (int c : {1, 2, 3}) real(13, 5, CVOFORCE(LCLOAD(i, k, c)));
      for (int c : {7, 8}) real(13, 5, CVODEPTH(LCLOAD(i, k, c)));
      end();
    }
  }

  // A case defined at a point is loaded there only: loads given here too
  // do not act (the reader has warned of them on the runtime log).
  if (idle_point_case_loads(i).count > 0)
    wr("(/5X,'** WARNING ** THE CASE IS LOADED AT ITS POINT OF DEFINITION ONLY:'/19X,"
       "'THESE CONCENTRATED LOADS DO NOT ACT')");

  // The load the solver receives at the cap origin (times the scale factor).
  Vec6 F;
  LOADVEC(i, F);
  wr("(//5X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
  if (space()) {
    wr("(/11X,' VER.LOAD X,',A3,5X,'HOR.LOAD Y,',A3,5X,'HOR.LOAD Z,',A3)", {F3, F3, F3});
    blanks(8);
    for (int c = 1; c <= 3; ++c) real(18, 5, CVOFORCE(F(c)));
    end();
    wr("(/11X,' MOMENT X,',A3,A1,A2,3X,' MOMENT Y,',A3,A1,A2,3X,' MOMENT Z,',A3,A1,A2)",
       {F3, DASH, L2, F3, DASH, L2, F3, DASH, L2});
    blanks(8);
    for (int c = 4; c <= 6; ++c) real(18, 5, CVOFORCE(F(c)));
    end();
  } else {
    wr("(/13X,' VER.LOAD X,',A3,3X,' HOR.LOAD Y,',A3,3X,' MOMENT,',A3,A1,A2)", {F3, F3, F3, DASH, L2});
    blanks(8);
    for (int c : {1, 2, 6}) real(18, 5, CVOFORCE(F(c)));
    end();
  }
}

// One line of the specified point data: the degree of freedom's label, its
// value label and its value.
struct PointDof {
  std::string_view dof;   // "(5X,'- DOF 1 , ',\)"
  std::string_view disp;  // label when the DOF is given as a displacement or rotation
  std::string_view load;  // label when it is given as a load or moment
  bool disp_unit;         // the displacement label takes ULLEN2
  bool moment;            // the load label takes ULFOROUT3, ULDASH, ULLEN2
  int pair;               // pair of the case's point data (input order X, Y, rot Z, Z, rot Y, rot X)
};

// The degrees of freedom in the solver's order X, Y, Z, about X, about Y,
// about Z; each reads the input pair of the same degree of freedom, as the
// solver receives it from CASEPTDEF (the plane rotation is the pair of the
// rotation about Z).
constexpr PointDof kSpaceDofs[6] = {
    {"(5X,'- DOF 1 , ',\\)", "(5X,'VERT. DISP,',A3,5X,\\)", "(5X,'VERT. LOAD,',A3,5X,\\)", true, false, 1},
    {"(5X,'- DOF 2 , ',\\)", "(5X,'HOR.DISP Y,',A3,5X,\\)", "(5X,'HOR.LOAD Y,',A3,5X,\\)", true, false, 2},
    {"(5X,'- DOF 3 , ',\\)", "(5X,'HOR.DISP Z,',A3,5X,\\)", "(5X,'HOR.LOAD Z,',A3,5X,\\)", true, false, 4},
    {"(5X,'- DOF 4 , ',\\)", "(5X,'ROTATION X,RAD',5X,\\)", "(5X,'  MOMENT X,',A3,A1,A2,2X,\\)", false, true,
     6},
    {"(5X,'- DOF 5 , ',\\)", "(5X,'ROTATION Y,RAD',5X,\\)", "(5X,'  MOMENT Y,',A3,A1,A2,2X,\\)", false, true,
     5},
    {"(5X,'- DOF 6 , ',\\)", "(5X,'ROTATION Z,RAD',5X,\\)", "(5X,'  MOMENT Z,',A3,A1,A2,2X,\\)", false, true,
     3},
};
constexpr PointDof kPlaneDofs[3] = {
    {"(5X,'- DOF 1 , ',\\)", "(5X,'VERT. DISP,',A3,5X,\\)", "(5X,'VERT. LOAD,',A3,5X,\\)", true, false, 1},
    {"(5X,'- DOF 2 , ',\\)", "(5X,'HOR. DISP.,',A3,5X,\\)", "(5X,'HOR. LOAD ,',A3,5X,\\)", true, false, 2},
    {"(5X,'- DOF 3 , ',\\)", "(5X,' ROTATION, RAD',5X,\\)", "(5X,' MOMENT Z, ',A3,A1,A2,2X,\\)", false, true,
     3},
};

// Prescribed displacements or loads at the case's point of definition, as
// entered (not scaled), and the point's coordinates.
void point_data(int i) {
  const auto& X = LCASEAUX;
  const auto& U = ULABELS;
  wr("(/5X,'* SPECIFIED DISPLACEMENTS/LOADS *'/)");
  const std::span<const PointDof> dofs =
      space() ? std::span<const PointDof>(kSpaceDofs) : std::span<const PointDof>(kPlaneDofs);
  for (const PointDof& d : dofs) {
    wr(d.dof);
    if (X.PTKIND(i, d.pair) == 0) {
      if (d.disp_unit)
        wr(d.disp, {U.ULLEN2.view()});
      else
        wr(d.disp);
      blanks(5);
      real(13, 5, X.PTDISP(i, d.pair));
    } else {
      if (d.moment)
        wr(d.load, {U.ULFOROUT3.view(), U.ULDASH.view(), U.ULLEN2.view()});
      else
        wr(d.load, {U.ULFOROUT3.view()});
      blanks(5);
      real(13, 5, CVOFORCE(X.PTLOAD(i, d.pair)));
    }
    end();
  }
  constexpr std::string_view kCoord[3] = {"(5X,'  COORD. X,',A3,5X,\\)", "(5X,'  COORD. Y,',A3,5X,\\)",
                                          "(5X,'  COORD. Z,',A3,5X,\\)"};
  for (int c = 1; c <= (space() ? 3 : 2); ++c) {
    wr("(5X,'- LOCATION',\\)");
    wr(kCoord[c - 1], {U.ULDEPTH2.view()});
    blanks(5);
    real(13, 5, CVODEPTH(X.PTCOORD(i, c)));
    end();
  }
}

// The header of the distributed-load and soil-movement rows.
void row_header() {
  if (space())
    wr("(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y     SET_Z    "
       "FACTOR_Z')");
  else
    wr("(5X,'  NL    AXIS    INI_PILE  END_PILE','  INC_PILE    SET_Y ','   FACTOR_Y')");
}

// One distributed-load or soil-movement row k: row(k, 2) the axis kind,
// 3..5 the pile range, 6 the set along Y. The two kinds code the axis in
// opposite senses: a distributed-load row of kind 1 is in global axes, a
// soil-movement row of kind 0 is), so the text says what the analysis does.
// `global_code` is the kind that means global axes; the model check refuses
// kinds other than 0 and 1 before an analysis.
template <class Rows, class Reals, class Ints>
void row_line(int i, int k, const Rows& row, const Reals& facy, const Ints& setz, const Reals& facz,
              int global_code) {
  wr("(5X,I4,3X,A6,3(I8,2X),4X,\\)",
     {k, row(i, k, 2) == global_code ? "GLOBAL" : "LOCAL ", row(i, k, 3), row(i, k, 4), row(i, k, 5)});
  blanks(2);
  integer(8, row(i, k, 6));
  real(14, 4, facy(i, k));
  if (space()) {
    integer(8, setz(i, k));
    real(14, 4, facz(i, k));
  }
  end();
}

void distributed_loads(int i) {
  const auto& T = LCASETAB;
  wr("(/5X,'* DISTRIBUTED LOADS *'/)");
  row_header();
  bool global = false;
  for (int k = 1; k <= T.LCNDL(i); ++k) {
    row_line(i, k, T.DLROW, T.DLFACY, T.DLSETZ, T.DLFACZ, 1);
    if (T.DLROW(i, k, 2) == 1) global = true;
  }
  if (global && LCASEAUX.DLAXHEAD(i) == 1)
    wr("(/5X,'NOTE: FOR GLOBAL LOADING, AXIAL ','COMPONENT IS CONSIDERED AS ','CONCENTRATED LOAD AT PILE "
       "HEAD')");
}

void soil_movements(int i) {
  const auto& T = LCASETAB;
  wr("(/5X,'* SOIL MOVEMENT *'/)");
  row_header();
  for (int k = 1; k <= T.LCNSM(i); ++k) row_line(i, k, T.SMROW, T.SMFACY, T.SMSETZ, T.SMFACZ, 0);
}

// Rows "NL  LEVEL" of a level list: L(1..m).
void level_rows(int i, int m) {
  for (int k = 1; k <= m; ++k) {
    wr("(5X,I4,4X,\\)", {k});
    real(13, 5, LCASETAB.LCLEV(i, k));
    end();
  }
}

// Foundation stiffness of case i. The layout follows the estimation the
// analysis runs, chosen by the stiffness option as the main loop chooses it:
// 1..10 drive each cap degree of freedom through the n load levels of the
// list; 11 and above take m target levels followed by twelve parameters
// (the reader refuses such a list with fewer than 13 entries). Only entries
// 1..n of the list are read.
void foundation_stiffness(int i) {
  auto& T = LCASETAB;
  auto& E = ESTCTRL;
  const auto& U = ULABELS;
  const int KFSTIFF = GRPDATA.KFSTIFF = T.LCKFSTIFF(i);
  int n = T.LCNLEV(i);
  if (KFSTIFF <= 0) {
    E.ESTNLEV = n;
    return;
  }

  if (KFSTIFF <= 10) {
    if (n <= 0) {
      // No levels given: ten levels from 0.1 to 1.0, kept in the case for the
      // main loop: 0.1 (single precision), then log10(k) for k = 2..10.
      n = 10;
      T.LCNLEV(i) = n;
      T.LCLEV(i, 1) = sp(0.1f);
      for (int k = 2; k <= 10; ++k) T.LCLEV(i, k) = std::log10(static_cast<double>(k));
    }
    E.ESTNLEV = n;
    wr("(/5X,'* DATA FOR FOUNDATION STIFFNESS *'/5X,'COMPUTED FOR EQUIVALENT ',5X,"
       "'CONCENTRATED LOAD AT ORIGIN'/)");
    wr("(/5X,'* FOUNDATION STIFFNESS LOAD LEVELS *'/)");
    wr("(5X,'  NL       LOAD LEVEL')");
    level_rows(i, n);
    return;
  }

  // Target deflections.
  assert(n >= 13 && "the reader refuses a target option with fewer than 13 entries");
  E.ESTNLEV = n;
  const int m = n > 12 ? n - 12 : n;
  auto L = [&](int k) { return T.LCLEV(i, k); };
  wr("(/5X,'* DATA FOR FOUNDATION STIFFNESS *')");
  // The equivalent cap stiffness considers the axial loads when the entry is positive.
  if (L(m + 11) > 0.0) wr("(/5X,'- CONSIDER AXIAL LOADS IN PILES')");
  const int basis = truncated(L(m + 1));
  if (basis == 0) {
    wr("(/5X,'- BASED ON TOTAL APPLIED LOAD  ')");
    wr("(/5X,'* FOUNDATION STIFFNESS LOAD LEVELS *'/)");
    wr("(5X,'  NL       LOAD LEVEL')");
  } else {
    wr("(/5X,'- BASED ON TARGET DEFLECTION   ')");
    int d = truncated(L(m + 2));
    // The plane analysis has three degrees of freedom, the rotation about Z
    // third: its target DOF 6 is DOF 3, and DOF 3 is that rotation.
    const bool plane = !space();
    if (plane && d == 6) d = 3;
    if (plane && d == 3) {
      wr("(/5X,'  ROTATION Z     = ',\\)");
      real(13, 5, L(m + 2 + d));
    } else if (d >= 1 && d <= 3) {
      constexpr std::string_view kDisp[3] = {"(/5X,'  DISPLACEMENT X = ',\\)",
                                             "(/5X,'  DISPLACEMENT Y = ',\\)",
                                             "(/5X,'  DISPLACEMENT Z = ',\\)"};
      wr(kDisp[d - 1]);
      real(13, 5, L(m + 2 + d));
      wr("(' ',A2,\\)", {U.ULLEN2.view()});
    } else if (d >= 4 && d <= 6) {
      constexpr std::string_view kRot[3] = {"(/5X,'  ROTATION X     = ',\\)",
                                            "(/5X,'  ROTATION Y     = ',\\)",
                                            "(/5X,'  ROTATION Z     = ',\\)"};
      wr(kRot[d - 4]);
      real(13, 5, L(m + 2 + d));
    }
    end();
    wr("(5X,'  TOLERANCE (%)  = ',\\)");
    real(12, 4, L(m + 9));
    end();
    wr("(5X,'  ITERATIONS     = ',\\)");
    integer(5, truncated(L(m + 10)));
    end();
    wr("(/5X,'* FOUNDATION STIFFNESS DISPLACEMENT LEVELS *'/)");
    wr("(5X,'  NL       DISP. LEVEL')");
  }
  level_rows(i, m);
}

// Pushover data of case i. The keep-constant flags are those of the solver's
// load vector: 1 X, 2 Y, then in the plane 3 the rotation about Z, in space
// 3 Z, 4 about X, 5 about Y, 6 about Z; 7 distributed loads, 8 soil movement.
void pushover(int i) {
  auto& T = LCASETAB;
  auto& E = ESTCTRL;
  E.PUSHSW = T.LCPUSH(i);
  int P = T.LCNPUSH(i);
  if (E.PUSHSW <= 0) {
    E.PUSHNUM = P;
    return;
  }
  if (P <= 0) {
    // No factors given: ten factors 0.1 (single precision), 0.2, ..., 1.0,
    // kept in the case for the main loop.
    P = 10;
    T.LCNPUSH(i) = P;
    T.LCPUSHF(i, 1) = sp(0.1f);
    for (int k = 2; k <= 10; ++k) T.LCPUSHF(i, k) = static_cast<double>(k) / 10.0;
  }
  E.PUSHNUM = P;
  wr("(/5X,'* DATA FOR INCREMENTAL/PUSHOVER ','ANALYSIS *'/)");
  struct Keep {
    const char* name;
    int flag;
  };
  const bool sp3 = space();
  const Keep plane_keep[] = {{"UX, FX    ", 1}, {"UY, FY    ", 2}, {"RZ, MZ    ", 3}};
  const Keep space_keep[] = {{"UX, FX    ", 1}, {"UY, FY    ", 2}, {"RZ, MZ    ", 6},
                             {"UZ, FZ    ", 3}, {"RY, MY    ", 5}, {"RX, MX    ", 4}};
  const std::span<const Keep> keep =
      sp3 ? std::span<const Keep>(space_keep) : std::span<const Keep>(plane_keep);
  for (const Keep& q : keep) VARYMSG(T.LCKEEP(i, q.flag), FStr<10>(q.name));
  VARYMSG(T.LCKEEP(i, 7), FStr<10>("D. LOAD   "));
  VARYMSG(T.LCKEEP(i, 8), FStr<10>("SOIL MOVE "));
  wr("(/5X,'* INCREMENTAL/PUSHOVER LOAD FACTORS *'/)");
  wr("(5X,'  NL       LOAD FACTOR')");
  for (int k = 1; k <= E.PUSHNUM; ++k) {
    wr("(5X,I4,4X,\\)", {k});
    real(13, 5, T.LCPUSHF(i, k));
    end();
  }
}

// The three print-option lines and the node-step line. step_fmt: the
// node-step format (combinations write it without the blank before NODE).
// The reports take an option below 0 as 0 and one above 2 as 2, and so
// does the echo.
void print_option(int iprint, int nprstep, std::string_view step_fmt) {
  if (iprint <= 0)
    wr("(9X,'PRINT RESULTS ONLY AT PILE CAP')");
  else if (iprint == 1)
    wr("(9X,'PRINT RESULTS AT PILE CAP AND PILE HEADS')");
  else
    wr("(9X,'PRINT RESULTS AT PILE CAP, PILE HEADS AND',' ALONG PILES')");
  if (iprint >= 2) wr(step_fmt, {nprstep});
}

constexpr std::string_view kCaseStep = "(9X,'PRINT RESULTS EVERY ',I5,' NODE(S)')";
constexpr std::string_view kCombStep = "(9X,'PRINT RESULTS EVERY ',I5,'NODE(S)')";

// The control block, from the current-case words.
void control_block(std::string_view step_fmt) {
  const auto& G = GRPDATA;
  const auto& R = RUNOPTS;
  const std::string_view L3 = ULABELS.ULLEN3.view();
  if (G.ILOADTYP == 0)
    wr("(//5X,'* THE LOADING IS CYCLIC *'//5X,'NO. OF CYCLES =',F10.0)", {G.CYCLES});
  else if (G.ILOADTYP == 1)
    wr("(//5X,'* THE LOADING IS STATIC *')");

  if (R.ICONVALT != 1)
    wr("(//5X,1P,'* CONTROL PARAMETERS *'/9X,'TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ',4X,' = "
       "',G12.5/9X,"
       "'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ',4X,' = ',G12.5,A3/9X,"
       "'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9/9X,"
       "'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9/9X,"
       "'FACTOR TO APPLY THE LOAD IN INCREMENTS',14X,' = ',G12.5/9X,"
       "'MINIMUM FACTOR FOR LOAD INCREMENTS    ',14X,' = ',G12.5)",
       {G.TOLCAP, G.TOLLLP, L3, G.MAXITCAP, G.MAXITLLP, G.DLFAC, G.DLFMIN});
  else
    wr("(//5X,1P,'* CONTROL PARAMETERS *'/9X,'TOLERANCE ON CONVERGENCE OF PILE CAP MOVEMENT   ',4X,' = "
       "',G12.5/9X,"
       "'ALTER. TOLERANCE CONVERGENCE PILE CAP DEFLECTION',4X,' = ',G12.5,A3/9X,"
       "'ALTER. TOLERANCE CONVERGENCE PILE CAP ROTATION  ',4X,' = ',G12.5/9X,"
       "'TOLERANCE ON DETERMINATION OF PILE DEFLECTIONS  ',4X,' = ',G12.5,A3/9X,"
       "'MAX NO OF ITERATIONS ALLOWED FOR FOUNDATION ANALYSIS =',I9/9X,"
       "'MAXIMUM NO OF ITERATIONS ALLOWED FOR PILE ANALYSIS   =',I9/9X,"
       "'FACTOR TO APPLY THE LOAD IN INCREMENTS',14X,' = ',G12.5/9X,"
       "'MINIMUM FACTOR FOR LOAD INCREMENTS    ',14X,' = ',G12.5)",
       {G.TOLCAP, R.CAPTOLDEF, L3, R.CAPTOLROT, G.TOLLLP, L3, G.MAXITCAP, G.MAXITLLP, G.DLFAC, G.DLFMIN});

  if (R.IAXVAR == 1) {
    wr("(9X,'INCLUDE VARIATION OF AXIAL LOAD AT PILES')");
    wr("(9X,'* NOT FOR USER DEFINED LOAD SETTL. CURVE')");
  }
  if (R.IEIPREV == 1) wr("(9X,'USE EI FROM PREVIOUS ITERATION          ')");
  print_option(G.IPRINT, G.NPRSTEP, step_fmt);
}

void case_block(int i) {
  const auto& T = LCASETAB;
  wr("(//5X,'LOAD CASE    : ',I5/5X,'CASE NAME    : ',A80)", {i, T.LCNAME(i).view()});
  FStr<32> type;
  LOADTYPNAM(T.LCTYPE(i), type);
  wr("(5X,'LOAD TYPE    : ',A32)", {type.view()});
  wr("(5X,'SCALE FACTOR : ',\\)");
  real(12, 4, LCASEDBL.LCSCALE(i));
  end();
  // A case that is not analysed is still echoed whole.
  if (T.LCSKIP(i) == 1) wr("(5X,'NOTE: LOAD CASE WILL NOT BE ANALYZED')");
  if (T.LCNLOAD(i) > 0) concentrated_loads(i);
  if (LCASEAUX.LCPTFLAG(i) > 0) point_data(i);
  if (T.LCNDL(i) > 0) distributed_loads(i);
  foundation_stiffness(i);
  pushover(i);
  if (T.LCNSM(i) > 0) soil_movements(i);
  copy_case_settings(i);
  control_block(kCaseStep);
}

void comb_block(int m) {
  const auto& C = COMBTAB;
  wr("(/5X,'LOAD COMB. : ',I5/5X,'COMB. NAME : ',A80)", {m, C.CBNAME(m).view()});
  if (C.CBSKIP(m) == 1) wr("(5X,'NOTE: LOAD COMB. WILL NOT BE ANALYZED')");
  wr("(5X,'BENDING RF : ',1P,G12.5/5X,'SHEAR RF   : ',1P,G12.5/)", {C.CBBENDRF(m), C.CBSHEARRF(m)});
  if (C.CBNCASE(m) > 0) {
    wr("(5X,'  NL     LOAD NUMBER         LOAD NAME','                  LOAD FACTOR')");
    for (int k = 1; k <= C.CBNCASE(m); ++k) {
      const int c = C.CBCASE(m, k);  // 1..NLCASE: the reader checks it
      wr("(5X,I4,I10,10X,A26,5X,\\)", {k, c, LCASETAB.LCNAME(c).view().substr(0, 26)});
      real(12, 5, C.CBFAC(m, k));
      end();
    }
  }
  copy_comb_settings(m);
  control_block(kCombStep);
}

// Distributed-load (or soil-movement) sets: count, then each set's points.
void sets(int nsets, std::string_view heading, std::string_view set_fmt, std::string_view col_fmt,
          std::string_view unit_fmt, std::initializer_list<seqio::Item> units, const WrkArr<int, 1>& npt,
          const WrkArr<double, 3>& pts, bool force_values) {
  if (nsets <= 0) return;
  wr(heading);
  wr("(/5X,'NUMBER OF SETS :',I5)", {nsets});
  for (int s = 1; s <= nsets; ++s) {
    wr(set_fmt, {s});
    if (npt(s) <= 0) continue;
    wr(col_fmt);
    seqio::write(U32, unit_fmt, units);
    for (int k = 1; k <= npt(s); ++k) {
      blanks(5);
      integer(4, k);
      blanks(4);
      real(12, 4, CVODEPTH(pts(s, k, 1)));
      blanks(2);
      // Loads per unit length print as forces; movements as stored.
      real(12, 4, force_values ? CVOFORCE(pts(s, k, 2)) : pts(s, k, 2));
      end();
    }
  }
}

}  // namespace

void VARYMSG(const int& flag, const FStr<10>& name) {
  if (flag != 0)
    wr("('  -  ',A10,'WILL BE KEPT CONSTANT FOR THE ANALYSIS')", {name.view()});
  else
    wr("('  -  ',A10,'WILL CHANGE FOR THE ANALYSIS')", {name.view()});
}

// echo_loads: the heading, the cases, their envelopes, the combinations,
// theirs, then the distributed-load and soil-movement sets.
void echo_loads() {
  const auto& T = LCASETAB;
  const auto& C = COMBTAB;
  const auto& V = CAPENVS;
  const auto& U = ULABELS;
  wr("(///5X,'* TABLE C *  LOAD AND CONTROL PARAMETERS')");

  if (T.NLCASE > 0) {
    wr("(//5X,'** LOAD CASES **'/)");
    wr("(/5X,'NUMBER OF LOAD CASES :',I5)", {T.NLCASE});
    for (int i = 1; i <= T.NLCASE; ++i) case_block(i);
  }
  if (V.NENVCASE > 0) {
    wr("(//5X,'** LOAD CASES ENVELOPES **'/)");
    print_option(V.ENVPRTC, V.ENVSTEPC, kCaseStep);
  }
  if (C.NLCOMB > 0) {
    wr("(///5X,'** LOAD COMBINATIONS **'/)");
    wr("(/5X,'NUMBER OF LOAD COMB. :',I5)", {C.NLCOMB});
    for (int m = 1; m <= C.NLCOMB; ++m) comb_block(m);
  }
  if (V.NENVCOMB > 0) {
    wr("(//5X,'** LOAD COMBINATION ENVELOPES **'/)");
    print_option(V.ENVPRTM, V.ENVSTEPM, kCaseStep);
  }

  sets(SOILMOVE.NDLSETS, "(///5X,'** SETS OF DISTRIBUTED LOAD **'/)", "(/5X,'DIST. LOAD SET : ',I5)",
       "(5X,'  NL           DEPTH         LOAD ')", "(5X,15X,'(',A2,')',8X,'(',A3,'/',A2,')')",
       {U.ULDEPTH2.view(), U.ULFOROUT3.view(), U.ULLEN2.view()}, WRKARR.DLSETNPT, WRKARR.DLSETS, true);
  sets(SOILMOVE.NSMSETS, "(///5X,'** SETS OF SOIL MOVEMENT **'/)", "(/5X,'SOIL MOVE. SET : ',I5)",
       "(5X,'  NL           DEPTH         MOVE ')", "(5X,15X,'(',A2,')',10X,'(',A2,')')",
       {U.ULDEPTH2.view(), U.ULLEN2.view()}, WRKARR.SMSETNPT, WRKARR.SMSETS, false);
}

}  // namespace klova
