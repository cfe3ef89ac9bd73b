// blocks.hpp - the storage blocks of run control and input.
//
// One process-wide instance of each. The input reader fills them (the control
// line, the sections), the unit conversion converts them in place, the echo
// derives from them; the analysis and the parallel pile loops only read them,
// except where a field's comment says otherwise. Every run starts from the
// state of a fresh process: reset_blocks() value-initialises each block.
#pragma once

#include "core/farray.hpp"
#include "core/fstr.hpp"

namespace klova {

// Scalars of the group model. Written by the input reader; read everywhere.
struct GRPSCAL_t {
  int IUNSYS = 0;  // unit system: 1 US customary, 2 SI, other the open system
  int KREDFAC = 0;       // control item 8: reduction factors of close piles (0 none; 3, 4 read DEFMOVY/DEFMOVZ)
  double DEFMOVY = 1.0;  // defined movement along Y of the reduction-factor estimate (1.0 unless KREDFAC 3/4 give it)
  double DEFMOVZ = 1.0;  // defined movement along Z of the reduction-factor estimate (as read, never converted)
  double EPS5 = 1.0e-5;  // tolerance 1e-5: two profile depths closer than this are one point
  double EPS6 = 1.0e-6;  // tolerance 1e-6
  double EPS14 = 1.0e-14;  // tolerance 1e-14: a load component below it counts as zero
  double PIVAL = 0.0;    // pi: sp(3.14159f) after the reader, the full double pi after the arrangement step
  int NROWS2D = 0;       // section 7.1 (NDIM = 2): rows of the plane arrangement table, 0..2500
  int NROWS3D = 0;       // section 7.1 (NDIM = 3): rows of the space arrangement table, 0..2500
  int NGROUP = 0;        // piles analysed: NROWS2D when NDIM = 2, else NROWS3D (set by UNITCONV), 0..2500
};

// Analysis switches of the control line. Written by the input reader.
struct ANLFLAGS_t {
  int NDIM = 0;       // control item 2: 2 plane analysis, 3 space analysis (the reader refuses others)
  int KUSERPY = 0;    // control item 5: 1 user p-y curves (section 12) present
  int KUSERTQ = 0;    // control item 7: 1 user torque-rotation curves (section 16) present
  int IBATADJ = 0;    // control item 15: 1 depths adjusted for batter piles
  int KEQDEPTH = 0;   // control item 16: non-zero equivalent depth for the layers below the first
  int KEQDSAME = 0;   // control item 17: 1 a layer of the same soil code as the one above uses the true depth
  int KCURVNOTE = 0;  // control item 18: 1 the echo notes generated and extended axial/torque curves
  int KEXTCURV = 0;   // control item 19: 1 axial and torque curves extended beyond their last point
  int IFORCEK = 0;  // 1 with IUNSYS = 1: printed forces in kips
  int IRESPASS = 0;  // result-pass word of the solvers; the run driver clears it before the main loop
  int IERRCODE = 0;  // warning word of the pile loops (1 no closure, 2 singular tangent, 3 axial/torsional, 4 axial
                     // transfer, 5 short user p-y curves); cleared by the solvers, stored atomically inside the loops
  // Per-pile warning records (WARNREC on WARNSCR) of the axial and torsional head responses: the
  // group solvers set KWARNREC and clear the counters on the calling thread; the pile loops add
  // to the counters atomically, one per record written.
  int KWARNREC = 0;  // 1: the head responses of this force evaluation write warning records
  int NWARNBRG = 0;  // axial records on the bearing side since the solver cleared it
  int NWARNPUL = 0;  // axial records on the pull-out side since the solver cleared it
  int NWARNTOR = 0;  // torsional records since the solver cleared it
};

// Run options, clocks and thread words. Clocks are wall-clock seconds.
// Written by the run driver, the main loop and the parallel regions' callers
// (on the calling thread, never inside a region).
struct RUNOPTS_t {
  double TRUN = 0.0;      // run start; at the end the run's elapsed time (s)
  double TCASE = 0.0;     // time of the current load case or combination (s)
  double TMARK = 0.0;     // elapsed time at the end of the previous case (s)
  double TPARSOLV = 0.0;  // wall time in solver parallel regions since the last mark (s)
  double TPARREP = 0.0;   // wall time in report parallel regions since the last mark (s)
  double TSERIAL = 0.0;   // serial share of the last case's time (s)
  int NTHRMAX = 0;        // omp_get_max_threads, read once per run
  FArray<int, E1<2>> NTHRUSED;  // running maxima of threads used (1: case, 2: run)
  int PRNTPY = 0;   // control item 12: 1 printed p-y curves requested; 0 while analysing
  int IPYPRINT = 0;  // non-zero: the p-y criteria run in print mode (printed curves, curve data file); the
                     // solvers clear it, the printed-curve and curve-file steps set 1 (calling thread only)
  int KUSERAX = 0;  // control item 6: 1 user axial curves present
  int IAXTRANS = 0;  // pile-axis transformation switch: OPENFILES sets 1; read by the group solution
  // Current-case words: set by the main loop from the case or combination before its solves.
  int NTHRUSER = 0;        // threads of the case's parallel regions (0: the automatic rule)
  int ICONVALT = 0;        // 1: the cap solution also accepts CAPTOLDEF and CAPTOLROT
  double CAPTOLDEF = 0.0;  // alternative tolerance on the cap deflection (length)
  double CAPTOLROT = 0.0;  // alternative tolerance on the cap rotation (rad)
  int IAXVAR = 0;          // 1: vary the axial load transfer of the piles
  int IEIPREV = 0;         // 1: EI updated before each solve; any other value: after it
  double BENDRF = 1.0;     // bending resistance factor (1.0 for a load case)
  double SHEARRF = 1.0;    // shear resistance factor (1.0 for a load case)
  int IRESCASE = 0;        // 0 during the load cases; the current combination number during the combinations
};

// ---------------------------------------------------------------- input capacities
// The reader refuses any count above the capacity of the storage that holds
// its items, before anything is stored.
inline constexpr int MAXLCASE = 100;    // load cases
inline constexpr int MAXLCLOAD = 100;   // concentrated loads of one case
inline constexpr int MAXLCROWS = 100;   // distributed-load or soil-movement rows of one case
inline constexpr int MAXLCLEV = 25;     // entries of a case's level list
inline constexpr int MAXPUSH = 25;      // pushover load factors of one case
inline constexpr int MAXLCOMB = 100;    // load combinations
inline constexpr int MAXCBCASE = 100;   // load-case entries of one combination
inline constexpr int MAXCOLSW = 29;     // column switches held per case (the input gives 1..25)
inline constexpr int NCOLSWIN = 25;     // column switches the input gives
inline constexpr int MAXSETS = 2500;    // distributed-load sets, soil-movement sets
inline constexpr int MAXSETPTS = 201;   // points of one set
inline constexpr int MAXROWS = 2500;    // rows of the arrangement table
inline constexpr int MAXPROPIN = 50;    // pile properties
inline constexpr int MAXSECTIN = 19;    // sections of one property (slot 20 closes the table)
inline constexpr int MAXNINC = 200;     // increments of a pile (the node arrays hold 207 points)
inline constexpr int MAXCROSS = 100;    // cross sections
inline constexpr int NCSVAL = 18;       // section values per cross-section end
inline constexpr int MAXREBAR = 100;    // rebars of a nonlinear cross section
inline constexpr int MAXSTRAND = 100;   // strands of a nonlinear cross section
inline constexpr int MAXLAYIN = 20;     // soil layers
inline constexpr int MAXPROWIN = 2;     // parameter rows of a layer (top, bottom)
inline constexpr int MAXPARIN = 10;     // parameters of a row

// Switches and pile-cap data of the model, and the current-case words.
// Section fields: written by the reader (control line, section 2), lengths
// converted by UNITCONV; CAPWIDTH rewritten by the echo. KFSTIFF: the reader
// sets 1, then the main loop sets each case's value on the calling thread.
// Read everywhere, the parallel pile loops included.
struct GRPDATA_t {
  int KPASSIVE = 0;        // control item 3: > 0 embedded cap with passive resistance; 2, > 2 add section-2 items
  int IPLATE = 0;          // control item 4: > 0 cap as a plate model (2 writes its files, others analyse it)
  int KEIOPT = 0;          // control item 9: non-zero nonlinear flexural rigidity
  int KNONSYM = 0;         // control item 10: 1 non-symmetric sections for nonlinear EI
  int KAXFACT = 0;         // control item 11: 1 the echo prints the axial-load factor column
  double CAPLENGTH = 0.0;  // section 2.1: cap length along Y (length)
  double CAPWIDTH = 0.0;   // section 2.1: cap width along Z (length); the echo derives the width used
  double CAPWIDIN = 0.0;   // the cap width as read (length), kept by the echo; the plate mesh spans it
  double CAPTHICK = 0.0;   // section 2.1: cap thickness along X (length)
  double CAPEQDIAM = 0.0;  // section 2.1: equivalent cap diameter, used when > 0 (length)
  double PLATEY = 0.0;     // section 2.7: placement of the plate mesh along Y (as read)
  double PLATEZ = 0.0;     // section 2.7: placement of the plate mesh along Z (as read)
  int PLATENY = 0;         // section 2.7: plate elements along Y
  int PLATENZ = 0;         // section 2.7: plate elements along Z
  double PLATEMAT1 = 0.0;  // section 2.7: first material constant of the plate (as read)
  double PLATEMAT2 = 0.0;  // section 2.7: second material constant of the plate (as read)
  int KFSTIFF = 0;         // current case's cap stiffness option (0 none, 1..10 by DOF, >= 11 targets); reader: 1
  // Current-case words: set by the main loop from the case or combination before its solves (calling thread).
  double TOLCAP = 0.0;     // tolerance on the convergence of the cap movement
  double TOLLLP = 0.0;     // tolerance on the pile deflections (length): the case's, or an attempt's
                           // inside a ScopedPileTolerance (model/piletol.hpp), which restores it
  double DLFAC = 0.0;      // first load-step factor
  double DLFMIN = 0.0;     // smallest load-step factor
  int MAXITCAP = 0;        // iteration limit of a load step of the cap solution
  int MAXITLLP = 0;        // iteration limit of the single-pile analyses
  int IPRINT = 0;          // print option: 0 cap, 1 also pile heads, 2 also along the piles
  int NPRSTEP = 0;         // node step of the along-pile rows
  int ILOADTYP = 0;        // loading type: 1 static, 0 cyclic
  double CYCLES = 0.0;     // number of load cycles (the case's integer count)
};

// Pile-cap options of section 2. Written by the reader; read by the echo and
// the group solution.
struct CAPOPTS_t {
  int STIFFPATH = 0;      // 2.5/2.6: 0 passive resistance as an equivalent load, else equivalent springs
  int CAPSOILMOD = 0;     // 2.6: soil model of the cap in the echo (0 soil data, 1 parameters, other K50/FULT/YMAX)
  int CAPNINC = 2;        // 2.5/2.6: increments of the cap element, 1..200 (2 unless given)
  double CAPK50 = 0.0;    // 2.6: K50 of the cap model (force/length/length, as read)
  double CAPFULT = 0.0;   // 2.6: F ULT of the cap model (force/length, as read)
  double CAPYMAX = 0.0;   // 2.6: Y MAX of the cap model (length, as read)
  int PYEVALFLG = 0;      // 1 while the pile-head stiffness evaluations run the p-y routines: every node takes
                          // CAPWIDTH as its diameter; set and cleared by the group solution on the calling thread
  double CAPTOPX = 0.0;   // echo (arrangement): X of the cap top, smallest pile-head X - CAPTHICK (length)
  double CAPTHKCP = 0.0;  // echo (arrangement): cap thickness CAPTHICK, read by the pile-length checks (length)
  double CAPDISPL = 0.0;  // lateral displacement of the pile cap (relative to the soil at its face), stored by the group solution (calling thread)
                          // before the p-y routines run with KPASSIVE > 0; the user p-y cap pass reads it (length)
};

// The two title lines and the end marker. Written by the reader (titles) and
// the echo (ENDMARK); the space solver overwrites the first four characters
// of TITLE1 with ENDMARK after a plain result pass (calling thread).
struct TITLES_t {
  FStr<4> ENDMARK;   // "END "
  FStr<80> TITLE1;   // title line 1, "(20A4)"
  FStr<80> TITLE2;   // title line 2
};

// Load cases (section 3), integer and text items, with the rows along the
// piles. Index i = 1..NLCASE (at most 100). Written by the reader; read by
// the echo and the main loop (calling thread) and the load-profile builders.
struct LCASETAB_t {
  int NLCASE = 0;                               // 3.1: load cases, 0..100 (0 or less: none)
  int ILCASE = 0;                               // main loop: current load case, then current combination
  FArray<int, E1<100>> LCNTHR;                  // 3.3: threads of the case (0 automatic)
  FArray<int, E1<100>> LCLOADTYP;               // 3.3: 1 static, 0 cyclic loading
  FArray<int, E1<100>> LCNCYC;                  // 3.3: number of load cycles
  FArray<int, E1<100>> LCMAXITC;                // 3.3: iteration limit of the cap solution
  FArray<int, E1<100>> LCMAXITP;                // 3.3: iteration limit of the single-pile analyses
  FArray<FStr<80>, E1<100>> LCNAME;             // 3.5: case name, "(A80)"
  FArray<int, E1<100>> LCTYPE;                  // 3.6: load-type code (names: LOADTYPNAM)
  FArray<int, E1<100>> LCKFSTIFF;               // 3.6: cap stiffness option (0 none, 1..10 by DOF, >= 11 targets)
  FArray<int, E1<100>> LCESTOUT1;               // 3.6: first switch of the estimation report
  FArray<int, E1<100>> LCESTOUT2;               // 3.6: second switch of the estimation report
  FArray<int, E1<100>> LCIPRINT;                // 3.7: print option (0 cap, 1 + heads, 2 + along piles)
  FArray<int, E1<100>> LCNPRSTEP;               // 3.7: node step of the printed results
  FArray<int, E1<100>> LCICONV;                 // 3.7: 1 use the alternative tolerances
  FArray<int, E1<100>> LCIAXVAR;                // 3.7: 1 vary the axial load transfer
  FArray<int, E1<100>> LCSKIP;                  // 3.7: 1 the case is not analysed
  FArray<int, E1<100>> LCIEIPREV;               // 3.7: 1 use EI of the previous iteration
  FArray<int, E1<100>> LCPUSH;                  // 3.7: > 0 pushover analysis
  FArray<int, E1<100>> LCNPUSH;                 // 3.17 (3.7 read first, replaced): pushover factors, 0..25
  FArray<int, E1<100>, E1<29>> LCCOLS;          // 3.9: (i, k) column k printed when non-zero; 26..29 stay 0
  FArray<int, E1<100>> LCNLOAD;                 // 3.10: concentrated loads, 0..100
  FArray<int, E1<100>> LCNDL;                   // 3.12: distributed-load rows, 0..100
  FArray<int, E1<100>, E1<100>, E1<6>> DLROW;   // 3.13: (i, j, k) 1 row no., 2 axis kind, 3-5 first/last/step pile, 6 set along Y
  FArray<double, E1<100>, E1<100>> DLFACY;      // 3.13: factor of the set along Y
  FArray<int, E1<100>, E1<100>> DLSETZ;         // 3.13: distributed-load set along Z (< 1 none)
  FArray<double, E1<100>, E1<100>> DLFACZ;      // 3.13: factor of the set along Z
  FArray<int, E1<100>> LCNLEV;                  // 3.14: entries of the level list, 0..25
  FArray<double, E1<100>, E1<25>> LCLEV;        // 3.15: level list (levels, or targets + parameters)
  FArray<double, E1<100>, E1<25>> LCPUSHF;      // 3.18: pushover load factors
  FArray<int, E1<100>, E1<8>> LCKEEP;           // 3.19: keep-constant switches (1-6 loads, 7 dist. loads, 8 soil mov.)
  FArray<int, E1<100>> LCNSM;                   // 3.20: soil-movement rows, 0..100
  FArray<int, E1<100>, E1<100>, E1<6>> SMROW;   // 3.21: (i, j, k) as DLROW, k = 6 the soil-movement set along Y
  FArray<double, E1<100>, E1<100>> SMFACY;      // 3.21: factor of the set along Y
  FArray<int, E1<100>, E1<100>> SMSETZ;         // 3.21: soil-movement set along Z (< 1 none)
  FArray<double, E1<100>, E1<100>> SMFACZ;      // 3.21: factor of the set along Z
};

// Load cases (section 3), real items. Index i = 1..NLCASE. Writers as LCASETAB.
struct LCASEDBL_t {
  FArray<double, E1<100>> LCTOLCAP;   // 3.4: tolerance on the cap movement
  FArray<double, E1<100>> LCTOLLLP;   // 3.4: tolerance on the pile deflections (length)
  FArray<double, E1<100>> LCDLFAC;    // 3.4: first load-step factor, > 0
  FArray<double, E1<100>> LCDLFMIN;   // 3.4: smallest load-step factor, > 0
  FArray<double, E1<100>> LCSCALE;    // 3.7: scale factor of the case's loads
  FArray<double, E1<100>> LCTOLDEF;   // 3.7: alternative tolerance on the cap deflection (length)
  FArray<double, E1<100>> LCTOLROT;   // 3.7: alternative tolerance on the cap rotation (rad)
};

// Load cases (section 3): point of definition and the distributed-load
// switch. Index i = 1..NLCASE. Writers as LCASETAB; PTCOORD converted by
// UNITCONV.
struct LCASEAUX_t {
  FArray<int, E1<100>> DLAXHEAD;           // 3.6: 1 axial part of global dist. loads applied at the pile head
  FArray<int, E1<100>> LCPTFLAG;           // 3.6: 1 the case is defined at a point (3.16), else 0
  FArray<int, E1<100>, E1<6>> PTKIND;      // 3.16: (i, k) 0 DOF k given as displacement, 1 as load
  FArray<double, E1<100>, E1<6>> PTDISP;   // 3.16: (i, k) displacement or rotation of DOF k (X, Y, rot Z, Z, rot Y, rot X)
  FArray<double, E1<100>, E1<6>> PTLOAD;   // 3.16: (i, k) load or moment of DOF k (force, force x length)
  FArray<double, E1<100>, E1<3>> PTCOORD;  // 3.16: (i, 1..3) X, Y, Z of the point (length)
};

// Concentrated loads of the load cases (section 3.11). Writers as LCASETAB;
// coordinates converted by UNITCONV.
struct LOADTAB_t {
  // (i, j, k) load j of case i: 1 force X, 2 force Y, 3 moment Z, 4 force Z,
  // 5 moment Y, 6 moment X, 7-9 X, Y, Z of the point of application (length)
  FArray<double, E1<100>, E1<100>, E1<9>> LCLOAD;
};

// Load combinations (section 4). Index m = 1..NLCOMB (at most 100). Written
// by the reader; read by the echo and the main loop.
struct COMBTAB_t {
  int NLCOMB = 0;                              // 4.1: combinations, 0..100
  FArray<int, E1<100>> CBNTHR;                 // 4.3: threads (0 automatic)
  FArray<int, E1<100>> CBLOADTYP;              // 4.3: 1 static, 0 cyclic
  FArray<int, E1<100>> CBNCYC;                 // 4.3: number of load cycles
  FArray<int, E1<100>> CBMAXITC;               // 4.3: iteration limit of the cap solution
  FArray<int, E1<100>> CBMAXITP;               // 4.3: iteration limit of the single-pile analyses
  FArray<double, E1<100>> CBTOLCAP;            // 4.4: tolerance on the cap movement
  FArray<double, E1<100>> CBTOLLLP;            // 4.4: tolerance on the pile deflections (length)
  FArray<double, E1<100>> CBDLFAC;             // 4.4: first load-step factor, > 0
  FArray<double, E1<100>> CBDLFMIN;            // 4.4: smallest load-step factor, > 0
  FArray<FStr<80>, E1<100>> CBNAME;            // 4.5: combination name, "(A80)"
  FArray<double, E1<100>> CBBENDRF;            // 4.6: bending resistance factor
  FArray<double, E1<100>> CBSHEARRF;           // 4.6: shear resistance factor
  FArray<int, E1<100>> CBNCASE;                // 4.9 (4.6 read first, replaced): case entries, 0..100
  FArray<int, E1<100>> CBIPRINT;               // 4.7: print option
  FArray<int, E1<100>> CBNPRSTEP;              // 4.7: node step of the printed results
  FArray<int, E1<100>> CBICONV;                // 4.7: 1 use the alternative tolerances
  FArray<double, E1<100>> CBTOLDEF;            // 4.7: alternative tolerance on the cap deflection
  FArray<double, E1<100>> CBTOLROT;            // 4.7: alternative tolerance on the cap rotation
  FArray<int, E1<100>> CBIAXVAR;               // 4.7: 1 vary the axial load transfer
  FArray<int, E1<100>> CBSKIP;                 // 4.7: 1 the combination is not analysed
  FArray<int, E1<100>> CBIEIPREV;              // 4.7: 1 use EI of the previous iteration
  FArray<int, E1<100>, E1<29>> CBCOLS;         // 4.8: (m, k) column switches; 26..29 stay 0
  FArray<int, E1<100>, E1<100>> CBCASE;        // 4.10: (m, k) load-case number of entry k, 1..NLCASE
  FArray<double, E1<100>, E1<100>> CBFAC;      // 4.10: (m, k) factor of entry k
};

// Envelope requests of sections 3 and 4 (the cap envelope vectors join this
// block with the main loop). Written by the reader.
// Other names of these fields: the load-case envelope switch, print option,
// node step and columns NENVCASE, ENVPRTC, ENVSTEPC, ENVCOLC are IENVCASE,
// IPRTENVC, NPRSTENVC, COLSELENVC for the results writers and IENVCASE,
// IPRENVCASE, NPRENVCASE, KCOLENVCAS for the space envelope tables; those
// of the combinations NENVCOMB, ENVPRTM, ENVSTEPM, ENVCOLM are IENVCOMB,
// IPRTENVB, NPRSTENVB, COLSELENVB and IENVCOMB, IPRENVCOMB, NPRENVCOMB,
// KCOLENVCMB. The cap envelopes ENVMAXLOAD, ENVMAXDISP, ENVMINLOAD,
// ENVMINDISP are CAPMAXF, CAPMAXD, CAPMINF, CAPMIND for the results writers
// and CAPLDMAX, CAPDSMAX, CAPLDMIN, CAPDSMIN for the space envelope tables.
struct CAPENVS_t {
  int NENVCASE = 0;                 // 3.1: > 0 the load-case envelopes are printed (3.2 present)
  int ENVPRTC = 0;                  // 3.1: print option of the load-case envelopes
  int ENVSTEPC = 0;                 // 3.1: node step of the load-case envelopes
  FArray<int, E1<29>> ENVCOLC;      // 3.2: column switches of the load-case envelopes; 26..29 stay 0
  int NENVCOMB = 0;                 // 4.1: > 0 the combination envelopes are printed (4.2 present)
  int ENVPRTM = 0;                  // 4.1: print option of the combination envelopes
  int ENVSTEPM = 0;                 // 4.1: node step of the combination envelopes
  FArray<int, E1<29>> ENVCOLM;      // 4.2: column switches of the combination envelopes
  // Cap envelopes at the origin (main loop, group solvers' result passes; calling thread).
  int KSTORE = 0;                   // 0 at the loop start; 1 at the first case and first combination; raised by the solvers
  int NENVSOLV = 0;                 // solves of the current series whose results reached the envelopes (result and pushover passes); 0 at the start of the cases and of the combinations
  FArray<double, E1<8>> ENVMAXLOAD;  // maximum cap loads (plane 1-3, space 1-6 used)
  FArray<double, E1<8>> ENVMAXDISP;  // maximum cap displacements
  FArray<double, E1<8>> ENVMINLOAD;  // minimum cap loads
  FArray<double, E1<8>> ENVMINDISP;  // minimum cap displacements
  // Print option and node step of the current solve's pile tables: the group solvers copy IPRINT and
  // NPRSTEP here just before they call a results writer (calling thread).
  int IPRTCUR = 0;                  // print option of the current solve (0 cap, 1 + pile heads, 2 + along piles)
  int NPRSTCUR = 0;                 // node step of the along-pile rows of the current solve
};

// Pile properties and cross sections as read (sections 8, 9). Written by the
// reader, lengths converted by UNITCONV; read by the echo, which builds
// PILESECT from them. Index p = 1..NPROPIN (50), s = 1..NSECTIN(p) (19),
// c = 1..NCROSS (100); end e = 1 top, 2 bottom.
struct PROPIN_t {
  int NPROPIN = 0;                              // 8.1: pile properties, 0..50
  FArray<int, E1<50>> NSECTIN;                  // 8.2: sections of property p, 0..19
  FArray<int, E1<50>> NINCIN;                   // 8.3: increments along the pile, 1..200
  FArray<double, E1<50>> PLENIN;                // 8.3: pile length, > 0 (length)
  FArray<int, E1<50>> IPTYPEIN;                 // 8.3: 1 driven pile, 2 drilled shaft
  FArray<double, E1<50>, E1<19>> XTOPIN;        // 8.4: top of section s below the pile head (length)
  FArray<double, E1<50>, E1<19>> XBOTIN;        // 8.4: bottom of section s below the pile head (length)
  FArray<int, E1<50>, E1<19>> IXSIN;            // 8.4: cross section of section s, 1..NCROSS

