// axhead.hpp - the axial head response of one pile (AXLOAD2D in the plane,
// AXLOAD in space) and the per-pile warning record WARNREC that it and the
// torsional head response leave for the group solvers.
//
// Called from the parallel pile loops of the group solution. A call writes
// its own output arguments; shared words it touches: the warning counters
// NWARNBRG, NWARNPUL (ANLFLAGS, atomic increments, so each ends equal to the
// records written), the per-pile warnings scratch file WARNSCR (one write
// statement per record, so records stay whole; their order follows thread
// timing), the run code and IERRCODE (through the rebuild, atomic stores).
#pragma once

#include <string_view>

#include "loadtransfer/tzshapes.hpp"

namespace klova {

// One warning record on WARNSCR (unit 25), three lines in one write:
//   an empty line;
//   5 blanks, "** WARNING **  ", text (as given, its own length), 2 blanks,
//   "PILE GROUP", pile in 5 columns;
//   20 blanks, "AX. DISP.=" (torsion: "ROTATION ="), head, " > ", end, 5
//   blanks, "AX. FORCE=" (torsion: "T. MOMENT="), force; each number E12.4.
// Adds 1 to `counter` atomically after the write.
void WARNREC(std::string_view text, const int& pile, const double& head, const double& end, const double& force,
             const bool& torsion, int& counter);

// AXLOAD2D (plane) and AXLOAD (space): axial head force of pile `pile` for
// the axial head displacement disp (positive pushes the pile in), from its
// load-settlement curve c = ILSUSER(pile): user working table c of AXTABLES
// (c > 0) or generated curve -c of AXGENCURV (c < 0), points D(p), F(p),
// p = 1..np ascending in D.
//   1. dprof and fprof (207 working points) := 0.
//   2. disp = 0: force = 0, nothing more.
//   3. Within the curve (D(1) <= disp <= D(np)): linear between the two
//      points around disp (disp = D(p) gives F(p)).
//   4. Beyond the bearing end: KEXTCURV = 1 holds F(np), else force 0 and
//      return; with KWARNREC = 1 a record (disp, D(np), force) and NWARNBRG + 1.
//   5. Below the pull-out end: KEXTCURV = 1 holds F(1), else force 0 and
//      return; with KWARNREC = 1 a record (disp, D(1), force) and NWARNPUL + 1.
//   6. IAXVAR = 1 and a generated curve: the curves are rebuilt for the
//      pile's current state (TZBUILD, QWBUILD, then AXSOLVE at disp, on a
//      work set of the calling thread); force = fprof(4), the head force
//      (force = disp when |disp| < 1.0E-25); fprof := fprof x AXLFACT(pile).
//      When a builder stores a run code (a lookup beyond an input curve, or
//      codes 32, 33) the solution is skipped: the run ends on that code, the
//      profiles stay 0 and the force is that of the curve.
// force is not multiplied by AXLFACT: the callers do it. A pile without a
// curve (c = 0) or with a curve of fewer than two points gives force 0 and
// no record (the model check refuses such a model before the analysis).
// Texts: plane "MAXIMUM LOAD REACHED IN BEARING  ", "APPARENT FAILURE IN
// BEARING     ", "MAXIMUM LOAD REACHED IN PULLOUT  ", "APPARENT FAILURE IN
// PULL OUT    "; space "REACHED MAXIMUM LOAD IN BEARING  ", "APPARENT
// FAILURE IN BEARING    ,", "REACHED MAXIMUM LOAD IN PULLOUT  " and the same
// pull-out failure text.
// code: the run code (in/out), set only by the rebuild.
void AXLOAD2D(const int& pile, double& force, const double& disp, AxProfile& dprof, AxProfile& fprof, int& code);
void AXLOAD(const int& pile, double& force, const double& disp, AxProfile& dprof, AxProfile& fprof, int& code);

}  // namespace klova
