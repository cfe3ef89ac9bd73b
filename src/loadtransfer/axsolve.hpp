// axsolve.hpp - the axial load-transfer solution of one pile: the march up
// the pile for an assumed tip movement (march_load_transfer, shared with the curve
// generation of the input echo) and the tip-movement search that matches a
// given head displacement (AXSOLVE).
//
// Profiles: node k of the pile (k = 1 the head, n + 1 the tip, n = NINC) is
// stored at working point k + 3 of the 207-point profiles, so the head force
// is fprof(4) and the tip load fprof(n + 4); the other points are left as the
// caller set them.
//
// The start tables of AXSOLVE. The curve generation (LSCURVGEN) fills, for
// generated curve k (the entry of the axial-curve generation list, the number
// -ILSUSER(pile) of every pile that uses the curve), rows r = 1..AXNROWS of
// four work tables of AXGENCURV:
//   AXGENWK1(k, r)  head load        (the table of head loads)
//   AXGENWK2(k, r)  head movement    (read here)
//   AXGENWK3(k, r)  tip movement     (read here)
//   AXGENWK4(k, r)  tip load
// rows 1..9 the pull-out branch (row 1 the largest pull-out, values
// negative), row 10 zero, rows 11..19 the compression branch; both in
// increasing order of movement. The tables belong to the curve, not to the
// pile property: two piles of one property may stand in different soil and
// use different curves, and each pile starts from the curve it uses.
//
// All routines only read shared storage, except that AXSOLVE stores the
// warning word IERRCODE (atomically); they run inside the parallel pile loops
// on the caller's private work set and profiles. All arguments by reference.
#pragma once

#include "loadtransfer/tzshapes.hpp"