  int NCROSS = 0;                               // 9.1: cross sections, 0..100
  FArray<int, E1<100>> XSSHAPE;                 // 9.2: 0 general, 1 circ. pipe, 2 rect. pipe, 3 I, 4 H, 5 steel shape
  FArray<int, E1<100>> XSNONLIN;                // 9.2: 0 elastic, non-zero nonlinear
  FArray<FStr<80>, E1<100>> XSNAME;             // 9.3: section name
  // Section values at the top (CSTOP) and bottom (CSBOT), k = 1..18: 1 diameter,
  // 2 internal diameter, 3 ext. width, 4 ext. depth, 5 int. width, 6 int. depth,
  // 7 flange thickness, 8 web thickness (1-8 section lengths), 9 shear modulus,
  // 10 area, 11 Iz, 12 Iy, 13 not used, 14 GJ, 15 Mn about z, 16 Vn, 17 E, 18 not used.
  FArray<double, E1<100>, E1<18>> CSTOP;        // 9.4/9.5 (nonlinear: 9.4n items 1, 10-12, 14-17)
  FArray<double, E1<100>, E1<18>> CSBOT;        // 9.6/9.7; equal to CSTOP when not tapered
  FArray<double, E1<100>, E1<2>> XSPERIM;       // (c, e) perimeter (section length)
  FArray<int, E1<100>> XSMNFLAG;                // 9.5: above 0 specified moment capacity (elastic)
  FArray<double, E1<100>, E1<2>> XSMNY;         // (c, e) moment capacity about y
  FArray<double, E1<100>, E1<2>> XSVNY;         // (c, e) shear capacity along y
  FArray<int, E1<100>> XSTAPER;                 // 9.5: > 0 tapered (9.6, 9.7 present)
  FArray<int, E1<100>> XSAISCK;                 // 9.8 / 9.6n: steel-shape kind (0 W, 1 M, 2 S, 3 HP, 11 HSS, 12 PIPE)
  FArray<double, E1<100>> XSTHICK;              // 9.8 item 4: wall thickness of a pipe shape (as read)
  FArray<int, E1<100>> XSROUND;                 // 9.8 item 5: round-shape flag of a steel shape
  FArray<FStr<80>, E1<100>> XSSTEELNM;          // 9.9 / 9.7n: steel-shape name

