// pileregion.hpp - the per-pile part that every pile results writer shares:
// the pile's private working copy and the region that writes the piles out.
//
// A writer hands write_pile_results two sections. For each pile the region fills a
// PileCopy, then runs section 0, which writes the short results (or
// whatever single unit the writer gives it), and section 1, which writes
// the other units; both only read the copy. The piles are formatted on the
// team, a block of piles at a time, each pile's lines held apart; the
// calling thread then writes each block's lines out in pile order, so every
// file gets its lines in pile order whatever the thread timing.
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

// copy_pile_results(i, env, pc): fills pc with pile i (1..NGROUP) from the result
// arrays that env selects: 0 the current values (PTOPRES1/2, NODERES), 1 the
// running minima (PTOPENV3/4, NODEMIN), any other the running maxima
// (PTOPENV1/2, NODEMAX); n and h from PILESECT by the pile's property. All
// 13 pile-top columns are copied; node rows only 4..n+4, column by column.
void copy_pile_results(const int& i, const int& env, PileCopy& pc);

// What the sections count while they write (hinge zones of a pushover
// step): each pile's counts are added up after the pile is written.
struct PileCounts {
  int hingez = 0;  // piles with a z hinge
  int hingey = 0;  // piles with a y hinge
};

// One section of the region: writes pile pc's lines (formatted text on the
// units of kRegionUnits only) and adds to counts; it may change only pile
// pc.pile's own rows of shared arrays.
using PileSection = std::function<void(const PileCopy& pc, PileCounts& counts)>;

// The units the sections of a region may write.
inline constexpr int kRegionUnitCount = 3;
extern const int kRegionUnits[kRegionUnitCount];  // SHORTRES, RESFILE, RESSCR

// write_pile_results(npile, env, unit0, section0, unit1, section1, counts): the
// pile results of piles 1..npile in order: for each, copy_pile_results(i, env), then
// section0 and section1. The thread count is set by SETTHRDS as for a pile
// loop (report flag 0; raises RUNOPTS.NTHRUSED); the piles are formatted
// over the team in blocks, each pile's lines captured apart, and each block
// is written out on the calling thread in pile order, so every unit's file
// is the same on any number of threads. The region's wall time is added to
// RUNOPTS.TPARREP. Nothing leaves the region: a section that throws is
// recorded as a write error of its unit (unit0 or unit1, the unit it writes
// first), which the file layer reports after the writer returns; the lines
// it wrote before are kept. counts (out): the sums of the piles' counts.
// Call it on the calling thread, outside any team loop.
void write_pile_results(const int& npile, const int& env, const int& unit0, const PileSection& section0,
                        const int& unit1, const PileSection& section1, PileCounts& counts);

}  // namespace klova
