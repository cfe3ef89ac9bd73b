// hingecnt.hpp - the plastic hinges of the pushover results: counting the
// hinge zones of one pile in one direction, and the rows of the hinge table.
//
// A node whose hinge mark (node-table column 28 for z, 29 for y) is positive
// has a plastic hinge in that direction. A zone is a run of consecutive
// marked nodes; it counts once and keeps its mark only at its first
// (shallowest) node.
//
// Names of the hinge storage (PILEARR): HINGEZ, HINGEY (the writers'
// HINGEPOSZ, HINGEPOSY) hold the marks per pile and node slot; NHINGEZ,
// NHINGEY (HINGENUMZ, HINGENUMY) the number of zones per pile. Both keep the
// last pushover step's values until the next step rewrites them pile by pile.
#pragma once

#include <string_view>

#include "core/farray.hpp"
#include "model/workarrays.hpp"
#include "pile/nodetab.hpp"

namespace klova {

inline constexpr int HINGE_COLZ = 28;  // node-table column of the z hinge marks
inline constexpr int HINGE_COLY = 29;  // node-table column of the y hinge marks

// count_hinge_zones(pile, counter, ntip, nodetab, col, pos, num): the hinge zones of
// pile `pile` (1..2500) in one direction.
//   ntip     node-table row of the tip, n + 4; below 4: num(pile) := 0, nothing else
//   nodetab  rows 4..ntip of column `col` (HINGE_COLZ or HINGE_COLY) are read
//   pos      (pile, 4..ntip) := the marks, then every mark that continues a
//            zone (the node above it was marked) := 0; other slots untouched
//   num      num(pile) := the number of zones
//   counter  + 1 when the pile has at least one zone
// Runs in the second section of a writer's region: it writes only its pile's
// row and the counter, which no other thread touches.
void count_hinge_zones(const int& pile, int& counter, const int& ntip, const NodeTab& nodetab, const int& col,
                       WrkArr<double, 2>& pos, WrkArr<int, 1>& num);

// HINGECNT(pile, counter, ntip, nodetab): the z entry of count_hinge_zones (column
// 28 into HINGEZ and NHINGEZ).
void HINGECNT(const int& pile, int& counter, const int& ntip, const NodeTab& nodetab);

// write_hinge_rows(label, pos, num, iprint): the rows of the hinge table for piles
// 1..NGROUP: for each pile with num(pile) > 0, each node slot s = 4..n+4 of
// the pile's property whose pos(pile, s) is positive gives one row on SUMFILE
// and, when iprint >= 2, the same row on RESFILE: 5 blanks, the pile number
// (6 columns), 5 blanks, the 5-character direction label, 5 blanks and the
// depth CVODEPTH((s - 4) h) in 13 columns with 4 significant digits.
void write_hinge_rows(std::string_view label, const WrkArr<double, 2>& pos, const WrkArr<int, 1>& num,
                      const int& iprint);

// ZDIRWR(label): the z rows (HINGEZ, NHINGEZ) with the direction label:
// "Z-DIR" in space, five blanks in the plane; GRPDATA.IPRINT decides RESFILE.
void ZDIRWR(std::string_view label);

}  // namespace klova