  // Nonlinear cross sections (XSNONLIN non-zero); 0 for elastic ones.
  FArray<int, E1<100>> XSNLTYPE;                // 9.5n: nonlinear type 1..10
  // 9.5n dimensions, k = 1..10 (section lengths): 1 ext. width, 2 ext. depth,
  // 3 ext. (concrete) diameter, 4 void diameter, 5 corner chamfer, 6 web
  // thickness, 7 flange thickness, 8 casing diameter, 9 casing thickness,
  // 10 steel diameter
  FArray<double, E1<100>, E1<10>> XSNLDIM;
  // 9.6n materials, k = 1..6: 1 steel thickness (section length), 2 concrete
  // strength fc, 3 casing E, 4 casing yield stress, 5 steel E, 6 steel yield
  FArray<double, E1<100>, E1<6>> XSNLMAT;
  FArray<int, E1<100>> XSEMBK;                  // 9.6n: embedded steel section (0 none, 1 pipe, 2 I/H, 3 steel shape)
  FArray<int, E1<100>> XSIHFLAG;                // 9.6n: 0 I, 1 H
  FArray<int, E1<100>> XSRBLAY;                 // 9.8n: rebar layout (0 circular, 1 rectangular, 2 manual)
  FArray<int, E1<100>> XSNREBAR;                // 9.8n: number of rebars, 0..100
  FArray<double, E1<100>> XSRBAREA;             // 9.8n: rebar area (section area)
  FArray<double, E1<100>> XSRBDIAM;             // 9.8n: rebar diameter (section length)
  FArray<double, E1<100>> XSRBCOVER;            // 9.8n: cover (section length)
  FArray<double, E1<100>> XSRBE;                // 9.8n: rebar Young's modulus
  FArray<double, E1<100>> XSRBFY;               // 9.8n: rebar yield stress
  FArray<int, E1<100>> XSCONF;                  // 9.8n: confinement flag
  FArray<int, E1<100>> XSTRTYPE;                // 9.9n: transverse reinforcement type (0 spiral)
  FArray<int, E1<100>> XSNTR;                   // 9.9n: number of transverse rebars
  FArray<int, E1<100>> XSNLEGY;                 // 9.9n: legs along Y
  FArray<int, E1<100>> XSNLEGZ;                 // 9.9n: legs along Z
  FArray<double, E1<100>> XSTRAREA;             // 9.9n: transverse rebar area (section area)
  FArray<double, E1<100>> XSTRDIAM;             // 9.9n: transverse rebar diameter (section length)
  FArray<double, E1<100>> XSTRSPAC;             // 9.9n: transverse rebar spacing (section length)
  FArray<double, E1<100>> XSTRFY;               // 9.9n: transverse rebar yield stress
  // 9.10n rebar n = 1..100: 1 area (section area), 2 Y, 3 Z, 4 diameter (section lengths)
  FArray<double, E1<100>, E1<100>, E1<4>> XSREBAR;
  FArray<int, E1<100>> XSSTTYPE;                // 9.11n: strand type (0, > 9 user-defined; 1..9 strand kinds)
  FArray<int, E1<100>> XSSTLAY;                 // 9.11n: strand layout (0 circular, 1 square, 2 manual)
  FArray<int, E1<100>> XSNSTRAND;               // 9.11n: number of strands, 0..100
  FArray<double, E1<100>> XSSTAREA;             // 9.11n: strand area (section area)
  FArray<double, E1<100>> XSSTDIAM;             // 9.11n: strand diameter (section length)
  FArray<double, E1<100>> XSSTCOVER;            // 9.11n: cover (section length)
  FArray<double, E1<100>> XSSTFU;               // 9.11n: strand ultimate strength
  FArray<double, E1<100>> XSSTFAL;              // 9.11n: force after losses
  // 9.12n strand n = 1..100: 1 area (section area), 2 Y, 3 Z, 4 diameter (section lengths)
  FArray<double, E1<100>, E1<100>, E1<4>> XSSTRAND;
  FArray<int, E1<100>> XSMCZ;                   // 9.15n: moment-curvature set about z (type 10)
  FArray<int, E1<100>> XSMCY;                   // 9.15n: moment-curvature set about y (type 10)
  FArray<int, E1<100>> XSEQDPRT;                // 9.15n: equivalent-diameter print switch
  FArray<int, E1<100>> XSHARDEN;                // 9.15n: strain-hardening flag
  FArray<double, E1<100>> XSESH;                // 9.15n: strain at the start of hardening ESH
  FArray<double, E1<100>> XSESU;                // 9.15n: ultimate strain ESU
  FArray<double, E1<100>> XSFUFY;               // 9.15n: FU/FY ratio (prestressed types: initial prestressing force)
  FArray<double, E1<100>> XSPLOSS;              // 9.15n: fraction of prestress losses
  FArray<double, E1<100>> XSSTES;               // 9.15n: strand Young's modulus
  FArray<int, E1<100>> XSBILIN;                 // 9.15n: 1 bilinear curves follow in sections 18 and 19
};

// Soil layers as read (section 10). Index L = 1..NLAYIN (20), row j = 1 top,
// 2 bottom, parameter k = 1..10. Written by the reader, converted by
// UNITCONV; the echo builds SOILLAYR from it.
struct SOILINP_t {
  int NLAYIN = 0;                                // 10.1: layers, 0..20
  FArray<int, E1<20>> KSOILIN;                   // 10.2: soil code 1..14
  FArray<double, E1<20>> XTIN;                   // 10.3: X of the layer top (length)
  FArray<double, E1<20>> XBIN;                   // 10.3: X of the layer bottom (length)
  FArray<int, E1<20>> NPROWIN;                   // 10.4: parameter rows, 0..2
  FArray<int, E1<20>> NPARIN;                    // 10.4: parameters per row, at most 10 (negative: none)
  // 10.5: (L, j, k) 1 unit weight, 2 cohesion (rock: q_u; elastic subgrade: max.
  // stress transfer), 3 friction angle (deg), 4 subgrade modulus k, 5 Er,
  // 6 e50 (krm), 7 J (RQD), 8 unit side friction, 9 unit tip resistance, 10 not used
  FArray<double, E1<20>, E1<2>, E1<10>> SOILPAR;
};

inline GRPSCAL_t GRPSCAL{};
inline ANLFLAGS_t ANLFLAGS{};
inline RUNOPTS_t RUNOPTS{};
inline GRPDATA_t GRPDATA{};
inline CAPOPTS_t CAPOPTS{};
inline TITLES_t TITLES{};
inline LCASETAB_t LCASETAB{};
inline LCASEDBL_t LCASEDBL{};
inline LCASEAUX_t LCASEAUX{};
inline LOADTAB_t LOADTAB{};
inline COMBTAB_t COMBTAB{};
inline CAPENVS_t CAPENVS{};
inline PROPIN_t PROPIN{};
inline SOILINP_t SOILINP{};

// Whether the model's cap is a plate: a space model (NDIM 3) with IPLATE
// above 0, whose every solve goes to the plate model (IPLATE 2 writes its
// deck, the others analyse one). A plane model ignores IPLATE: its cap is
// rigid.
inline bool plate_model() {
  return GRPDATA.IPLATE > 0 && ANLFLAGS.NDIM == 3;
}

}  // namespace klova
