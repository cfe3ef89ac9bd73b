// capresults.hpp - the results of the plate analysis: displacement and
// reaction tables, stress resultants and the pile-head table after every
// converged step, and the pile heads after the stepping.
#pragma once

#include "capplate/capctrl.hpp"

namespace klova {

// CAPDISP(ASDIS, GLVEC, FIXNOD, FIXCOD): on PLATELIST the step line (ISTEP,
// TCUR), the accumulated displacements and the reactions GLVEC of the last
// solve, one line per node by its position in the deck. The restraint
// arrays do not change the tables.
void CAPDISP(const PLATESTORE_t::View<double, 2>& ASDIS, const PLATESTORE_t::View<double, 2>& GLVEC,
             const PLATESTORE_t::View<int, 1>& FIXNOD, const PLATESTORE_t::View<int, 2>& FIXCOD);

// CAPSTRES(XYNOD, ASDIS, ELNOD, NODLAB, ELMLAB, NODSTR, NODCNT, code): reads
// one stress record per element from "fort3" (which stands at its first
// record) and writes on PLATELIST the eight resultants (membrane stresses
// SXX, SYY, SXY; moments per unit width MX, MY, MXY; shear forces per unit
// width QXZ, QYZ) at every Gauss point of the accumulated displacements, then
// the largest and smallest of each with the element label and Gauss point of
// its first occurrence. NODSTR (out): the resultants averaged at the nodes
// with weights 1 / (squared distance to the Gauss point) over the points of
// every element holding the node (0 for a node in no element); NODCNT (out):
// the weight sums. On PLATESTEP: the header (with step 1), "STEP" and a line
// per node (label, six displacements, eight resultants). code (in/out): a
// missing or damaged record ends the run with code 90.
void CAPSTRES(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& ASDIS,
              const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<int, 1>& NODLAB,
              const PLATESTORE_t::View<int, 1>& ELMLAB, const PLATESTORE_t::View<double, 2>& NODSTR,
              const PLATESTORE_t::View<double, 1>& NODCNT, int& code);

// write_plate_head_table(XYNOD, ASDIS, CTELM, ELNOD, CTSTXY, unit, step, time, code, warnings):
// with KPILE > 0 and pile heads in the deck, the pile-head table of the
// displacements ASDIS on `unit`: a title with `step` and `time`, then one
// line per head p (pile p of the group) with its displacements in group axes
// (X, Y, Z translations in the run's length, rotations about them in
// radians) and one line per head with the forces and moments that the cap
// applies to the pile head (PILEHEAD, sign reversed; the run's force unit,
// kips where the run prints kips), so the forces of all heads with their
// moments about the origin balance the cap's loads. warnings: the head
// evaluations write the piles' warning records (KWARNREC 1 around each;
// the caller clears the counters and holds WARNSCR open). code (in/out): a
// pile routine's code, or 90 for an element not positive at the head.
void write_plate_head_table(const PLATESTORE_t::View<double, 2>& XYNOD,
                            const PLATESTORE_t::View<double, 2>& ASDIS,
                            const PLATESTORE_t::View<int, 1>& CTELM, const PLATESTORE_t::View<int, 2>& ELNOD,
                            const PLATESTORE_t::View<double, 2>& CTSTXY, const int& unit, const int& step,
                            const double& time, int& code, const bool warnings);

// CAPPILEOUT(XYNOD, ASDIS, CTELM, ELNOD, CTSTXY, code): with KPILE > 0 and
// pile heads in the deck, for every head p located in an element: the plate
// displacements d at the head (point_displacement: the mean of the elements
// sharing a head on a side or a node), g = TPILE' d in group axes, trace
// lines (the point, "DDD  " d, "DD2  " g) on PLATETRACE; then the pile-head
// table (write_plate_head_table) of the last converged step (ISTEP - 1, TCONV) on the
// results report, its head evaluations writing the piles' warning records
// (counters cleared, WARNSCR open around them); then the pile warnings of
// that state as the rigid cap's end pass gives them (write_pile_warnings:
// the long warnings and the records on the results report, the short ones
// and the records on the runtime log). code (in/out) also 91 when WARNSCR
// cannot be opened or lost records.
void CAPPILEOUT(const PLATESTORE_t::View<double, 2>& XYNOD, const PLATESTORE_t::View<double, 2>& ASDIS,
                const PLATESTORE_t::View<int, 1>& CTELM, const PLATESTORE_t::View<int, 2>& ELNOD,
                const PLATESTORE_t::View<double, 2>& CTSTXY, int& code);

}  // namespace klova
