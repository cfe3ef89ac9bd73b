// units.hpp - conversions between internal and printed/entered units, and two
// small vector tests.
//
// The model is stored in one internal system chosen by IUNSYS (GRPSCAL):
//   1 US customary: inch and pound; depths printed in feet, forces in pounds
//     or, with IFORCEK = 1 (ANLFLAGS), in kips;
//   2 SI: metre and kilonewton; section dimensions printed in millimetres;
//   any other value, the open system: lengths as for 1, forces never scaled.
// The length, per-area and per-volume conversions test only for SI and treat
// every other value as US customary; the force conversions test only for
// IUNSYS = 1.
//
// Each factor is applied as its own multiplication or division, in the order
// written (x 12 x 12, never x 144): the last digits of the reports depend on
// it. All functions are pure: they read IUNSYS and IFORCEK, which do not change
// after the control line is read, and are called inside the parallel pile
// loops and report sections.
#pragma once

#include "core/farray.hpp"

namespace klova {

// Output conversions: internal value -> printed value.
// Force, moment, rigidity, force per length: lb -> kip (/1000) with IFORCEK = 1 in US.
double CVOFORCE(const double& v);
// Depth, coordinate, pile length: in -> ft (/12) unless SI.
double CVODEPTH(const double& v);
// Per-area value: per in^2 -> per ft^2 (x12 x12) unless SI.
double CVOSTRESS(const double& v);
// Per-volume value: per in^3 -> per ft^3 (x12 x12 x12) unless SI.
double CVOUNITWT(const double& v);
// Section length: m -> mm (x1000) in SI.
double CVOSECLEN(const double& v);
// Section area: m^2 -> mm^2 (x1000 x1000) in SI.
double CVOSECAREA(const double& v);
// Second moment of area: m^4 -> mm^4 (x1000 four times) in SI.
double CVOSECINER(const double& v);

// Input conversions: entered value -> internal value (the inverses).
// Force: kip -> lb (x1000) with IFORCEK = 1 in US.
double CVIFORCE(const double& v);
// Length: ft -> in (x12) unless SI.
double CVIDEPTH(const double& v);
// Per ft^2 -> per in^2 (/12 /12) unless SI.
double CVISTRESS(const double& v);
// Per ft^3 -> per in^3 (/12 /12 /12) unless SI.
double CVIUNITWT(const double& v);
// Section length: mm -> m (/1000) in SI.
double CVISECLEN(const double& v);
// Section area: mm^2 -> m^2 (/1000 /1000) in SI.
double CVISECAREA(const double& v);
// Second moment of area: mm^4 -> m^4 (/1000 four times) in SI.
double CVISECINER(const double& v);

// Resultant of two components, sqrt(a'^2 + b'^2), where a component of
// magnitude below 1e-24 counts as 0 (a' = 0 when |a| < 1e-24, else a).
double VECMAG2(const double& a, const double& b);

// 1 when the cap load v (X, Y, Z, MX, MY, MZ; indices 1..6) is a pure torsion
// about the cap X axis: |v(4)| > 1e-14 and every other component at most
// 1e-14 in magnitude; 0 otherwise (also for the zero vector).
int TORSONLY(const FArray<double, E1<6>>& v);

}  // namespace klova
