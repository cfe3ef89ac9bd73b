// ptoptabp.hpp - the pile-top summary tables of one pushover step: the same
// scratch records as the load-case tables (ptoptabs.hpp), but no row per
// pile: titles, column headings and the minimum and maximum over the piles
// with the pile where each occurs, and for the along-pile tables the depth of
// that pile's extreme.
//
// Tables: (2,1) pile-top displacements and (2,2) reactions in pile axes,
// (3,1) minima and (3,2) maxima along the piles. Everything goes to the
// summary report SUMFILE; the results report RESFILE gets, by the case's
// print option, at 1 the titles and headings of (2,1) and (2,2), at 2 or more
// every line. Nothing goes to SUMSCR.
//
// Runs on the calling thread after the writer has closed RESSCR; each table
// reopens it by name and reads it from its start. With no piles a table
// prints its titles and headings only. A short or malformed scratch file ends
// the run with seqio::IoError naming the file and line.
#pragma once

#include "reports/ptoptabs.hpp"
#include "reports/tablerows.hpp"

namespace klova {

// PTOPTABP2D(sys, qty, tabflag, npile, irescase, allls, ndim, sel, iprint):
// one plane pushover table, (sys, qty) one of (2,1), (2,2), (3,1), (3,2)
// (any other pair prints nothing). npile: NGROUP (0..2500); sel: the column
// selection from COLSET (read by (3,x)); iprint: the case's print option.
// tabflag, irescase, allls and ndim are the writer's and not read.
void PTOPTABP2D(const int& sys, const int& qty, const int& tabflag, const int& npile, const int& irescase,
                const int& allls, const int& ndim, const ColMask& sel, const int& iprint);

// PTOPTABP: the space twin of PTOPTABP2D (six values per pile-top record).
void PTOPTABP(const int& sys, const int& qty, const int& tabflag, const int& npile, const int& irescase,
              const int& allls, const int& ndim, const ColMask& sel, const int& iprint);

// MINMAXLOCP: MINMAXLOC (ptoptabs.hpp) carrying a companion value along with
// each extreme: k = 1 also sets cmin and cmax to comp; a value that moves an
// extreme also moves that extreme's companion to comp(i). Ties keep the
// earlier pile and its companion. Nothing when n < 1; n at most 29.
void MINMAXLOCP(const int& k, const int& n, ExtPos& minpos, ExtPos& maxpos, const ExtVals& vals,
                ExtVals& vmin, ExtVals& vmax, const ExtVals& comp, ExtVals& cmin, ExtVals& cmax);

}  // namespace klova
