// curveblocks.hpp - the curve and table blocks of the input: printed p-y
// curve requests, user p-y curves, user axial and torque curves with the
// generation-list counts, moment-curvature curves as read, p-y modification
// factors, the soil-movement profile and the curve data file options.
//
// Writers: the control line (READINP) stores its switches here (PYMODFLAG,
// IAVGDIAM, KMOVE, CURVFILE, CURVUNF) and sets CURVREC := 19; sections 5 and
// 6 give NDLSETS and NSMSETS; sections 11 to 22 (read_curve_sections) set NMOVE := 0
// and store the tables as read; UNITCONV converts
// their depths in place; the echo (INPECHO) builds the working tables
// (USERPYC, the AXW*/TQW* tables). The analysis and the parallel pile loops
// only read them, except the fields marked "run state", which are written on
// the calling thread between parallel regions.
//
// Counts bound every use: slots beyond a count are never read. The reader
// refuses any count above the capacity named with its field.
//
// MCURVIN holds about 90 MB and PYCURVIN/USERPYC about 0.8 MB each: never
// build a temporary of these blocks (`MCURVIN = MCURVIN_t{}` would put it on
// the stack); clear them in place (renew_block, renew_zero_block).
#pragma once

#include "core/farray.hpp"

namespace klova {

// Capacities of the curve blocks (the reader refuses counts above them).
inline constexpr int MAXPYREQ = 50;      // printed p-y curve requests
inline constexpr int MAXPYRQPT = 25;     // deflections of one printed curve
inline constexpr int MAXPYSETS = 50;     // user p-y curve sets
inline constexpr int MAXPYCURV = 20;     // curves of one user p-y set
inline constexpr int MAXPYPTS = 50;      // points of one user p-y curve
inline constexpr int MAXUCURV = 50;      // user axial (torque) curves
inline constexpr int MAXUCPTS = 50;      // points of one user axial (torque) curve
inline constexpr int MAXGENLIST = 2501;  // entries of a curve-generation list (AXGENLIST, TQGENLIST)
inline constexpr int MAXMCSETS = 150;    // moment-curvature sets in all (user + nonlinear cross sections)
inline constexpr int MAXMCCURV = 25;     // curves of one moment-curvature set or list
inline constexpr int MAXMCPTS = 399;     // points of one moment-curvature curve as read
inline constexpr int MAXMCITEM = 100;    // items of sections 18 and 19 (one per cross section)
inline constexpr int MAXPYMOD = 100;     // p-y modification factor sets
inline constexpr int MAXPYMPTS = 50;     // points of one modification factor set
inline constexpr int MAXMOVE = 25;       // points of the soil-movement profile (per-pile table holds 25)
inline constexpr int MAXMOVSLOT = 28;    // slots of the soil-movement profile arrays
inline constexpr int MAXCURVLST = 25;    // deflections of a curve data file list

// Printed p-y curve requests (section 11, PRNTPY = 1) and the second list of
// the curve data file (section 22). Written by read_curve_sections; PYRQDEPTH
// converted by UNITCONV. PYRQSTAT, PYRQCUR, NPYPTS are run state of the
// printed-curve step at the end of the run (serial), read by the criteria in
// print mode.
struct PYREQUEST_t {
  int NPYREQ = 0;                           // number of requests, 0..50
  FArray<int, E1<50>> PYRQPILE;             // arrangement row of the pile of request q, 1..NGROUP
  FArray<double, E1<50>> PYRQDEPTH;         // depth of the curve of request q (internal length after UNITCONV)
  FArray<int, E1<50>> PYRQNPT;              // deflections of request q, 0..25 (0: the criterion's defaults)
  FArray<double, E1<50>, E1<25>> PYRQY;     // (q, k) deflection k of request q (length, as read)
  FArray<int, E1<50>> PYRQSTAT;             // run state: status of request q (0..6)
  int PYRQCUR = 0;                          // run state: number of the current request
  int NPYPTS = 0;                           // run state: points of the curve being printed
  int CURVNLST2 = 0;                        // section 22.4: count of the second list, 0..25
  FArray<double, E1<25>> CURVLIST2;         // section 22.5: second list as read (stored, not used)
};

// User p-y curves in their input form (section 12, KUSERPY = 1). Written by
// read_curve_sections; PYIDEPTH converted by UNITCONV; copied by the echo to USERPYC.
// The reader refuses a set of fewer than 2 curves, a curve without points,
// curve depths that do not increase within a set and deflections that do
// not increase within a curve: the interpolation needs them.
struct PYCURVIN_t {
  int NPYSETS = 0;                                    // number of sets, 0..50
  FArray<int, E1<50>> PYISETNO;                       // set number as read (not used: sets go by position)
  FArray<int, E1<50>> PYINCURV;                       // curves of set s, 0..20
  FArray<double, E1<50>, E1<20>> PYIDEPTH;            // (s, c) depth of curve c (internal length after UNITCONV)
  FArray<int, E1<50>, E1<20>> PYINPTS;                // (s, c) points of curve c, 0..50
  FArray<double, E1<50>, E1<20>, E1<50>> PYIP;        // (s, c, p) soil resistance (force per length)
  FArray<double, E1<50>, E1<20>, E1<50>> PYIY;        // (s, c, p) deflection (length)
};

// User p-y curves in their analysis form. Written by the echo from PYCURVIN
// (every run with KUSERPY = 1 and NPYSETS > 0); read by the user p-y
// routines, also inside the parallel pile loops.
struct USERPYC_t {
  FArray<int, E1<50>> PYUNCURV;                       // curves of set s
  FArray<double, E1<50>, E1<20>> PYUDEPTH;            // (s, c) depth of curve c (internal length)
  FArray<int, E1<50>, E1<20>> PYUNPTS;                // (s, c) points of curve c
  FArray<double, E1<50>, E1<20>, E1<50>> PYUY;        // (s, c, p) deflection (length)
  FArray<double, E1<50>, E1<20>, E1<50>> PYUP;        // (s, c, p) soil resistance (force per length)
};

// User axial load-displacement curves (section 15, KUSERAX = 1), their
// working tables, and the count of the axial-curve generation list (section
// 13; the list itself, AXGENLIST, is a work array). User fields written by
// read_curve_sections; working tables written by the echo, read by the analysis
// (parallel pile loops included).
struct AXTABLES_t {
  int NAXGLIST = 0;                          // section 13: entries of AXGENLIST, 0..2501
  int NAXUSER = 0;                           // user curves, 0..50
  FArray<int, E1<50>> AXUNO;                 // curve number as read (not used: curves go by position)
  FArray<int, E1<50>> AXUNPTS;               // points of user curve i, 0..50
  FArray<double, E1<50>, E1<50>> AXULOAD;    // (i, j) axial load (force)
  FArray<double, E1<50>, E1<50>> AXUDISP;    // (i, j) displacement (length)
  FArray<int, E1<50>> AXWNPTS;               // working table: points of curve i
  FArray<double, E1<50>, E1<50>> AXWDISP;    // working table: (i, j) displacement (length)
  FArray<double, E1<50>, E1<50>> AXWLOAD;    // working table: (i, j) load (force)
};

// User torque-rotation curves (section 16, KUSERTQ = 1), their working
// tables, and the count of the torque-curve generation list (section 14,
// NDIM = 3; the list itself, TQGENLIST, is a work array). Writers as
// AXTABLES.
struct TQTABLES_t {
  int NTQGLIST = 0;                          // section 14: entries of TQGENLIST, 0..2501
  int NTQUSER = 0;                           // user curves, 0..50
  FArray<int, E1<50>> TQUNO;                 // curve number as read (not used)
  FArray<int, E1<50>> TQUNPTS;               // points of user curve i, 0..50
  FArray<double, E1<50>, E1<50>> TQUTORQ;    // (i, j) torque (force x length)
  FArray<double, E1<50>, E1<50>> TQUROT;     // (i, j) rotation (radians)
  FArray<int, E1<50>> TQWNPTS;               // working table: points of curve i
  FArray<double, E1<50>, E1<50>> TQWROT;     // working table: (i, j) rotation (radians)
  FArray<double, E1<50>, E1<50>> TQWTORQ;    // working table: (i, j) torque
};

// Moment-curvature curves as read (sections 17, 18, 19). Written by
// read_curve_sections, never converted (moments and curvatures stay in file units);
// read by the echo, which builds MCTABLES from them.
//
// User sets (section 17): set s = 1..NMCUSER.
// Nonlinear cross sections (sections 18, 19): item i = 1..NMCXS1 (NMCXS2)
// belongs to cross section i; axis a = 1 about z, 2 about y (space only).
// Section 18 gives the curves, section 19 per curve the second point list
// and its yield-point indices, from which the bilinear form is taken.
struct MCURVIN_t {
  int NMCUSER = 0;                                         // section 17.1: user sets, 0..150 (with the cross-section sets)
  FArray<int, E1<150>> MCUSETNO;                           // set number as read (not used)
  FArray<int, E1<150>> MCUNCURV;                           // curves of user set s, 0..25
  FArray<double, E1<150>, E1<25>> MCUAXLD;                 // (s, c) axial load of curve c (force)
  FArray<int, E1<150>, E1<25>> MCUNPTS;                    // (s, c) points of curve c, 0..399
  FArray<double, E1<150>, E1<25>, E1<399>> MCUMOM;         // (s, c, p) moment (force x length)
  FArray<double, E1<150>, E1<25>, E1<399>> MCUCURV;        // (s, c, p) curvature (1/length)

