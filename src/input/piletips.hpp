// piletips.hpp - the piles of the arrangement table against the depth of the
// soil profile, once the whole input data file is read.
#pragma once

#include "input/inputread.hpp"

namespace klova {

// check_pile_tips_in_profile: refuses (seqio::IoError through `in`, naming the arrangement
// row, its line and the pile property's length and line) a pile whose
// nodes would reach below the bottom of the deepest soil layer: the node
// set-up of the analysis stops such a pile (codes 3 and 13). A model
// without soil layers is left to the analysis. A pile that takes user p-y curves
// (KUSERPY = 1 and a set in its row) needs soil only where the run builds
// other curves of it from the soil, and is checked there: a generated axial
// (torque) curve its row defines in the generation list, when some row has
// no user axial (torque) curve so that the list is generated; and, with the
// curve data file (CURVFILE = 1), every pile down its whole length straight
// below the head, as the file's records take it.
// The nodes are placed as the node set-up places them, in internal units:
// from the head X down the pile length in NINCIN steps, each h cos(batter)
// deep when depths are adjusted for batter piles (IBATADJ = 1), h
// otherwise; a tip up to 1e-8 below the deepest bottom is accepted.
// Needs the arrangement rows, properties and layers as read and the row's
// property number checked (run after InputReader::check_deferred).
void check_pile_tips_in_profile(InputReader& in);

}  // namespace klova
