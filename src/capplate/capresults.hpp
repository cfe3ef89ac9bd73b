// capresults.hpp - the results of the plate analysis: displacement and
// reaction tables and stress resultants after every converged step, and the
// pile heads after the stepping.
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

// CAPPILEOUT(ASDIS, CTELM, ELNOD, CTSTXY): with KPILE > 0 and pile heads in
// the deck, for every head p (pile p of the group) located in an element:
// the plate displacements d at the head, g = TPILE' d in group axes, trace
// lines (the point, "DDD  " d, "DD2  " g) on PLATETRACE and the single-pile
// analysis PILEHEAD(p, f, g) for what it writes; its forces and code are not
// used.
void CAPPILEOUT(const PLATESTORE_t::View<double, 2>& ASDIS, const PLATESTORE_t::View<int, 1>& CTELM,
                const PLATESTORE_t::View<int, 2>& ELNOD, const PLATESTORE_t::View<double, 2>& CTSTXY);

}  // namespace klova
