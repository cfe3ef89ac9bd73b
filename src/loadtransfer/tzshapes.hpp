// tzshapes.hpp - the five t-z curve shapes of the pile shaft and the rule
// that picks one from the pile type and the soil code of a node; with the
// table types of the axial work set that every load-transfer routine shares.
//
// A t-z curve gives the unit load transfer t along the shaft (force per area
// of shaft surface: lb/in^2, kN/m^2) against the local movement z of the pile
// relative to the soil (inch or metre). Each shape writes exactly ten points
// (point 1 is always (0, 0)) into the column of node k of TZLOAD and TZDISP,
// scaled by the node's maximum unit side friction TZMAX(k) and, for three
// shapes, by the diameter D. Points 11..50 of the column are left alone; the
// caller records the point count 10.
//
// Pure functions of their arguments and of IUNSYS: safe inside the parallel
// pile loops (each thread passes its own work set).
#pragma once

#include "core/farray.hpp"

namespace klova {

// Capacities of the axial work set of one pile.
inline constexpr int MAXTZPT = 50;    // points per t-z curve (the shapes fill 1..10)
inline constexpr int MAXAXNODE = 212; // nodes: n + 1 <= 201 pile nodes, 3 x 40 + 2 layer nodes
inline constexpr int MAXAXSEC = 250;  // section-table entries: 2 per section (top, bottom)
inline constexpr int MAXQWPT = 50;    // points of the tip q-w curve (10 written)
inline constexpr int AXPROFPTS = 207; // working points of an axial profile (node j at j + 3)
inline constexpr int NTZPT = 10;      // points every shape writes

using TzTable = FArray<double, E1<MAXTZPT>, E1<MAXAXNODE>>;  // (point, node): one column per node
using AxNodeReal = FArray<double, E1<MAXAXNODE>>;             // one value per node
using AxNodeInt = FArray<int, E1<MAXAXNODE>>;                 // one integer per node
using AxSecTable = FArray<double, E1<MAXAXSEC>>;              // entries 2j-1 (top), 2j (bottom) of section j
using QwTable = FArray<double, E1<MAXQWPT>>;                  // tip q-w curve
using AxProfile = FArray<double, E1<AXPROFPTS>>;              // axial profile at the working points

// Drilled shaft in cohesive soil and rock: z/D = 0, .001, .002, .003, .005,
// .006, .008, .012, .016, .1; t/tmax = 0, .51, .72, .9, .925, .945, .955,
// .925, .9, .835 (peaks inside the table, used as tabulated).
// k node 1..212; D diameter (length, > 0 for a non-degenerate curve).
void TZCLAYDS(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX);

// Drilled shaft in cohesionless soil: same z/D as TZCLAYDS; t/tmax = 0,
// .335, .58, .72, .86, .91, .95, .965, .96, .95.
void TZSANDDS(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX);

// Driven pile in user-curve and elastic-subgrade layers, softening to a
// residual 0.8: z/D = 0, .0016, .0031, .0057, .008, .01, .02, .03, .05, .1;
// t/tmax = 0, .3, .5, .75, .9, 1, .8, .8, .8, .8.
void TZAPICLAY(const int& k, const double& D, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX);

// Driven pile in cohesive soil and rock, absolute movements z = 0, .01, .02,
// .04, .06, .08, .12, .16, .5, 10 inch (IUNSYS = 1) or the same times 0.0254
// in metres (every other unit system); t/tmax = 0, .18, .38, .79, .97, 1,
// .97, .93, .93, .93.
void TZCLAYDP(const int& k, TzTable& TZLOAD, TzTable& TZDISP, const AxNodeReal& TZMAX);

// Driven pile in cohesionless soil: the hyperbola t = z / (z/tmax + 144/E)
// (US customary; SI and open: t = [z / (z/(F tmax) + 1/E)] / F, F = 20.88
// lb/ft^2 per kN/m^2, movements stored in metres, the last as 0.0635) at the
// movements 0, .01, .02, .04, .06, .08, .12, .16, .5, 2.5 inch. E is the
// initial modulus (lb/ft^2 per inch) by the node's friction angle TZPHI(k)
// (degrees); see hyperbola_modulus. A tmax of 1.0E-15 or less is replaced by 0.001,
// written back into TZMAX(k).
void TZSANDHYP(const int& k, TzTable& TZLOAD, TzTable& TZDISP, AxNodeReal& TZMAX, const AxNodeReal& TZPHI);

// Initial modulus of the hyperbola (lb/ft^2 per inch) at the friction angle
// phi (degrees): 6000 up to 28; 6000 + 1333.3 (phi - 28) to 31; 10000 to 32;
// 10000 + 1333.3 (phi - 32) to 34; 14000 to 35; 14000 + 1333.3 (phi - 35) to
// 38; 18000 above. Each bound belongs to the lower range (the step from
// 12666.6 to 14000 just above 34 is part of the rule).
double hyperbola_modulus(const double& phi);

// The shape of node k by pile type ptype (1 driven pile, 2 drilled shaft)
// and soil code ksoil (0..14) of the node:
//   codes 0-3, 6, 9, 10, 11, 13, 14: TZCLAYDP (driven), TZCLAYDS (drilled);
//   codes 4, 7, 8: TZSANDHYP, TZSANDDS;
//   code 5: TZAPICLAY; drilled: TZSANDDS when TZPHI(k) exceeds 1 degree,
//           TZCLAYDS when it is 1 degree or less (the bound belongs to the
//           lower range, as every bound of the load-transfer rules does);
//   code 12: TZAPICLAY, TZCLAYDS.
// Any other pile type (or a code outside 0..14) calls no shape and leaves
// the column as it was. D is the diameter of the shapes scaled by it.
void shape_tz_node(const int& k, const int& ptype, const int& ksoil, const double& D, TzTable& TZLOAD,
                   TzTable& TZDISP, AxNodeReal& TZMAX, const AxNodeReal& TZPHI);

}  // namespace klova
