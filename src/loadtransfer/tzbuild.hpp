// tzbuild.hpp - the axial curves of one pile for its current state: the
// section tables, the t-z curves at the pile's nodes (TZBUILD) and the tip
// q-w curve (QWBUILD), with the per-node and per-tip steps that the curve
// generation of the input echo reuses.
//
// The axial work set of one pile belongs to its caller: one set per call,
// one per thread inside the parallel pile loops (AXWORK_t bundles it). The
// builders read the pile's arrangement (XHEADP = head depth, GROUNDREL =
// head to ground line, BATANG = batter angle), its property's sections
// (PILESECT), the soil profile (SOILLAYR, through the depth lookups), IUNSYS
// and IBATADJ; they write only the work set and the run code.
//
// Run code: the depth lookups report a failure (a depth beyond an input
// curve: codes 22 to 27, with their warning) and the tip curve its codes 32
// and 33; a builder then stores the code (atomically: the threads of a pile
// loop share the word) and returns with its tables partly built. A builder
// reacts only to its own failures, never to a code another pile has set.
//
// All arguments by reference; piles 1..NGROUP+1, properties 1..NPROPIN+1.
#pragma once

#include "loadtransfer/tzshapes.hpp"

namespace klova {

// The axial work set of one pile (about 190 kB): everything the builders
// fill and the load-transfer solution reads.
struct AXWORK_t {
  TzTable TZLOAD;      // (point 1..50, node) unit load transfer t (force / length^2)
  TzTable TZDISP;      // (point 1..50, node) movement z of the same points (length)
  AxNodeReal TZMAX;    // maximum unit side friction per node (force / length^2)
  AxNodeReal TZPHI;    // friction angle per node (degrees); 0 where not looked up
  AxNodeInt TZNPTS;    // points of each node's curve (10)
  AxNodeReal AXNODEZ;  // depth of each node in the depth frame of the soil profile (length)
  AxSecTable AXSECEA;  // E x A at the top (2j-1) and bottom (2j) of section j (force)
  AxSecTable AXSECZ;   // position along the pile from the head: 0, b1, b1, b2, ..., bm (length)
  AxSecTable AXSECPER; // shaft perimeter at the top (2j-1) and bottom (2j) of section j (length)
  AxSecTable AXSECDIA; // diameter at the top (2j-1) and bottom (2j) of section j (length)
  QwTable QWLOAD;      // tip q-w curve: tip load (force), points 1..10
  QwTable QWDISP;      // tip q-w curve: tip movement (length), points 1..10
};

// Section tables of property `iprop` (sections j = 1..NSECT): AXSECEA =
// AREATOP x EMODTOP and AREABOT x EMODBOT; AXSECPER = PERIMTOP, PERIMBOT;
// AXSECDIA = DIAMTOP, DIAMBOT; AXSECZ = 0, XBOT(1), XBOT(1), XBOT(2), ...,
// XBOT(m). Entries above 2m are not touched.
void fill_axial_section_tables(const int& iprop, AxSecTable& AXSECEA, AxSecTable& AXSECZ,
                               AxSecTable& AXSECPER, AxSecTable& AXSECDIA);

// Node k of a node set at depth x (length) with soil code ksoil (in/out),
// of pile `pile` and property `iprop`; x1 is the depth of node 1 of the set
// (the distance below it sets the drilled-shaft beta); D the diameter of the
// shapes. Steps, with zb = x - GROUNDREL - XHEADP (depth below the ground
// line):
//   1. tmax = SOILFMAX(x); a failure: TZMAX(k) = its 0, code, return.
//   2. zb < 0 (above the ground line): ksoil := 0, TZMAX(k) = 0, step 6.
//   3. ksoil 0: TZMAX(k) = 0, step 6.
//   4. TZMAX(k) = tmax; below 1.0E-10 the driven-pile estimate (type 1) or
//      the drilled-shaft estimate (type 2) replaces it.
//   5. kfix = 1 and k = 1 or 2: TZMAX(k) = 1.0E-6. TZPHI(k) = SOILBPHI(x)
//      in degrees (x 180 / 3.1416); a failure: code, return.
//   6. TZNPTS(k) = 10 and the shape of shape_tz_node (pile type of the property).
// Driven-pile estimate (lookups AVGUNITWT, SOILPHI, SOILCOH; zb < 1.0E-10
// taken as one inch, 0.0254 m in SI): psi = c / zb / gamma, at least 1.0E-10; alpha = 0.5 /
// sqrt(psi) up to 1, 0.5 / psi^0.25 above; alpha := 1 when alpha < 0.5 and
// c < 3.47 lb/in^2 (IUNSYS 1; IUNSYS 2 that stress in kN/m^2); then by code 1,2,3,10,11,13,14
// alpha c; 6, 9 0.1 c; 4, 8 0.8 gamma zb tan(phi - 0.087) (IBATADJ = 1: its
// cos(batter) part plus gamma zb tan(phi - 0.087) sin(batter)); 7 the sand
// value plus alpha c; 5, 12 none. A zero unit weight (above the soil) is the
// limit gamma -> 0: psi infinite and alpha 0 for c > 0, psi = 1.0E-10 for
// c <= 0 (as for any positive unit weight).
// Drilled-shaft estimate (SOILCOH, AVGUNITWT): 1,2,3,10,11,13,14 0.55 c;
// 6, 9 0.1 c; 4, 8 gamma zb beta; 7 0.55 c + gamma zb beta; 5, 12 none;
// beta = 1.5 - 0.135 sqrt(z) within 0.25..1.2, z = (x - x1) in feet (/12,
// SI / 0.3048, at least 1.0E-7; the open system 1.0E-7).
void build_tz_node(const int& pile, const int& iprop, const int& k, const double& x, const double& x1,
                   int& ksoil, const int& kfix, const double& D, TzTable& TZLOAD, TzTable& TZDISP,
                   AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxNodeInt& TZNPTS, int& code);

// The layer nodes of the curve-generation listing: with g = XHEADP +
// GROUNDREL (the pile's ground line) and e = 0.00254 (IUNSYS 2) or 0.1,
// nodes 1 and 2 at g with the code of layer 1, then per layer i = 1..NLAYER
// three nodes at top + e, (top + e + bottom) / 2 and bottom - e with the
// code KSOIL(i) (top = g for layer 1, XT(i) otherwise; bottom = XB(i)):
// nnodes = 3 NLAYER + 2 nodes, each built by build_tz_node with kfix = 1 and x1 = g.
// AXNODEZ receives the node depths. Returns at once on a failure (code).
void build_layer_nodes(const int& pile, const int& iprop, int& code, TzTable& TZLOAD, TzTable& TZDISP,
                       AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxNodeInt& TZNPTS, AxNodeReal& AXNODEZ,
                       int& nnodes);

// TZBUILD: section tables; the lookups and estimates of the layer nodes,
// once, their results discarded (a failure ends the call); then the n + 1
// pile nodes, n = NINC: AXNODEZ(1) = XHEADP, AXNODEZ(k+1) = AXNODEZ(k) +
// L'/n with L' = PLEN cos(batter) when IBATADJ = 1, else PLEN; each node
// built by build_tz_node with the soil code SOILCODE(depth), kfix = 1, x1 =
// AXNODEZ(1) and D = the top diameter of the first section. disp (the head
// displacement) is not used.
void TZBUILD(const int& pile, const int& iprop, const double& disp, int& code, TzTable& TZLOAD, TzTable& TZDISP,
             AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxSecTable& AXSECEA, AxSecTable& AXSECZ, AxSecTable& AXSECPER,
             AxSecTable& AXSECDIA, AxNodeInt& TZNPTS, AxNodeReal& AXNODEZ);

// The state of the pile tip that the q-w curve is built from.
struct QwTip {
  int ksoil = 0;     // tip soil code (3 when cohesive by c > 0.1 and phi < 1.0E-4)
  double atip = 0.0; // tip area (length^2): the last section's bottom area, 1.0E-4 for a pulled pile
  double xtip = 0.0; // tip depth XHEADP + L' (length)
  double le = 0.0;   // embedded length L' - GROUNDREL (length)
  double e50 = 0.0;  // strain at 50 percent stress at the tip, after the default of EPS50CODE
  double c = 0.0;    // cohesion at the tip (force / length^2)
  double qmax = 0.0; // input unit tip resistance (force / length^2)
  double phi = 0.0;  // friction angle at the tip (rad)
  double Q = 0.0;    // tip capacity (force)
};

// Soil layer at the tip depth xtip (1..NLAYER): 1 when xtip < XB(1);
// otherwise the first layer i >= 2 with XB(i) > xtip; NLAYER when none (0
// for a profile without layers). A tip within round-off of a layer boundary
// counts as on it (snap_to_layer_boundary).
int tip_layer(const double& xtip);

// Soil code at the tip depth xtip: KSOIL of tip_layer(xtip) (0 for a profile
// without layers).
int tip_soil_code(const double& xtip);

// Bearing factor Nq at the friction angle phi (rad), phid = 57.296 phi: 8 up
// to 20 degrees; 8 + 4 (phid - 20)/5 to 25; 12 + 8 (phid - 25)/5 to 30; 20 +
// 20 (phid - 30)/5 to 35; 40 + 10 (phid - 35)/5 to 40; 50 above (each bound
// in the lower range).
double bearing_factor_nq(const double& phi);

// Steps 1 to 9 of QWBUILD: tip area by the sign of disp (a pulled pile
// 1.0E-4 in^2, in SI that area in m^2), tip depth, tip
// soil code, e50, cohesion, tip resistance, friction angle and capacity Q:
//   cohesive tip (codes 0-3, 10, 13, 14): Q = qmax A, or 9 c A when below 1.0E-10;
//   other codes: when Q < 1.0E-10 the default of the pile type (driven: Nq
//   Le A gamma; drilled: 0.1 below phi 0.5236, 222.2 A / 1530 A below 0.628,
//   else 555.56 A / 3830 A in US / SI; the open system keeps Q);
//   codes 5, 6, 9, 11 then Q = qmax A, or 9 c A when below 1.0E-10.
// A lookup failure stores its code and returns (tip partly filled).
void compute_tip_state(const int& pile, const int& iprop, const double& disp, int& code, QwTip& tip);

// Steps 10 to 12 of QWBUILD: the q-w curve of the tip (10 points) from the
// tip state, the pile type ptype, D (top diameter of the first section),
// dtip (top diameter of the last section) and phitip (friction angle of the
// tip node, degrees). Default movements 0, .0001, .005, .01, .05, .1, .2,
// .4, .8, 5 inch (x 0.0254 in SI). Curves by tip code and pile type:
//   5: driven w/D = 0, .002, .013, .042, .073, .1, .12, .15, .18, .2 with
//      q/Q = 0, .25, .5, .75, .9, 1, 1, 1, 1, 1; drilled as the next row;
//   0-3, 6, 10, 13, 14: driven the cohesive curve q = a sqrt(w), a = 0.5 Q /
//      sqrt(2 dtip e50), reaching Q at w_max = 8 dtip e50 (points at (i-1)
//      w_max/8, then (w_max, Q) and (10 w_max, Q)); drilled w/D = 0, .005,
//      .01, .015, .025, .03, .04, .05, .07, .1 with q/Q = 0, .395, .56, .7,
//      .865, .9, .95, .97, .98, .99;
//   4, 7, 8, 9, 11, 12: driven q = Q (w / 0.05 D)^e at the default movements,
//      e = 0.5 (phitip <= 31), 0.333 (<= 38), 0.25; drilled the same w/D
//      with q/Q = 0, .175, .345, .485, .65, .73, .88, 1.015, 1.195, 1.46.
// Another pile type gets q = 0 at point 1 only. A driven cohesive tip with
// |e50| < 1.0E-14 writes its warning and stores code 32; with |Q| <
// 1.0E-14 code 33, noted with its place (pile group `pile`, the tip's soil
// layer and depth) for the completion message; the tables then hold the
// default movements only.
void build_tip_curve(const int& pile, const int& ptype, const QwTip& tip, const double& D, const double& dtip,
                     const double& phitip, QwTable& QWLOAD, QwTable& QWDISP, int& code);

// QWBUILD: section tables, compute_tip_state and build_tip_curve for pile `pile` with the
// friction angle TZPHI(n+1) of the tip node (so it runs after TZBUILD).
// Only the sign of disp is used. TZLOAD, TZDISP, TZMAX and AXNODEZ are not
// used.
void QWBUILD(const int& pile, const int& iprop, const double& disp, int& code, TzTable& TZLOAD, TzTable& TZDISP,
             AxNodeReal& TZMAX, AxNodeReal& TZPHI, AxSecTable& AXSECEA, AxSecTable& AXSECZ, AxSecTable& AXSECPER,
             AxSecTable& AXSECDIA, AxNodeReal& AXNODEZ, QwTable& QWLOAD, QwTable& QWDISP);

}  // namespace klova