  int NMCXS1 = 0;                                          // section 18: items, 0..NCROSS
  FArray<int, E1<100>, E1<2>> MCXNCURV;                    // (i, a) curves of item i about axis a, 0..25
  FArray<double, E1<100>, E1<2>, E1<25>> MCXAXLD;          // (i, a, c) axial load of curve c (force)
  FArray<int, E1<100>, E1<2>, E1<25>> MCXNPTS;             // (i, a, c) points of curve c, 0..399
  FArray<double, E1<100>, E1<2>, E1<25>, E1<399>> MCXMOM;  // (i, a, c, p) moment
  FArray<double, E1<100>, E1<2>, E1<25>, E1<399>> MCXCURV; // (i, a, c, p) curvature

  int NMCXS2 = 0;                                          // section 19: items, 0..NCROSS
  FArray<int, E1<100>, E1<2>> BLXNCURV;                    // (i, a) curves of item i (about y: 0 in plane)
  FArray<int, E1<100>, E1<2>, E1<25>> BLXIY1;              // (i, a, c) index of the first yield point, 1..BLXNPTS
  FArray<int, E1<100>, E1<2>, E1<25>> BLXIY2;              // (i, a, c) index of the second yield point (KNONSYM = 1)
  FArray<int, E1<100>, E1<2>, E1<25>> BLXNPTS;             // (i, a, c) points of the second list, 0..399
  FArray<double, E1<100>, E1<2>, E1<25>, E1<399>> BLXMOM;  // (i, a, c, p) moment
  FArray<double, E1<100>, E1<2>, E1<25>, E1<399>> BLXCURV; // (i, a, c, p) curvature
};

// p-y modification factors (section 20, PYMODFLAG = 1) and the two control-
// line switches stored with them. Written by READINP (switches) and
// read_curve_sections (sets); PYMDEPTH converted by UNITCONV; read by the p-y
// criteria inside the parallel pile loops.
struct PYMODTAB_t {
  int PYMODFLAG = 0;                          // control item 21: 1 the factors are present and used
  int IAVGDIAM = 0;                           // control item 14: non-zero, reduction factors use the average diameter
  int NPYMOD = 0;                             // sets, 0..100
  FArray<int, E1<100>> PYMSETNO;              // set number as read (not used: sets go by position)
  FArray<int, E1<100>> PYMNPTS;               // points of set s, 0..50
  FArray<double, E1<100>, E1<50>> PYMDEPTH;   // (s, j) depth (internal length after UNITCONV), ascending
  FArray<double, E1<100>, E1<50>> PYMPFAC;    // (s, j) p-factor (dimensionless)
  FArray<double, E1<100>, E1<50>> PYMYFAC;    // (s, j) y-factor (dimensionless)
};

// Soil-movement profile (section 21, KMOVE = 1), with the set counts of
// sections 5 and 6 at its head. KMOVE, NMOVE, the profile and the KEEP
// copies: written by READINP/read_curve_sections, depths converted by UNITCONV.
// SMVYCASE/SMVZCASE and MOVFAC: run state, written by the main loop and the
// group solution on the calling thread, read by the pile loops.
struct SOILMOVE_t {
  int NDLSETS = 0;                          // section 5.1: distributed-load sets, 0..2500 (sections 1-10 reader)
  int NSMSETS = 0;                          // section 6.1: soil-movement sets, 0..2500 (sections 1-10 reader)
  int KMOVE = 0;                            // control item 22: 1 the profile (section 21) is present
  int NMOVE = 0;                            // points of the profile, 0..25 (0 without section 21)
  FArray<double, E1<28>> SMVDEPTH;          // depth of point k (internal length after UNITCONV)
  FArray<double, E1<28>> SMVY;              // free-field soil movement along Y of point k (length, as read)
  FArray<double, E1<28>> SMVZ;              // free-field soil movement along Z of point k (length, as read)
  FArray<double, E1<28>> SMVYKEEP;          // profile movement along Y as read, kept for the whole run
  FArray<double, E1<28>> SMVZKEEP;          // profile movement along Z as read, kept for the whole run
  FArray<double, E1<28>> SMVYCASE;          // run state: movement along Y of the current case (KEEP x scale)
  FArray<double, E1<28>> SMVZCASE;          // run state: movement along Z of the current case (KEEP x scale)
  double MOVFAC = 0.0;                      // run state: factor of the soil-movement samplers
  int IDLAXIAL = 0;                         // run state: 1 once DLOADADD put an axial head load since the last
                                            // DLOADCASE/DLOADCOMB reset (read by DLOADAXIAL), else 0
};

// Curve data file options (section 22, CURVFILE = 1) and the switches of the
// control line. Written by READINP (CURVFILE, CURVUNF, CURVREC) and
// read_curve_sections; read by the curve data file writers at the end of the run.
struct CURVOPTS_t {
  int CURVFILE = 0;                   // control item 23: 1 the curve data file is written (section 22 present)
  int CURVUNF = 0;                    // control item 24: non-zero unformatted file, 0 formatted
  int CURVREC = 0;                    // record-type word of the axial and torque curve writers; 19 after READINP
  int CURVNDIV = 0;                   // section 22.1: equal divisions of the pile length
  int CURVKPY = 0;                    // section 22.1: 1 the p-y curves are tabulated at CURVYLIST
  int CURVKLST2 = 0;                  // section 22.1: 1 a second list follows (CURVNLST2, in PYREQUEST)
  int CURVNPY = 0;                    // section 22.2: deflections of CURVYLIST, 0..25
  FArray<double, E1<25>> CURVYLIST;   // section 22.3: deflections (length, as read)
  int CURVPHASE = 0;                  // main loop, end of run: 0 printed p-y curves, 1 curve data file records
  int PYGENFLG = 0;                  // curve-file phase: curve-type number of the last p-y criterion that reached a node
  int PYBELOWGS = 0;                 // curve-file phase: 1 when that node lies at least 1e-6 below the ground surface
  int PYPREVGS = 0;                  // curve-file phase: PYBELOWGS at the previous division point of the p-y springs
};

inline PYREQUEST_t PYREQUEST{};
inline PYCURVIN_t PYCURVIN{};
inline USERPYC_t USERPYC{};
inline AXTABLES_t AXTABLES{};
inline TQTABLES_t TQTABLES{};
inline MCURVIN_t MCURVIN{};
inline PYMODTAB_t PYMODTAB{};
inline SOILMOVE_t SOILMOVE{};
inline CURVOPTS_t CURVOPTS{};

}  // namespace klova
