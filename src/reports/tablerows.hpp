// tablerows.hpp - the row routines of the along-pile result tables.
//
// The along-pile results of one pile are a node table NodeTab (207 rows by
// 29 quantity columns, pile/nodetab.hpp): the pile's nodes are rows 4 to
// n+4, head at row 4, node depth (r - 4) x h below the head. Every routine
// here takes `ntip` = n+4, the row of the tip node, and reads rows 4..ntip
// only.
//
// Columns 9..23 (moments, shears, soil reactions, axial force, stress,
// rigidities, distributed loads) are force-type: on the results report and
// the result scratch file they pass through CVOFORCE; the short-results file
// gets the internal values.
//
// Threads: COLSEL runs in the first section of a writer's per-pile region,
// ARRAYWR, PILEDEPWR and ROWLABEL in the second; each writes only its own
// unit and keeps its working data on the stack, so both sections may run
// them at the same time. The node table is only read.
#pragma once

#include "core/farray.hpp"
#include "pile/nodetab.hpp"

namespace klova {

// Column-selection table of the along-pile tables: entry c (1..29) above 0
// shows quantity column c.
using ColMask = FArray<int, E1<NODEQTY>>;

// Report kinds of ROWLABEL: the unit each heading goes to.
inline constexpr int ROWLAB_RESFILE = 0;   // along-pile table of the results report (unit 16)
inline constexpr int ROWLAB_SUMFILE = 1;   // summary report (unit 18)
inline constexpr int ROWLAB_SUMSCR = 2;    // summary scratch (unit 30)
inline constexpr int ROWLAB_RESPUSH = 3;   // results report, pushover tables (unit 16)
inline constexpr int ROWLAB_SUMPUSH = 4;   // summary report, pushover tables (unit 18)

// COLSET: fills `sel` with the columns a report table shows. tabflag 0: the
// current case's switches (LCASETAB.LCCOLS(ILCASE, .) while IRESCASE is 0,
// else COMBTAB.CBCOLS(ILCASE, .)); tabflag not 0: the envelope's switches
// (CAPENVS.ENVCOLC while IRESCASE is 0, else CAPENVS.ENVCOLM). Then clears
// 26..29 always; 3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23 when ndim is 2;
// 1, 5, 6, 7, 8, 18 when axflag > 0 (a user axial curve: a pile's ILSCURVE,
// or the writer's run-wide flag) or iaxvar is not 1; 24, 25 while IRESCASE is 0.
// Reads RUNOPTS.IRESCASE and LCASETAB.ILCASE (1..100).
void COLSET(const int& tabflag, const int& axflag, const int& iaxvar, const int& ndim, ColMask& sel);

// ROWLABEL: the three title lines (and, for kinds 0..2, the underline) of the
// selected columns, each line opened by the row heading and ended by WREOL.
// A first WREOL ends a line left open (or writes a one-blank line). kind:
// ROWLAB_* above (unit 16 for 0 and 3, 18 for 1 and 4, 30 for 2). ndim is not
// read. Each selected column takes 12 characters.
void ROWLABEL(const int& ndim, const int& kind, const ColMask& sel);

// ARRAYWR: rows of the along-pile table on the results report (unit 16):
// head row, then every row 4 + k s (s = min(n, nprstep)) not beyond the tip;
// only the head row when s <= 0 or ntip = 4; nothing when ntip < 4. A row:
// one blank, CVODEPTH((r-4) h) and each selected value (CVOFORCE for 9..23),
// 12 characters with 4 significant digits each (FMTREAL); one line per row.
// h: increment length (internal length unit). ndim is not read.
void ARRAYWR(const ColMask& sel, const int& ntip, const int& nprstep, const int& ndim, const double& h,
             const NodeTab& nodetab);

// COLSEL: the along-pile listing of the short-results file (unit 14): one
// line "(I10,30I5)" with 29 and the 29 on/off switches of its own selection
// (all on, less the second lateral direction when ndim is 2, less 1, 5..8, 18
// when axflag > 0 or iaxvar is not 1, less 24, 25 when irescase is 0), then one
// line "(6X,1P,30G16.8)" per node: depth (r-4) h and the values of the
// columns on, as stored (|v| < 1e-50 written as 0). Only the switch line when
// ntip < 4.
void COLSEL(const int& ntip, const int& axflag, const int& iaxvar, const int& irescase, const int& ndim,
            const double& h, const NodeTab& nodetab);

// PILEDEPWR: records 5..8 of the pile's group on the result scratch file
// (unit 13, open for writing): minima of the 29 quantities over the nodes,
// their depths, maxima, their depths (resscr.hpp: DEPTHROW, DEPTHAXIS). A tie
// keeps the shallower node; columns 9..23 through CVOFORCE, depths through
// CVODEPTH. With ntip < 4 (no node) the four records hold zeros. pile: the
// pile number written (1..2500); ndim is not read.
void PILEDEPWR(const int& pile, const int& ntip, const int& ndim, const double& h, const NodeTab& nodetab);

}  // namespace klova
