// pileregion.hpp - the per-pile part that every pile results writer shares:
// the pile's private working copy and the parallel region of two report
// sections that writes it out.
//
// A writer walks its piles in order; for each it fills a PileCopy on the
// calling thread, then runs PILEREGION, whose two sections only read that
// copy. Section 0 writes the short results (or whatever single unit the
// writer gives it), section 1 the other units; no unit is written by both, so
// every file gets its lines in pile order whatever the thread timing.
#pragma once

#include <functional>

#include "core/farray.hpp"
#include "pile/nodetab.hpp"

namespace klova {

// Pile-top values of one pile in one coordinate system (PTOPQTY columns):
// space 1-6 displacements and rotations, 7-12 forces and moments, 13 the
// stress (structure axes only); plane 1-7 (ptopstore.hpp), 8-13 unused.
using PtopVals = FArray<double, E1<PTOPQTY>>;

// The pile's working copy: written by the calling thread before the region,
// only read by both sections inside it.
struct PileCopy {
  int pile = 0;    // pile (row) number, 1..NGROUP
  int ntip = 0;    // node-table row of the tip, n + 4 (below 4: no node copied)
  int ils = 0;     // the pile's user load-settlement curve number, > 0 when it has one
  double h = 0.0;  // increment length of the pile's property (internal length)
  PtopVals glb;    // pile-top values, structure axes
  PtopVals loc;    // pile-top values, pile axes
  NodeTab tab;     // rows 4..ntip: the pile's along-pile quantities
};

// PILECOPY(i, env, pc): fills pc with pile i (1..NGROUP) from the result
// arrays that env selects: 0 the current values (PTOPRES1/2, NODERES), 1 the
// running minima (PTOPENV3/4, NODEMIN), any other the running maxima
// (PTOPENV1/2, NODEMAX); n and h from PILESECT by the pile's property. All
// 13 pile-top columns are copied; node rows only 4..n+4, column by column.
void PILECOPY(const int& i, const int& env, PileCopy& pc);

// One section of the region; it writes files only.
using PileSection = std::function<void()>;

// PILEREGION(npile, unit0, section0, unit1, section1): sets the thread count
// by SETTHRDS with the report flag 1 (at most two, at most npile; raises
// RUNOPTS.NTHRUSED), runs the sections as a statically scheduled loop over
// 0 and 1 (two threads: one each; one thread: section 0 first) and adds the
// region's wall time to RUNOPTS.TPARREP. Nothing leaves the region: a
// section that throws is recorded as a write error of its unit (unit0 or
// unit1, the unit it writes first), which the file layer reports after the
// writer returns. Call it on the calling thread, outside any region.
void PILEREGION(const int& npile, const int& unit0, const PileSection& section0, const int& unit1,
                const PileSection& section1);

}  // namespace klova