namespace klova {

inline constexpr int AXNROWS = 19;    // rows of the start tables AXGENWK1..4 (9 + zero + 9)
inline constexpr int AXMAXREP = 1000; // repetitions of one segment of the march before it gives up
inline constexpr int AXMAXIT = 25;    // iterations of the tip-movement search

// Perimeter p and axial rigidity EA at the position s along the pile (from
// the head) from the section tables of m sections: the first entry e of
// 2..2m with AXSECZ(e) >= s, linear between entries e - 1 and e (the value of
// entry e where the two coincide). Below the last section's bottom the
// bottom values of the last section hold. m < 1: p = EA = 0.
void perimeter_and_rigidity_at(const double& s, const int& m, const AxSecTable& AXSECZ,
                               const AxSecTable& AXSECPER, const AxSecTable& AXSECEA, double& p, double& EA);

// The first of the nodes 1..nn deeper than x (AXNODEZ(j) > x), nn + 1 when
// none is. The nodes are evenly spaced by dz from AXNODEZ(1) as accumulated
// sums, so the index is estimated from the spacing and then corrected
// against the stored depths: the result is that of a search from node 1
// (any dz, also 0 or negative, falls back to that search).
int first_node_below(const double& x, const int& nn, const AxNodeReal& AXNODEZ, const double& dz);

// Unit load transfer t at depth x and movement z from the t-z curves of the
// nn nodes: linear in depth between the two nodes that bracket x (the first
// node deeper than x and the one above it); a node exactly at x, or x below
// the last node, uses that node's curve alone. On a node's curve t is linear
// between the two points that bracket z, the point's value when z hits a
// point, the first point's below the first point and the last point's beyond
// the last.
double unit_transfer_at(const double& x, const double& z, const int& nn, const double& dz,
                        const TzTable& TZLOAD, const TzTable& TZDISP, const AxNodeInt& TZNPTS,
                        const AxNodeReal& AXNODEZ);

// Tip load at the tip movement w >= 0 from the 10-point q-w curve: the first
// point i with QWDISP(i) >= w; i = 1 gives 0; past the last point i = 10;
// linear between points i - 1 and i (beyond the last point the last segment
// extended).
double tip_load_at(const double& w, const QwTable& QWLOAD, const QwTable& QWDISP);

// march_load_transfer: the load-transfer march of pile `pile` (property `iprop`) at the
// tip movement w. With n = NINC, L = PLEN, L' = L cos(batter) when IBATADJ =
// 1 else L, ds = L/n, dz = L'/n, for w >= 0:
//   tip: Mb = w, Pb = tip_load_at(w), stored at the tip node;
//   segment k = 1..n from the tip up, its middle at depth x = XHEADP + L' -
//   (k - 1/2) dz and at s = L - (k - 1/2) ds; p and EA at s (perimeter_and_rigidity_at);
//   z = Mb, then repeat: t = unit_transfer_at(x, z); dP = t ds p; Pt = Pb + dP;
//     Mt = Mb + (Pb + dP/2) ds / EA; z' = Mb + (Pb + (Pb + Pt)/2) (ds/4) / EA;
//     while |z' - z| > 1.0E-4 inch (single precision; x 0.0254 m in SI): z = z'.
//   (Mt, Pt) of the last pass are stored at the upper node; Mb = Mt, Pb = Pt.
// T (out) = the head movement Mb after the last segment. A march at w < 0
// runs on |w| and stores every movement and force negated (so T carries the
// sign of w). Movements go to dprof, forces to fprof.
// nstall (out): segments whose repetition reached AXMAXREP without meeting
// the tolerance; each goes on with its last pass. The caller reports them
// (AXSOLVE: the warning word 4; the curve generation: a warning line).
// The tables are those of TZBUILD/QWBUILD (or the generation's own t-z
// nodes, AXNODEZ(1..n+1) evenly spaced from XHEADP); m = NSECT(iprop).
// A zero axial rigidity at a segment is refused when the model is prepared
// (check_axial_model); should one be met, the segment is taken as rigid.
void march_load_transfer(const int& pile, const int& iprop, const double& w, const TzTable& TZLOAD,
                         const TzTable& TZDISP, const AxNodeInt& TZNPTS, const AxNodeReal& AXNODEZ,
                         const AxSecTable& AXSECEA, const AxSecTable& AXSECZ, const AxSecTable& AXSECPER,
                         const QwTable& QWLOAD, const QwTable& QWDISP, AxProfile& dprof, AxProfile& fprof,
                         double& T, int& nstall);

// AXSOLVE: axial movement (dprof) and force (fprof) along pile `pile` for
// the head displacement d (positive pushes the pile in), from the work set
// that TZBUILD and QWBUILD have just filled.
//   Start: with TM, TW the head and tip movements of the pile's curve
//   (AXGENWK2, AXGENWK3 of curve -ILSUSER(pile)): d below TM(1) starts and
//   ends at TW(1), d above TM(19) at TW(19) (one iteration, whatever T is);
//   otherwise w is linear between rows j - 1 and j, j the first row from 2
//   with TM(j) > d (row 19 when d equals TM(19)), which also set the bracket
//   Tlo, Thi (head) and Wlo, Whi (tip).
//   Iteration: dw = 1.0E-6 (|w|/2 when |w| is smaller); marches at |w| - dw
//   (T-), |w| + dw (T+) and w (T; its profiles stand). Converged when |d - T|
//   <= 1.0E-4 for |d| < 1.0E-14, else when |(d - T)/d| <= 1.0E-4, or 0.001
//   after 10 iterations. Otherwise the bracket takes (T, w) on its side, the
//   regula falsi w_r = Wlo + (d - Tlo)(Whi - Wlo)/(Thi - Tlo); with T+ = T-
//   w = w_r, else the Newton step s = 2 dw / (T+ - T-), w_n = |w| + s (d - T)
//   for d >= 0, -|w| - s (d - T) for d < 0, taken when within [Wlo, Whi],
//   else w_r. After 25 iterations, or when a march gave up on a segment:
//   IERRCODE := 4 and the profiles of the last march stand.
// A pile without a generated curve (ILSUSER >= 0) leaves the profiles as
// they are. code, npts (points of the stored curve), TZMAX, TZPHI and
// AXSECDIA are not used.
void AXSOLVE(const int& pile, const int& iprop, const double& d, int& code, const int& npts, AxProfile& dprof,
             AxProfile& fprof, const TzTable& TZLOAD, const TzTable& TZDISP, const AxNodeReal& TZMAX,
             const AxNodeReal& TZPHI, const AxSecTable& AXSECEA, const AxSecTable& AXSECZ, const AxSecTable& AXSECPER,
             const AxSecTable& AXSECDIA, const AxNodeInt& TZNPTS, const AxNodeReal& AXNODEZ, const QwTable& QWLOAD,
             const QwTable& QWDISP);

}  // namespace klova
