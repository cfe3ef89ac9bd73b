// pyparts.hpp - pieces of the common p-y frame for the criteria that keep
// their own passes, resistance integral, modulus rule or print layout
// (elastic subgrade, vuggy limestone, weak rock, liquefied sand).
//
// Such a criterion walks the nodes of its layer itself, so that its loop
// reads like its own rules, and takes from here the steps it shares with
// every other criterion: node coordinates and modification factors, the
// ground-surface skip with the curve-file words, the print-mode cap filter,
// the deflection relative to the soil movement, the points of a printed
// curve, the reaction's sign and the stored or echoed point.
//
// Everything here runs on the calling thread of the criterion: inside the
// per-pile loops it writes only the pile's own GLDEPTH and the caller's node
// arrays; the curve-file words and PYPRINT are written in print mode only,
// which runs after the analysis on one thread.
#pragma once

#include "soil/pyframe.hpp"
#include "soil/reldefl.hpp"

namespace klova::pyparts {

// Multiplier pile of the call: the pile itself while analysing (PRNTPY = 0),
// the caller's multiplier pile in a print run.
int multiplier_pile(const PyArgs& a);

// Vertical node spacing h at the layer's first node `first` of a pile with
// N increments: NODEX(first + 1) - NODEX(first); a layer whose first node is
// the tip takes the pair above it.
double first_spacing(int pile, int first, int N);

// Frame steps 3 to 5 for node j of the layer: x, s; the modification factors
// fp, fy at x (PYMODFLAG = 1 and a set for the multiplier pile nd.m);
// GLDEPTH(pile) = GROUNDREL + XHEADP while PRNTPY is 0 or 1; xg, the depth
// below the ground surface; in the curve-file phase PYGENFLG = curvetype,
// PYBELOWGS and PYDEPTHGS. nd.m and nd.first must be set. Returns false when
// the node lies less than 1e-6 below the ground surface: it has no spring
// and the criterion skips it.
bool node_start(const PyArgs& a, PyNode& nd, int j, int curvetype);

// Frame step 6 in print mode with KPASSIVE > 0 (the cap range is
// XHEADP - CAPTHICK <= x <= XHEADP). Pass 1: a node outside the range ends
// the pass (Filter::EndPass). Pass 2: a node inside it was printed by the
// cap pass and is skipped (Filter::Skip).
enum class Filter { Treat, Skip, EndPass };
Filter cap_filter(const PyArgs& a, const PyNode& nd);

// True in print mode (IPYPRINT not 0): printed curves or curve data file.
bool print_mode();

// Points of the curve of a node: 1 outside print mode; in print mode NPYPTS,
// or the 17 points of the criterion's own list when NPYPTS is 0.
int points();

// True when the deflections of a printed curve come from the criterion's own
// list (print mode with NPYPTS = 0).
bool own_list();

// Deflection i of a printed curve that is not the criterion's own: entry i
// of the curve-file list in the curve-file phase, else deflection i of the
// current TABLE N request.
double listed_deflection(int i);

// The deflection of node j that its curve is read at (frame step 12).
// moving: the run has a movement table (NMOVE > 0) or the pile a movement
// profile of the current load (NSMPTS > 0). relative: the deflection is
// measured from the soil (analysis, PRNTPY = 0, with movement). d: the
// node's deflection relative to the soil (reldefl.hpp) when relative, its
// own deflection otherwise (y, and z in space); the curve is read at d.size
// outside print mode.
struct Motion {
  bool moving = false;
  bool relative = false;
  RelDefl d;
};
Motion motion(const PyArgs& a, int j);

// Reaction of the node for the curve's p: p x PMULT(m), times fp when the
// modification set is present, opposing the relative deflection
// (opposing_reaction).
double reaction(double p, const PyNode& nd, const Motion& mv);

// Writes the node's results for one point: modulus E, modulus x movement
// (analysis with movement only) and the reaction r.
void store_node(PyArgs& a, int j, double E, double r, const Motion& mv);

// The printed deflection and reaction of a point with the multipliers of the
// multiplier pile: y x YMULT x fy and p x PMULT x fp (fp, fy only when the
// modification set is present).
void printed_point(double y, double p, const PyNode& nd, double& yprt, double& pprt);

// In the curve-file phase stores point i (yprt, pprt) in PYPRINT and returns
// true; otherwise returns false and the criterion writes its echo row.
bool store_point(int i, double yprt, double pprt);

// The echo row shared by most criteria: 21 blanks, the deflection and the
// reaction (converted by CVOFORCE) each in 20 columns with 5 significant
// digits.
void echo_row(double yprt, double pprt);

}  // namespace klova::pyparts
